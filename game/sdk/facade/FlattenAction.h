#pragma once
// A callback reduced to one shape: an action taking the native result text.
#include <functional>
#include <string>
#include <utility>

#include "game/sdk/facade/EnumNames.h"
#include "game/sdk/facade/JsonRecord.h"
#include "game/sdk/facade/Unit.h"

namespace Ombrix {

class FlattenAction {
public:
    using SuccessAction = std::function<void(const std::string&)>;

    FlattenAction() = default;
    explicit FlattenAction(SuccessAction action) : successAction(std::move(action)) {}

    // Ignores the text.
    static FlattenAction UnitFlatten(std::function<void()> action) {
        return FlattenAction([action = std::move(action)](const std::string&) {
            if (action) action();
        });
    }
    static FlattenAction UnitFlatten(std::function<void(Unit)> action) {
        return FlattenAction([action = std::move(action)](const std::string&) {
            if (action) action(Unit::Value);
        });
    }

    // The text names a value of T, ignoring case; any other text is a NativeFormatError
    // and the action is not called.
    template <class T>
    static FlattenAction EnumFlatten(std::function<void(T)> action) {
        return FlattenAction([action = std::move(action)](const std::string& text) {
            const auto value = ParseEnum<T>(text);
            if (!value) throw NativeFormatError("'" + text + "' names no " + EnumNames<T>::TYPE);
            if (action) action(*value);
        });
    }

    // The text is the JSON of a T; text that does not read is a NativeFormatError.
    template <class T>
    static FlattenAction JsonFlatten(std::function<void(T)> action) {
        return FlattenAction([action = std::move(action)](const std::string& text) {
            T value = ReadRecord<T>(text, "Result record");
            if (action) action(std::move(value));
        });
    }

    void CallOk(const std::string& text) const {
        if (successAction) successAction(text);
    }

    SuccessAction successAction;
};

}  // namespace Ombrix
