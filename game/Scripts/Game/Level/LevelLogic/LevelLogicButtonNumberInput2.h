#pragma once
// A digit keypad the player answers with: digit buttons build an entry up to a maximum
// length, a confirm button succeeds when the entry equals the correct answer, a clear
// button empties it. The entry's label shows only while the entry is not empty.
#include <string>
#include <vector>

#include "engine/events/InspectorEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicButtonNumberInput2 : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicButtonNumberInput2, LevelLogicBase)
public:
    // The button at index i enters the digit i.
    std::vector<engine::Ref<engine::Button>> btnNumbers;
    engine::Ref<engine::Button> btnEnter;
    engine::Ref<engine::Button> btnClear;
    // The object of the entry's label (either kind).
    engine::Ref<engine::GameObject> txtShow;
    // The most digits accepted; an empty entry takes its first digit whatever it is.
    int maxLength = 0;
    std::string correct;
    // A digit made the entry equal to the answer.
    engine::InspectorEvent<> correctEvent;
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    // None is gated.
    void Add(int digit);
    void Clear();
    const std::string& Number() const { return number_; }
    // Leaves the label as it is.
    void SetNumber(std::string value) { number_ = std::move(value); }

    static void Bind(engine::TypeBuilder<LevelLogicButtonNumberInput2>& b);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // An empty entry equals nothing, an empty answer included.
    void Confirm();
    void Refresh();

    std::string number_;
    engine::Ref<engine::Text> text_;
    engine::Ref<engine::RichTextLabel> richText_;
};

}  // namespace Tallmoor
