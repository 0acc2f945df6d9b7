/*
 * Declares a mutex-guarded recorder whose lifetime bounds its log subscription.
 */
#pragma once
// Records engine log entries while alive.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // The subscription captures this object's address, and a copy would unsubscribe the same token
    // again.
    LogCapture(const LogCapture&) = delete;

    std::vector<engine::LogEntry> Entries() const;
    std::vector<std::string> Messages(engine::LogType type) const;
    size_t Count(engine::LogType type) const;
    bool Contains(const std::string& fragment) const;
    void Clear();

private:
    // Mutable so the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<engine::LogEntry> entries_;
    std::uint64_t token_;
};

}  // namespace testing_support
