/*
 * Collects log entries through a subscription held from constructor to destructor. The callback
 * and the readers take the same mutex, and readers return copies, so results stay valid after
 * later logging or Clear.
 */
#include "tests/support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
    token_ = engine::Log::Subscribe([this](const engine::LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

LogCapture::~LogCapture() { engine::Log::Unsubscribe(token_); }

std::vector<engine::LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Messages(engine::LogType type) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        if (e.type == type) out.push_back(e.message);
    }
    return out;
}

// Takes no lock itself: Messages locks the mutex, which is not recursive.
size_t LogCapture::Count(engine::LogType type) const { return Messages(type).size(); }

// Case-sensitive substring match over entries of every type; an empty fragment matches any entry.
bool LogCapture::Contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_) {
        if (e.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace testing_support
