#pragma once
// The common body of the single-value nodes (bool, int, long, float, text): the raw value
// in memory and an optional read hook fixed at construction.
//
//   int bulbs = PlayerPrefs::LIGHT->Value();      // through the hook
//   PlayerPrefs::LIGHT->Value(bulbs - cost);      // event, assignment, save
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "framework/event/EventPool.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeBase.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeChangeEvent.h"
#include "game/Scripts/Settings/SettingNode/SettingValue.h"

namespace Tallmoor {

template <class T>
class SettingNode : public SettingNodeBase {
public:
    using ValueT = T;
    using ReadHook = std::function<T(const T&)>;

    // The hook applied to the raw value, or the raw value; a text hook's null falls back
    // to the raw text.
    T Value() const {
        if (!getFunc_) return value_;
        T hooked = getFunc_(value_);
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (!hooked) return value_;
        }
        return hooked;
    }

    // Queues the change event (its old value is the raw one), takes `v`, saves. Setting
    // the current value again does all of it too.
    void Value(T v) {
        framework::EventPool::Fire(this, SettingNodeChangeEvent<T>::Create(key, value_, v));
        value_ = std::move(v);
        Save();
    }

    operator T() const { return Value(); }  // NOLINT: a node reads as its value

    std::any GetValue() const override { return detail::UntypedOf<T>::Wrap(Value()); }

    // A value of exactly T sets it; anything else, another number type too, is ignored.
    void SetValue(const std::any& value) override {
        if (const T* v = std::any_cast<T>(&value)) Value(*v);
    }

protected:
    SettingNode(std::string_view id, std::string_view nodeKey, const std::type_info& valueType, T defaultValue,
                ReadHook getFunc)
        : SettingNodeBase(id, nodeKey, valueType), value_(std::move(defaultValue)), getFunc_(std::move(getFunc)) {}

    // Raw, never through the hook.
    T value_;

private:
    ReadHook getFunc_;
};

}  // namespace Tallmoor
