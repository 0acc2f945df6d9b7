#pragma once
// A counter the player answers with: plus and minus buttons step a number within a range,
// a confirm button succeeds when it lies inside the correct range. The number shows on
// whichever of the two kinds of text label the template gives it.
#include <array>

#include "engine/events/InspectorEvent.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicButtonNumberInput1 : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicButtonNumberInput1, LevelLogicBase)
public:
    engine::Ref<engine::Text> txtShow;
    engine::Ref<engine::RichTextLabel> tmpTxtShow;
    engine::Ref<engine::Button> btnAdd;
    engine::Ref<engine::Button> btnReduce;
    engine::Ref<engine::Button> btnEnter;
    // The number whenever the counter is enabled or reverted (clamped to the range).
    int defaultValue = 0;
    // (min, max) of the number.
    std::array<int, 2> range{0, 1};
    // (min, max) of the right answers, both ends included.
    std::array<int, 2> correctRange{0, 0};
    // Plus and minus stop being interactable at the bounds.
    bool boundaryDisabledInteract = false;
    // Plus or minus landed inside the correct range.
    engine::InspectorEvent<> correctRangeEvent;
    engine::InspectorEvent<> successEvent;
    engine::InspectorEvent<> failureEvent;

    int number() const { return number_; }

    // Gated on being live.
    void Plus();
    void Minus();
    // Clamped; raises nothing.
    void Set(int value);
    void Enter();
    // Not gated.
    void Revert();

    static void Bind(engine::TypeBuilder<LevelLogicButtonNumberInput1>& b);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // The range test of min first, then max.
    static long long Clamp(long long value, const std::array<int, 2>& bounds);
    bool InCorrectRange() const { return correctRange[0] <= number_ && number_ <= correctRange[1]; }
    void Step(int delta);
    void Refresh();

    int number_ = 0;
};

}  // namespace Tallmoor
