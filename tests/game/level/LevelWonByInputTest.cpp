// A main-line fixture level (tests/fixtures/levels/GameLevel_Won.prefab) whose three pass
// conditions are met by a dragged ball judged by an area check, a scratched-off picture
// and two jigsaw pieces, all through injected touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/graphics/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/events/EventSystem.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/tools/DelayGame.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

using engine::Vector2;

class LevelWonByInputTest : public LevelFixture {
protected:
    static Vector2 ScreenPoint(Tallmoor::GameLevel* level, const std::string& path) {
        const engine::Vector3 p = level->transform()->Find(path)->position();
        return {p.x, p.y};
    }
    void Down(Vector2 p) { engine::Input::TouchDown(0, p), Frames(1); }
    void Up(Vector2 p) { engine::Input::TouchUp(0, p), Frames(1); }
    // A drag in steps of at most `step` pixels, one frame each.
    void DragTo(Vector2& at, Vector2 to, float step = 50) {
        while (at != to) {
            const Vector2 rest = to - at;
            at = rest.Magnitude() <= step ? to : at + rest.Normalized() * step;
            engine::Input::TouchMove(0, at);
            Frames(1);
        }
    }
};

TEST_F(LevelWonByInputTest, ACheckAScratchAndAJigsawWinTheLevelThroughTouches) {
    ASSERT_NE(OpenScreen(), nullptr);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Tallmoor::DelayGame::Inst();
    Tallmoor::GameLevel* levelTemplate = LoadTemplate("GameLevel_Won.prefab");
    ASSERT_NE(levelTemplate, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u) << "every authored field is known";
    // The picture to scratch off: a readable 40 x 40 texture, authored as an asset elsewhere.
    auto picture = std::make_unique<engine::Texture2D>(40, 40);
    for (auto& p : picture->pixels()) p = {200, 40, 40, 255};
    levelTemplate->transform()->Find("Scratch")->gameObject()->GetComponent<engine::RawImage>()->SetTexture(
        picture.get());
    Tallmoor::GameLevel* level = Live(levelTemplate);

    // The ball into the basket.
    Vector2 at = ScreenPoint(level, "Ball");
    Down(at);
    DragTo(at, ScreenPoint(level, "Basket") + Vector2{30, -20});
    Up(at);
    EXPECT_EQ(TakeJournal(), Lines({"met check", "finish:check"}));

    // A serpentine stroke over the whole picture.
    const Vector2 centre = ScreenPoint(level, "Scratch");
    at = centre + Vector2{-15, -15};
    Down(at);
    for (int row = 0; row < 4; ++row) {
        const float y = -15.0f + 10.0f * static_cast<float>(row);
        DragTo(at, centre + Vector2{row % 2 == 0 ? 15.0f : -15.0f, y}, 10);
        if (row < 3) DragTo(at, centre + Vector2{at.x - centre.x, y + 10}, 10);
    }
    Up(at);
    EXPECT_EQ(TakeJournal(), Lines({"met scratch", "finish:scratch"}));
    EXPECT_FALSE(level->transform()->Find("Scratch")->gameObject()->GetComponent<engine::RawImage>()->enabled());

    // The second piece dropped 2 pixels short of its place beside the first.
    at = ScreenPoint(level, "Pieces/P2");
    Down(at);
    DragTo(at, ScreenPoint(level, "Pieces/P1") + Vector2{102, 0});
    Up(at);
    EXPECT_EQ(TakeJournal(), Lines({"met jigsaw", "finish:jigsaw", "passEvent", "Manager.Pass"}));
    Frames(10, 0.05f);
    EXPECT_NEAR(ScreenPoint(level, "Pieces/P2").x - ScreenPoint(level, "Pieces/P1").x, 100.0f, 1e-3f)
        << "the first piece glided into place";
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

}  // namespace
}  // namespace level_test
