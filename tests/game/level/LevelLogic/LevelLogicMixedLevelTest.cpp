// One level that takes a drag, a pinch and a mover, solved by injected fingers and mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody2D.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonMoveController.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonMoveControllerPro.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonNoDrag.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonNumberInput1.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicButtonNumberInput2.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragScale.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicMouseDragScales.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerMove.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerMoveRotation.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerMoveTop.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerSetLocation.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerSetRotation.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTriggerSetScale.h"
#include "tests/game/level/LevelLogic/LevelInputFixture.h"

namespace levellogic_test {
namespace {

using engine::ArgKind;
using engine::LogType;
using engine::TypeInfo;
using engine::TypeOf;
using engine::Vector2;
using namespace Tallmoor;

// Authored events look up their handler by method name and argument kind, so a rename or a changed
// parameter type breaks a prefab without breaking the build. The table pins the pairs that prefabs
// may use. The same name can appear with different kinds: Trigger takes a Float on the two
// rotation types and an Object on the movers.
TEST(LevelLogicOperationsTest, InspectorEventsReachEveryOperationByNameAndArgumentKind) {
    struct Case {
        const TypeInfo& type;
        const char* name;
        ArgKind kind;
    };
    const Case cases[] = {
        {TypeOf<LevelLogicTriggerMove>(), "Trigger", ArgKind::Object},
        {TypeOf<LevelLogicTriggerMove>(), "Stop", ArgKind::None},
        {TypeOf<LevelLogicTriggerMoveRotation>(), "Trigger", ArgKind::Float},
        {TypeOf<LevelLogicTriggerMoveRotation>(), "Stop", ArgKind::None},
        {TypeOf<LevelLogicTriggerMoveTop>(), "Trigger", ArgKind::Object},
        {TypeOf<LevelLogicTriggerSetLocation>(), "Trigger", ArgKind::Object},
        {TypeOf<LevelLogicTriggerSetRotation>(), "Trigger", ArgKind::Float},
        {TypeOf<LevelLogicTriggerSetScale>(), "Trigger", ArgKind::Object},
        {TypeOf<LevelLogicTriggerSetScale>(), "SetScaleToTrigger", ArgKind::Float},
        {TypeOf<LevelLogicTriggerSetScale>(), "MoveTrigger", ArgKind::Object},
        {TypeOf<LevelLogicMouseDragScale>(), "Revert", ArgKind::None},
        {TypeOf<LevelLogicMouseDragScales>(), "SetScale", ArgKind::Float},
        {TypeOf<LevelLogicMouseDragScales>(), "Revert", ArgKind::None},
        {TypeOf<LevelLogicMouseDragScales>(), "Refresh", ArgKind::None},
        {TypeOf<LevelLogicButtonNumberInput1>(), "Plus", ArgKind::None},
        {TypeOf<LevelLogicButtonNumberInput1>(), "Minus", ArgKind::None},
        {TypeOf<LevelLogicButtonNumberInput1>(), "Set", ArgKind::Int},
        {TypeOf<LevelLogicButtonNumberInput1>(), "Enter", ArgKind::None},
        {TypeOf<LevelLogicButtonNumberInput1>(), "Revert", ArgKind::None},
        {TypeOf<LevelLogicButtonNumberInput2>(), "Add", ArgKind::Int},
        {TypeOf<LevelLogicButtonNumberInput2>(), "Clear", ArgKind::None},
        {TypeOf<LevelLogicButtonMoveControllerPro>(), "Trigger", ArgKind::Object},
    };
    // EXPECT_NE lets the loop go on after a miss, so one run lists every method that cannot be
    // found, as type and name.
    for (const auto& c : cases) EXPECT_NE(c.type.FindMethod(c.name, c.kind), nullptr) << c.type.Name() << "." << c.name;
    // The components themselves must derive from LevelLogicBase, because that base is how a still
    // copy picks what to remove. A new operation type belongs in this list as well.
    for (const TypeInfo* t : {&TypeOf<LevelLogicTriggerMove>(), &TypeOf<LevelLogicTriggerMoveRotation>(),
                              &TypeOf<LevelLogicTriggerMoveTop>(), &TypeOf<LevelLogicTriggerSetLocation>(),
                              &TypeOf<LevelLogicTriggerSetRotation>(), &TypeOf<LevelLogicTriggerSetScale>(),
                              &TypeOf<LevelLogicMouseDragScale>(), &TypeOf<LevelLogicMouseDragScales>(),
                              &TypeOf<LevelLogicButtonNumberInput1>(), &TypeOf<LevelLogicButtonNumberInput2>(),
                              &TypeOf<LevelLogicButtonMoveController>(), &TypeOf<LevelLogicButtonMoveControllerPro>(),
                              &TypeOf<LevelLogicButtonNoDrag>()}) {
        EXPECT_TRUE(t->IsA(TypeOf<LevelLogicBase>())) << t->Name() << ": a still copy strips it";
    }
    // The nested Button types stay outside that base, so a test on LevelLogicBase does not pick
    // them up with their controllers.
    EXPECT_FALSE(TypeOf<LevelLogicButtonMoveController::Button>().IsA(TypeOf<LevelLogicBase>()));
    EXPECT_FALSE(TypeOf<LevelLogicButtonMoveControllerPro::Button>().IsA(TypeOf<LevelLogicBase>()));
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class LevelLogicMixedLevelTest : public LevelInputTest {};

// The three operations run one after another in a single level, and the journal is emptied after
// each, so every check sees just the lines of its own gesture. The pass must come with the third
// operation and not before.
TEST_F(LevelLogicMixedLevelTest, DragPinchAndHoldTogetherPassTheLevel) {
    Load("GameLevel_Mixed.prefab");
    // A clean log right after loading shows that the prefab's fields and listeners were accepted;
    // without this a later failure could be a loading problem.
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    auto* root = level->GetComponent<GameLevel>();

    // The lens, spread from 100 to 150 px apart: 2.25 times, within its bounds (1, 3).
    const Vector2 lens = At("Lens");
    // Both fingers go down before either moves, 50 px to each side of the centre. The moves then
    // give gaps of 125 and 150 px, a spread of 1.5, and the expected scale is its square, 1.5 *
    // 1.5 = 2.25.
    Down(1, lens - Vector2{50, 0});
    Down(2, lens + Vector2{50, 0});
    Move(1, lens - Vector2{75, 0});
    Move(2, lens + Vector2{75, 0});
    // The fingers lift at the centre and not where they last moved. The scale checked below is
    // still 2.25, so a release position must not count as another move.
    Up(1, lens);
    Up(2, lens);
    EXPECT_EQ(TakeJournal(), Lines({"pinch"}));
    EXPECT_NEAR(Find("Lens")->transform()->localScale().x, 2.25f, 1e-4f);

    // The ball, held up for half a second at 300 px/s.
    const float ballY = Get<engine::Rigidbody2D>("Ball")->position().y;
    Down(3, At("Up"));
    Frames(29);
    Up(3, At("Up"));
    // These frames run after the release and before the height is read, so a ball that kept moving
    // would overshoot the 150 px.
    Frames(3);
    EXPECT_NEAR(Get<engine::Rigidbody2D>("Ball")->position().y, ballY + 150, 1e-2f);
    EXPECT_EQ(TakeJournal(), Lines({"move"}));
    // finishList holds one entry for each operation done so far: the pinch and the move.
    EXPECT_EQ(root->finishList.size(), 2u) << "two of three met: not passed yet";

    // Last, the piece, dragged by the mouse to a new place, stays there. (The mouse goes last:
    // once one is injected the engine also reads the fingers as a mouse.)
    const Vector2 piece = At("Piece");
    // Positions are absolute: both moves are offsets from the place where the piece was pressed,
    // so the total is (200, -400) and not the sum of the two.
    MouseDown(piece);
    MouseMove(piece + Vector2{100, -200});
    MouseMove(piece + Vector2{200, -400});
    MouseUp(piece + Vector2{200, -400});
    // The order counts: the drag is noted first, and the pass follows from it in the same gesture.
    EXPECT_EQ(TakeJournal(), Lines({"drag", "passed"}));
    EXPECT_NEAR(At("Piece").x, piece.x + 200, 1e-3f);
    EXPECT_NEAR(At("Piece").y, piece.y - 400, 1e-3f);

    // The third entry completes the list, which is what turned the drag into a pass.
    EXPECT_EQ(root->finishList.size(), 3u);
}

}  // namespace
}  // namespace levellogic_test
