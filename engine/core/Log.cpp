/*
 * Fans each entry out to subscribers from a list that is replaced, not edited: subscribing,
 * unsubscribing and clearing install a new vector under the mutex, while Write copies the pointer
 * to the current one and calls out after unlocking. A callback may therefore subscribe or
 * unsubscribe without deadlock. In return, a subscriber removed while a Write is running can still
 * receive that entry.
 */
#include "engine/core/Log.h"

#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    // Keeps counting when subscribers are cleared, so an old token can't remove a later
    // subscriber.
    std::uint64_t next = 1;
    // Copy-on-write list so writers never hold the lock while calling out.
    std::shared_ptr<const std::vector<std::pair<std::uint64_t, Log::Subscriber>>> subs =
        std::make_shared<std::vector<std::pair<std::uint64_t, Log::Subscriber>>>();
};

// Built on first use, so code running during static initialisation can already log.
Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

const char* ToString(LogType type) {
    switch (type) {
        case LogType::Info: return "Info";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
        case LogType::Exception: return "Exception";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Info";
}

void Log::Info(std::string message) { Write({LogType::Info, std::move(message), {}}); }
void Log::Warning(std::string message) { Write({LogType::Warning, std::move(message), {}}); }
void Log::Error(std::string message) { Write({LogType::Error, std::move(message), {}}); }
// A `where` of "Player.Update" is stored as the stack trace "at Player.Update".
void Log::Exception(std::string message, std::string where) {
    Write({LogType::Exception, std::move(message), "at " + where});
}

void Log::Write(LogEntry entry) {
    std::shared_ptr<const std::vector<std::pair<std::uint64_t, Subscriber>>> subs;
    {
        std::lock_guard lock(Reg().mutex);
        subs = Reg().subs;
    }
    for (const auto& [token, fn] : *subs) {
        (void)token;
        // A subscriber that throws must not take the log down with it.
        try {
            fn(entry);
        } catch (...) {}
    }
}

std::uint64_t Log::Subscribe(Subscriber subscriber) {
    std::lock_guard lock(Reg().mutex);
    auto copy = std::make_shared<std::vector<std::pair<std::uint64_t, Subscriber>>>(*Reg().subs);
    const auto token = Reg().next++;
    copy->emplace_back(token, std::move(subscriber));
    Reg().subs = std::move(copy);
    return token;
}

// An unknown token leaves the subscribers as they were.
void Log::Unsubscribe(std::uint64_t token) {
    std::lock_guard lock(Reg().mutex);
    auto copy = std::make_shared<std::vector<std::pair<std::uint64_t, Subscriber>>>(*Reg().subs);
    std::erase_if(*copy, [&](const auto& p) { return p.first == token; });
    Reg().subs = std::move(copy);
}

void Log::ClearSubscribers() {
    std::lock_guard lock(Reg().mutex);
    Reg().subs = std::make_shared<std::vector<std::pair<std::uint64_t, Subscriber>>>();
}

// An empty `fn` throws std::bad_function_call, which is logged like any other exception and gives
// false.
bool Guarded(std::string_view where, const std::function<void()>& fn) { return GuardedCall(where, fn); }

}  // namespace engine
