// One level that takes a drag, a pinch and a mover, solved by injected fingers and mouse.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "tests/game/level/LevelLogic/LevelInputFixture.h"

namespace levellogic_test {
namespace {

using engine::LogType;
using engine::Vector2;

class LevelLogicMixedLevelTest : public LevelInputTest {};

TEST_F(LevelLogicMixedLevelTest, DragPinchAndHoldTogetherPassTheLevel) {
    Load("GameLevel_Mixed.prefab");
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    auto* root = level->GetComponent<Tallmoor::GameLevel>();

    // The lens, spread from 100 to 150 px apart: 2.25 times, within its bounds (1, 3).
    const Vector2 lens = At("Lens");
    Down(1, lens - Vector2{50, 0});
    Down(2, lens + Vector2{50, 0});
    Move(1, lens - Vector2{75, 0});
    Move(2, lens + Vector2{75, 0});
    Up(1, lens);
    Up(2, lens);
    EXPECT_EQ(TakeJournal(), Lines({"pinch"}));
    EXPECT_NEAR(Find("Lens")->transform()->localScale().x, 2.25f, 1e-4f);

    // The ball, held up for half a second at 300 px/s.
    const float ballY = Get<engine::Rigidbody2D>("Ball")->position().y;
    Down(3, At("Up"));
    Frames(29);
    Up(3, At("Up"));
    Frames(3);
    EXPECT_NEAR(Get<engine::Rigidbody2D>("Ball")->position().y, ballY + 150, 1e-2f);
    EXPECT_EQ(TakeJournal(), Lines({"move"}));
    EXPECT_EQ(root->finishList.size(), 2u) << "two of three met: not passed yet";

    // Last, the piece, dragged by the mouse to a new place, stays there. (The mouse goes last:
    // once one is injected the engine also reads the fingers as a mouse.)
    const Vector2 piece = At("Piece");
    MouseDown(piece);
    MouseMove(piece + Vector2{100, -200});
    MouseMove(piece + Vector2{200, -400});
    MouseUp(piece + Vector2{200, -400});
    EXPECT_EQ(TakeJournal(), Lines({"drag", "passed"}));
    EXPECT_NEAR(At("Piece").x, piece.x + 200, 1e-3f);
    EXPECT_NEAR(At("Piece").y, piece.y - 400, 1e-3f);

    EXPECT_EQ(root->finishList.size(), 3u);
}

}  // namespace
}  // namespace levellogic_test
