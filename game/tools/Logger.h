#pragma once
// The game's log: lines at or above the configured level go to the listener, then to the
// engine log. Log calls take any number of values: Logger::Warn("关卡不存在", id).
#include <atomic>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#if __has_include(<source_location>)
#include <source_location>
#endif

#include "engine/android/JavaNames.h"
#include "engine/util/Format.h"
#include "game/tools/Callback.h"

namespace Tallmoor {

namespace detail {

#if defined(__cpp_lib_source_location)
using CallSite = std::source_location;
#else
// Compilers without std::source_location still name the calling function (without its
// class), which is all trace mode can show there.
struct CallSite {
    static constexpr CallSite current(const char* function = __builtin_FUNCTION()) {
        CallSite site;
        site.function_ = function;
        return site;
    }
    constexpr const char* function_name() const { return function_; }

private:
    const char* function_ = "";
};
#endif

// "Class#Method" of a compiler's function signature ("void Tallmoor::Foo::Bar(int)"); a
// lambda counts as the function it is written in.
std::string TraceName(std::string_view functionName);

// The C# ToString text of one log argument.
template <class T>
std::string ToLogText(const T& value) {
    if constexpr (std::is_constructible_v<engine::FormatArg, const T&>) {
        return engine::ToDisplayString(engine::FormatArg(value));
    } else if constexpr (std::is_enum_v<T>) {
        return engine::ToDisplayString(engine::FormatArg(static_cast<std::underlying_type_t<T>>(value)));
    } else {
        static_assert(std::is_constructible_v<engine::FormatArg, const T&>, "no log text for this type");
        return {};
    }
}

// The first argument of a log call: remembers where the call was made and renders its value
// only when the line is written.
class FirstLogArg {
public:
    template <class T>
    FirstLogArg(const T& value, CallSite where = CallSite::current())
        : value_(&value), render_([](const void* v) { return ToLogText(*static_cast<const T*>(v)); }), where_(where) {}

    std::string Text() const { return render_(value_); }
    const CallSite& Where() const { return where_; }

private:
    const void* value_;
    std::string (*render_)(const void*);
    CallSite where_;
};

// Logger::Debug, Info, Warn and Error: objects, so that a call can take any arguments and
// still learn its caller.
template <int L>
struct LogCall {
    void operator()(CallSite where = CallSite::current()) const;
    template <class... Rest>
    void operator()(FirstLogArg first, const Rest&... rest) const;
};

}  // namespace detail

class Logger {
public:
    enum class Level : std::int32_t { DEBUG = 3, INFO = 4, WARN = 5, ERROR = 6 };
    using LogListener = Callback<void(Level, const std::string&)>;

    // The app's native logger class, told about level changes.
    static constexpr const char* NATIVE_LOGGER_CLASS = engine::android::JavaNames::NATIVE_LOGGER;

    static constexpr detail::LogCall<3> Debug{};
    static constexpr detail::LogCall<4> Info{};
    static constexpr detail::LogCall<5> Warn{};
    static constexpr detail::LogCall<6> Error{};

    // The lowest level written. Setting it here does not inform the native side.
    static Level LEVEL() { return static_cast<Level>(level_.load(std::memory_order_relaxed)); }
    static void SetLevelValue(Level level) {
        level_.store(static_cast<std::int32_t>(level), std::memory_order_relaxed);
    }

    // Stores the level, then calls the native logger's static setLevel(int).
    static void SetLevel(Level level);
    static void SetTrace(bool trace);
    static void AddListener(LogListener listener);
    static void RemoveListener(const LogListener& listener);

private:
    template <int L>
    friend struct detail::LogCall;

    static bool Enabled(Level level) {
        return level_.load(std::memory_order_relaxed) <= static_cast<std::int32_t>(level);
    }
    // Trace prefix, listener, engine log.
    static void Emit(Level level, const char* caller, std::string joined);

    inline static std::atomic<std::int32_t> level_{static_cast<std::int32_t>(Level::WARN)};
};

using LogListener = Logger::LogListener;

namespace detail {

template <int L>
void LogCall<L>::operator()(CallSite where) const {
    constexpr auto level = static_cast<Logger::Level>(L);
    if (!Logger::Enabled(level)) return;
    Logger::Emit(level, where.function_name(), std::string());
}

template <int L>
template <class... Rest>
void LogCall<L>::operator()(FirstLogArg first, const Rest&... rest) const {
    constexpr auto level = static_cast<Logger::Level>(L);
    if (!Logger::Enabled(level)) return;
    std::string text = first.Text();
    ((text += ',', text += ToLogText(rest)), ...);
    Logger::Emit(level, first.Where().function_name(), std::move(text));
}

}  // namespace detail

}  // namespace Tallmoor
