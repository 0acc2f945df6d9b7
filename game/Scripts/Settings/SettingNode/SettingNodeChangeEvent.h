#pragma once
// A setting node's change, queued on the framework's event pool with the node as sender.
// Every value type shares the one id EventArgs<SettingNodeChangeEvent<>>::EVENT_ID; a
// listener tests the concrete SettingNodeChangeEvent<T> and compares Key with the key of
// the node it follows. Events are pooled: copy what is needed, keep nothing.
//
//   void OnSetting(const void*, const framework::GameEventArgs& e) {
//       auto* changed = dynamic_cast<const SettingNodeChangeEvent<std::int32_t>*>(&e);
//       if (changed && changed->Key == PlayerPrefs::LIGHT->key) Show(changed->Value);
//   }
//
// SettingNodeChangeEvent<> is the common base; T is the node's value type (a text node's
// is std::optional<std::string>).
#include <any>
#include <string>
#include <typeinfo>
#include <utility>

#include "framework/reference/ReferencePool.h"
#include "game/Scripts/Settings/SettingNode/EventArgs.h"
#include "game/Scripts/Settings/SettingNode/SettingValue.h"

namespace Tallmoor {

template <class T = void>
class SettingNodeChangeEvent;

template <>
class SettingNodeChangeEvent<void> : public EventArgs<SettingNodeChangeEvent<void>> {
public:
    // The changed node's full key.
    std::string Key;

    void Clear() override { Key.clear(); }
    virtual const std::type_info& ValueType() const = 0;
    virtual std::any GetOldValue() const = 0;
    virtual std::any GetValue() const = 0;
};

template <class T>
class SettingNodeChangeEvent : public SettingNodeChangeEvent<void> {
public:
    T OldValue{};
    T Value{};

    // A recycled or new event from the reference pool.
    static framework::Pooled<SettingNodeChangeEvent> Create(std::string key, T oldValue, T value) {
        auto e = framework::ReferencePool::Acquire<SettingNodeChangeEvent>();
        e->Key = std::move(key);
        e->OldValue = std::move(oldValue);
        e->Value = std::move(value);
        return e;
    }

    void Clear() override {
        SettingNodeChangeEvent<void>::Clear();
        OldValue = T{};
        Value = T{};
    }
    const std::type_info& ValueType() const override { return typeid(typename detail::UntypedOf<T>::Type); }
    std::any GetOldValue() const override { return detail::UntypedOf<T>::Wrap(OldValue); }
    std::any GetValue() const override { return detail::UntypedOf<T>::Wrap(Value); }
};

}  // namespace Tallmoor
