/*
 * Builds an answer as text, one button press at a time, and compares it with the authored string.
 * Awake finds the label and connects the buttons; enabling the component starts from an empty
 * entry. Add and Clear change the entry and then call Refresh, while Confirm only judges it and
 * leaves it in place.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonNumberInput2.h"

#include <algorithm>
#include <functional>

#include "engine/core/TypeBuilder.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicButtonNumberInput2, "Tallmoor.LevelLogicButtonNumberInput2")

void LevelLogicButtonNumberInput2::Bind(engine::TypeBuilder<LevelLogicButtonNumberInput2>& b) {
    b.Field("btnNumbers", &LevelLogicButtonNumberInput2::btnNumbers)
        .Field("btnEnter", &LevelLogicButtonNumberInput2::btnEnter)
        .Field("btnClear", &LevelLogicButtonNumberInput2::btnClear)
        .Field("txtShow", &LevelLogicButtonNumberInput2::txtShow)
        .Field("maxLength", &LevelLogicButtonNumberInput2::maxLength)
        .Field("correct", &LevelLogicButtonNumberInput2::correct)
        .Field("correctEvent", &LevelLogicButtonNumberInput2::correctEvent)
        .Field("successEvent", &LevelLogicButtonNumberInput2::successEvent)
        .Field("failureEvent", &LevelLogicButtonNumberInput2::failureEvent);
    b.Method("Add", &LevelLogicButtonNumberInput2::Add).Method("Clear", &LevelLogicButtonNumberInput2::Clear);
}

void LevelLogicButtonNumberInput2::Awake() {
    if (engine::GameObject* shown = txtShow.Get()) {
        text_ = shown->GetComponent<engine::Text>();
        // Refresh writes to whichever reference was found; plain text wins when the object carries
        // both kinds.
        if (!text_) richText_ = shown->GetComponent<engine::RichTextLabel>();
    }
    const engine::Ref<LevelLogicButtonNumberInput2> self(this);
    std::string missing;
    const auto join = [&](const engine::Ref<engine::Button>& button, const std::string& name,
                          std::function<void(LevelLogicButtonNumberInput2&)> op) {
        if (!button) {
            missing += (missing.empty() ? "" : ", ") + name;
            return;
        }
        button->onClick.AddListener([self, op] {
            if (LevelLogicButtonNumberInput2* s = self.Get()) op(*s);
        });
    };
    for (size_t i = 0; i < btnNumbers.size(); ++i) {
        // Copied into the listener by value, so each button keeps its own digit after the loop has
        // moved on.
        const int digit = static_cast<int>(i);
        join(btnNumbers[i], "btnNumbers[" + std::to_string(i) + "]", [digit](auto& s) { s.Add(digit); });
    }
    join(btnEnter, "btnEnter", [](auto& s) { s.Confirm(); });
    join(btnClear, "btnClear", [](auto& s) { s.Clear(); });
    if (!missing.empty()) {
        Logger::Warn("[LevelLogicButtonNumberInput2] '" + GetName() + "' has no " + missing +
                     "; those clicks do nothing.");
    }
}

void LevelLogicButtonNumberInput2::OnEnable() { Clear(); }

void LevelLogicButtonNumberInput2::Add(int digit) {
    // With maxLength 2, "12" takes no third digit. At 0 the first digit still goes in and the
    // second is refused. A negative length counts as 0, since the cast alone would turn it into a
    // huge limit.
    if (!number_.empty() && number_.size() >= static_cast<size_t>(std::max(maxLength, 0))) return;
    number_ += std::to_string(digit);
    // Compared as text, so leading zeros matter: "07" is not "7".
    if (number_ == correct) correctEvent.Invoke();
    Refresh();
}

void LevelLogicButtonNumberInput2::Clear() {
    number_.clear();
    Refresh();
}

void LevelLogicButtonNumberInput2::Confirm() {
    // Neither result clears the entry here; another confirm judges the same digits unless
    // something changes them.
    if (!number_.empty() && number_ == correct)
        successEvent.Invoke();
    else
        failureEvent.Invoke();
}

void LevelLogicButtonNumberInput2::Refresh() {
    if (engine::GameObject* shown = txtShow.Get()) shown->SetActive(!number_.empty());
    if (engine::Text* t = text_.Get()) t->SetText(number_);
    if (engine::RichTextLabel* t = richText_.Get()) t->SetText(number_);
}

}  // namespace Tallmoor
