/*
 * The device key event arrives by name, is matched to an enum member and, if it is the chosen one,
 * leads to the success event a tick later. Awake builds the callback, which has to exist before
 * OnEnable can register it, and OnDisable takes the same callback off again.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicNativeKeyDown.h"

#include <optional>
#include <string_view>

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicNativeKeyDown, "Tallmoor.LevelLogicNativeKeyDown")

void LevelLogicNativeKeyDown::Bind(engine::TypeBuilder<LevelLogicNativeKeyDown>& b) {
    b.Field("key", &LevelLogicNativeKeyDown::key).Field("successEvent", &LevelLogicNativeKeyDown::successEvent);
}

namespace {
std::optional<LevelLogicNativeKeyDown::Type> Member(std::string_view name) {
    using Type = LevelLogicNativeKeyDown::Type;
    if (name == "EMPTY") return Type::EMPTY;
    if (name == "VOLUME_DOWN") return Type::VOLUME_DOWN;
    if (name == "VOLUME_UP") return Type::VOLUME_UP;
    // An unknown name gives no member rather than EMPTY, so a component left at EMPTY does not
    // answer to every other key.
    return std::nullopt;
}
}  // namespace

void LevelLogicNativeKeyDown::Awake() { registration_.Make(this, &LevelLogicNativeKeyDown::OnKeyDown); }

void LevelLogicNativeKeyDown::OnEnable() { registration_.Add(); }

void LevelLogicNativeKeyDown::OnDisable() { registration_.Remove(); }

void LevelLogicNativeKeyDown::OnKeyDown(Event& e) {
    // The cast holds because the callback is registered for NativeKeyDownEvent alone.
    const auto member = Member(static_cast<NativeKeyDownEvent&>(e).keyName);
    if (member && *member == key) RaiseNextFrame(this, &LevelLogicNativeKeyDown::successEvent);
}

}  // namespace Tallmoor
