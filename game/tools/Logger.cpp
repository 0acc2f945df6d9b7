#include "game/tools/Logger.h"

#include <algorithm>
#include <cstdint>

#include "engine/android/JavaClass.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Tallmoor {

namespace {

using Listeners = std::vector<Logger::LogListener>;

std::atomic<bool>& Trace() {
    static std::atomic<bool> trace{false};
    return trace;
}

// Replaced whole on every change, so a log call on another thread reads one list.
std::atomic<std::shared_ptr<const Listeners>>& ListenerSlot() {
    static std::atomic<std::shared_ptr<const Listeners>> slot;
    return slot;
}

const engine::android::JavaClass& NativeLogger() {
    static const engine::android::JavaClass native(Logger::NATIVE_LOGGER_CLASS);
    return native;
}

template <class Change>
void ChangeListeners(Change change) {
    auto& slot = ListenerSlot();
    std::shared_ptr<const Listeners> current = slot.load();
    std::shared_ptr<const Listeners> next;
    do {
        auto list = current ? std::make_shared<Listeners>(*current) : std::make_shared<Listeners>();
        change(*list);
        next = list->empty() ? nullptr : std::shared_ptr<const Listeners>(std::move(list));
    } while (!slot.compare_exchange_weak(current, next));
}

// Registered at start-up rather than on first use: a reset hook added while the reset
// hooks run would be added to the list being walked.
[[maybe_unused]] const bool resetRegistered = [] {
    engine::Engine::AddResetHook([] {
        Logger::SetLevelValue(Logger::Level::WARN);
        Trace().store(false);
        ListenerSlot().store(nullptr);
    });
    return true;
}();

}  // namespace

namespace detail {

namespace {

// Skips from an opening bracket to just past its partner, nested brackets included.
size_t SkipGroup(std::string_view s, size_t i) {
    const char open = s[i];
    const char close = open == '(' ? ')' : open == '<' ? '>' : open == '[' ? ']' : '}';
    int depth = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == open)
            ++depth;
        else if (s[i] == close && --depth == 0)
            return i + 1;
    }
    return s.size();
}

bool StartsComponent(std::string_view s, size_t i) {
    return i == 0 || s[i - 1] == ' ' || (i >= 2 && s.compare(i - 2, 2, "::") == 0);
}

// "Foo<int>" -> "Foo".
std::string_view WithoutTemplateArgs(std::string_view name) {
    if (name.starts_with("operator")) return name;
    const size_t angle = name.find('<');
    return angle == std::string_view::npos || angle == 0 ? name : name.substr(0, angle);
}

}  // namespace

std::string TraceName(std::string_view s) {
    // The scope components of the function's qualified name, up to its parameter list.
    std::vector<std::string_view> parts;
    size_t start = 0;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ') {
            start = i + 1;  // what came before was the return type or a qualifier
            parts.clear();
            ++i;
        } else if (c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            parts.push_back(s.substr(start, i - start));
            i += 2;
            start = i;
        } else if (s.compare(i, 8, "operator") == 0 && StartsComponent(s, i)) {
            // Operator names hold brackets and blanks of their own: "operator()", "operator<<".
            i += 8;
            if (s.compare(i, 2, "()") == 0) i += 2;
            while (i < s.size() && s[i] != '(') ++i;
            break;
        } else if (c == '<' || c == '{' || c == '[') {
            i = SkipGroup(s, i);
        } else if (c == '(') {
            // "(anonymous namespace)" and the like name a scope; otherwise the parameters begin.
            if (!StartsComponent(s, i)) break;
            i = SkipGroup(s, i);
        } else {
            ++i;
        }
    }
    parts.push_back(s.substr(start, i - start));
    const std::string_view method = WithoutTemplateArgs(parts.back());
    const std::string_view owner =
        parts.size() >= 2 ? WithoutTemplateArgs(parts[parts.size() - 2]) : std::string_view();
    return std::string(owner) + "#" + std::string(method);
}

}  // namespace detail

void Logger::SetLevel(Level level) {
    SetLevelValue(level);
    NativeLogger().CallStatic("setLevel", static_cast<std::int32_t>(level));
}

void Logger::SetTrace(bool trace) { Trace().store(trace); }

void Logger::AddListener(LogListener listener) {
    if (!listener) return;
    ChangeListeners([&](Listeners& list) { list.push_back(listener); });
}

void Logger::RemoveListener(const LogListener& listener) {
    // Like removing a delegate from a multicast one: the last matching entry goes.
    ChangeListeners([&](Listeners& list) {
        auto it = std::find(list.rbegin(), list.rend(), listener);
        if (it != list.rend()) list.erase(std::next(it).base());
    });
}

void Logger::Emit(Level level, const char* caller, std::string joined) {
    std::string text =
        Trace().load() ? "[" + detail::TraceName(caller ? caller : "") + "] [" + joined + "]" : std::move(joined);
    if (const auto listeners = ListenerSlot().load()) {
        for (const auto& listener : *listeners) listener(level, text);
    }
    switch (level) {
        case Level::DEBUG: engine::Log::Info("<color=#888888>" + text + "</color>"); break;
        case Level::INFO: engine::Log::Info(std::move(text)); break;
        case Level::WARN: engine::Log::Warning(std::move(text)); break;
        case Level::ERROR: engine::Log::Error(std::move(text)); break;
    }
}

}  // namespace Tallmoor
