/*
 * Keeps one integer clamped to an authored range and compares it with a second range of right
 * answers. Awake connects the three buttons to Plus, Minus and Enter, which are also bound by
 * name. Each change clamps the number, stores it and ends in Refresh, which brings labels and
 * buttons into line. Enter only reads the number and picks the success or failure event.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonNumberInput1.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicButtonNumberInput1, "Tallmoor.LevelLogicButtonNumberInput1")

void LevelLogicButtonNumberInput1::Bind(engine::TypeBuilder<LevelLogicButtonNumberInput1>& b) {
    b.Field("txtShow", &LevelLogicButtonNumberInput1::txtShow)
        .Field("tmpTxtShow", &LevelLogicButtonNumberInput1::tmpTxtShow)
        .Field("btnAdd", &LevelLogicButtonNumberInput1::btnAdd)
        .Field("btnReduce", &LevelLogicButtonNumberInput1::btnReduce)
        .Field("btnEnter", &LevelLogicButtonNumberInput1::btnEnter)
        .Field("defaultValue", &LevelLogicButtonNumberInput1::defaultValue)
        .Field("range", &LevelLogicButtonNumberInput1::range)
        .Field("correctRange", &LevelLogicButtonNumberInput1::correctRange)
        .Field("boundaryDisabledInteract", &LevelLogicButtonNumberInput1::boundaryDisabledInteract)
        .Field("correctRangeEvent", &LevelLogicButtonNumberInput1::correctRangeEvent)
        .Field("successEvent", &LevelLogicButtonNumberInput1::successEvent)
        .Field("failureEvent", &LevelLogicButtonNumberInput1::failureEvent);
    b.Method("Plus", &LevelLogicButtonNumberInput1::Plus)
        .Method("Minus", &LevelLogicButtonNumberInput1::Minus)
        .Method("Set", &LevelLogicButtonNumberInput1::Set)
        .Method("Enter", &LevelLogicButtonNumberInput1::Enter)
        .Method("Revert", &LevelLogicButtonNumberInput1::Revert);
}

void LevelLogicButtonNumberInput1::Awake() {
    // Listeners hold a reference instead of a bare pointer and look it up on each click, so a
    // click that finds the component gone does nothing.
    const engine::Ref<LevelLogicButtonNumberInput1> self(this);
    std::string missing;
    const auto join = [&](const engine::Ref<engine::Button>& button, const char* name,
                          void (LevelLogicButtonNumberInput1::*op)()) {
        // A missing button is collected, not fatal: with btnAdd and btnEnter unset, the single
        // warning names "btnAdd, btnEnter" and btnReduce is still connected.
        if (!button) {
            missing += missing.empty() ? name : std::string(", ") + name;
            return;
        }
        button->onClick.AddListener([self, op] {
            if (LevelLogicButtonNumberInput1* s = self.Get()) (s->*op)();
        });
    };
    join(btnAdd, "btnAdd", &LevelLogicButtonNumberInput1::Plus);
    join(btnReduce, "btnReduce", &LevelLogicButtonNumberInput1::Minus);
    join(btnEnter, "btnEnter", &LevelLogicButtonNumberInput1::Enter);
    if (!missing.empty()) {
        Logger::Warn("[LevelLogicButtonNumberInput1] '" + GetName() + "' has no " + missing +
                     "; those clicks do nothing.");
    }
}

void LevelLogicButtonNumberInput1::OnEnable() { Revert(); }

long long LevelLogicButtonNumberInput1::Clamp(long long value, const std::array<int, 2>& bounds) {
    if (value < bounds[0]) return bounds[0];
    if (value > bounds[1]) return bounds[1];
    return value;
}

void LevelLogicButtonNumberInput1::Plus() { Step(1); }

void LevelLogicButtonNumberInput1::Minus() { Step(-1); }

// Clamping holds a step at a bound in place: with range 0 to 1 and the number at 1, a plus gives 2
// and comes back to 1.
void LevelLogicButtonNumberInput1::Step(int delta) {
    if (!isActiveAndEnabled()) return;
    // Widened, so a bound at the end of the int range steps without overflow.
    number_ = static_cast<int>(Clamp(static_cast<long long>(number_) + delta, range));
    // Raised even when the bound left the number unchanged, as long as it lies in the correct
    // range. Listeners run before Refresh, so they read the new number while the label still shows
    // the old one.
    if (InCorrectRange()) correctRangeEvent.Invoke();
    Refresh();
}

void LevelLogicButtonNumberInput1::Set(int value) {
    if (!isActiveAndEnabled()) return;
    number_ = static_cast<int>(Clamp(value, range));
    Refresh();
}

void LevelLogicButtonNumberInput1::Enter() {
    if (!isActiveAndEnabled()) return;
    if (InCorrectRange())
        successEvent.Invoke();
    else
        failureEvent.Invoke();
}

void LevelLogicButtonNumberInput1::Revert() {
    number_ = static_cast<int>(Clamp(defaultValue, range));
    Refresh();
}

void LevelLogicButtonNumberInput1::Refresh() {
    const std::string text = std::to_string(number_);
    if (engine::Text* t = txtShow.Get()) t->SetText(text);
    if (engine::RichTextLabel* t = tmpTxtShow.Get()) t->SetText(text);
    if (!boundaryDisabledInteract) return;
    // With range 0 to 1, at 0 only plus is interactable and at 1 only minus.
    if (engine::Button* b = btnAdd.Get()) b->SetInteractable(number_ < range[1]);
    if (engine::Button* b = btnReduce.Get()) b->SetInteractable(range[0] < number_);
}

}  // namespace Tallmoor
