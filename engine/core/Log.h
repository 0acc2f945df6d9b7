#pragma once
// The engine log: every entry goes to every subscriber, from any thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Info, Warning, Error, Exception };

struct LogEntry {
    LogType type = LogType::Info;
    std::string message;
    std::string stackTrace;
};

const char* ToString(LogType type);

class Log {
public:
    using Subscriber = std::function<void(const LogEntry&)>;

    static void Info(std::string message);
    static void Warning(std::string message);
    static void Error(std::string message);
    // An exception caught at a boundary; `where` names the hook, routine or action.
    static void Exception(std::string message, std::string where);
    static void Write(LogEntry entry);

    // Subscribers are called under no lock, in subscription order; returns a token.
    static std::uint64_t Subscribe(Subscriber subscriber);
    static void Unsubscribe(std::uint64_t token);
    static void ClearSubscribers();
};

// Runs `fn`, turning any exception into an exception entry naming `where`.
// Returns false when an exception was caught.
bool Guarded(std::string_view where, const std::function<void()>& fn);

template <class F>
bool GuardedCall(std::string_view where, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e.what(), std::string(where));
    } catch (...) {
        Log::Exception("unknown exception", std::string(where));
    }
    return false;
}

}  // namespace engine
