#pragma once
// A setting of any value Serialization writes (lists, arrays, text), in the store's text
// entry as its wrapped JSON {"value":...}. It has no read hook: Value() is the live
// object, and callers may change it in place and call Save(), which stores the change
// without a change event.
//
//   PlayerPrefs::GAME_LEVEL_TIPS->Value().push_back(name);
//   PlayerPrefs::GAME_LEVEL_TIPS->Save();
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "framework/event/EventPool.h"
#include "framework/setting/Setting.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeBase.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeChangeEvent.h"
#include "game/Scripts/Settings/SettingNode/SettingValue.h"
#include "game/tools/Logger.h"
#include "game/tools/Serialization.h"

namespace Tallmoor {

namespace detail {

enum class WrappedRead { Value, Null, Unreadable };

// Reads `text` as the wrapped JSON of T. Null when the wrapper's "value" is null or
// missing; `problem` says why text is unreadable.
template <class T>
WrappedRead ReadWrapped(std::string_view text, T& out, std::string& problem) {
    engine::Json json;
    try {
        json = engine::Json::parse(text.begin(), text.end());
    } catch (const engine::Json::exception&) {
        problem = "is not JSON";
        return WrappedRead::Unreadable;
    }
    if (!json.is_object()) {
        problem = "is not a JSON object";
        return WrappedRead::Unreadable;
    }
    const auto it = json.find("value");
    if (it == json.end() || it->is_null()) return WrappedRead::Null;
    try {
        out = Serialization::FromJson<T>(text);
        return WrappedRead::Value;
    } catch (const SerializationError& e) {
        problem = std::string("does not read as the value (") + e.what() + ")";
        return WrappedRead::Unreadable;
    }
}

}  // namespace detail

template <class T>
class SettingNodeObj : public SettingNodeBase {
public:
    using ValueT = T;

    SettingNodeObj(std::string_view id, std::string_view nodeKey, T defaultValue)
        : SettingNodeBase(id, nodeKey, typeid(T)), value_(std::move(defaultValue)) {
        switch (framework::Setting::GetStoredType(key)) {
            case framework::SettingType::None: Write(); break;
            case framework::SettingType::String: ReadStored(); break;
            default: WarnUnreadable("holds " + StoredTypeName() + ", not the JSON of its value"); break;
        }
    }

    // The live object, no copy.
    T& Value() { return value_; }
    const T& Value() const { return value_; }
    // Queues the change event, takes `v`, saves. Text in `v` that is not UTF-8 is taken
    // with its broken sequences replaced by U+FFFD, with one warning.
    void Value(T v) {
        std::string stored;
        Repair(v, stored);
        framework::EventPool::Fire(this, SettingNodeChangeEvent<T>::Create(key, value_, v));
        value_ = std::move(v);
        Save();
    }

    operator T&() { return value_; }              // NOLINT: a node reads as its value
    operator const T&() const { return value_; }  // NOLINT

    // The wrapped JSON of the value.
    std::string ToString() const override {
        bool repaired = false;
        return Serialization::ToRepairedJson(value_, repaired);
    }
    std::any GetValue() const override { return value_; }

    // In two steps, both of which may run: a T sets it; then a text is read as the wrapped
    // JSON of T and sets what it holds, or sets the current value again when it holds
    // null. So a text node set from a text sets twice (two events, two saves). Text that
    // cannot be read sets nothing more, with a warning unless the first step took it as a
    // text. Any other value is ignored.
    void SetValue(const std::any& value) override {
        const std::optional<std::string> text = detail::TextOf(value);
        if (const T* same = std::any_cast<T>(&value)) {
            Value(*same);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (text) Value(*text);
        }
        if (!text) return;
        T read{};
        std::string problem;
        switch (detail::ReadWrapped(*text, read, problem)) {
            case detail::WrappedRead::Value: Value(std::move(read)); break;
            case detail::WrappedRead::Null: Value(T(value_)); break;
            case detail::WrappedRead::Unreadable:
                if constexpr (!std::is_same_v<T, std::string>) {
                    Logger::Warn("[SettingNode] '" + key + "' was not set: the text " + problem + ".");
                }
                break;
        }
    }

    // A value changed in place with text that is not UTF-8 is repaired here, as Value(v) does.
    void Write() override {
        std::string stored;
        Repair(value_, stored);
        framework::Setting::SetString(key, stored);
    }

private:
    // `stored` is the wrapped JSON of `v`; text in `v` that is not UTF-8 is replaced (the
    // value then reads as what is stored), with one warning.
    void Repair(T& v, std::string& stored) const {
        bool repaired = false;
        stored = Serialization::ToRepairedJson(v, repaired);
        if (!repaired) return;
        Logger::Warn("[SettingNode] '" + key +
                     "' was given text that is not UTF-8; it is kept with U+FFFD in place of the broken bytes.");
        v = Serialization::FromJson<T>(stored);
    }

    void ReadStored() {
        T read{};
        std::string problem;
        switch (detail::ReadWrapped(framework::Setting::GetString(key), read, problem)) {
            case detail::WrappedRead::Value: value_ = std::move(read); break;
            case detail::WrappedRead::Null: WarnUnreadable("holds a null value"); break;
            case detail::WrappedRead::Unreadable: WarnUnreadable("holds text that " + problem); break;
        }
    }

    T value_;
};

}  // namespace Tallmoor
