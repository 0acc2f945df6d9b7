/*
 * Checks how a scroll view moves its content, first through normalized positions and then through
 * simulated drags. The content's anchored position is its offset from the view's top left corner,
 * so y grows from 0 as the view scrolls down, while the normalized y falls from 1 to 0. Both
 * describe the same state, which the tests read from either side. Each change the view reports is
 * collected in a vector as a normalized position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/widgets/ScrollRect.h"
#include "tests/engine/ui/widgets/WidgetTest.h"

namespace engine::testing {
namespace {

// A 400 x 400 view at (100, 100) on the screen; its content hangs from the view's top.
class ScrollRectTest : public WidgetTest {
protected:
    // Anchor and pivot are both the top left corner, so an anchored position of (0, 0) means
    // scrolled to the top whatever the content's size.
    void Make(Vector2 contentSize, ScrollRect::MovementType movement = ScrollRect::MovementType::Clamped) {
        Image* view = Box("View", {100, 100, 400, 400});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect("Content", {0, 1}, {0, 1}, {0, 0}, contentSize, {0, 1}, view->transform());
        scroll->SetContent(content);
        scroll->SetMovementType(movement);
        scroll->onValueChanged.AddListener([this](Vector2 v) { changes.push_back(v); });
    }
    Vector2 Position() const { return content->anchoredPosition(); }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vector2> changes;
};

TEST_F(ScrollRectTest, NormalizedPositionsMapTheHiddenPartOfTheContent) {
    struct Case {
        const char* name;
        Vector2 contentSize;
        Vector2 set;       // normalized position written
        Vector2 read;      // read back after
        Vector2 position;  // content's anchored position after
    };
    // The hidden part is the content's size less the view's: 1000 - 400 = 600 down and 1200 - 400
    // = 800 across. Normalized (0.25, 0.5) thus gives x = -0.25 * 800 = -200 and y = (1 - 0.5) *
    // 600 = 300.
    const Case cases[] = {
        {"top", {400, 1000}, {0, 1}, {0, 1}, {0, 0}},
        {"bottom", {400, 1000}, {0, 0}, {0, 0}, {0, 600}},
        {"middle", {400, 1000}, {0, 0.5f}, {0, 0.5f}, {0, 300}},
        {"both axes", {1200, 1000}, {0.25f, 0.5f}, {0.25f, 0.5f}, {-200, 300}},
        // Nothing to scroll: reads 0 or 1, and setting moves nothing, with no NaN.
        {"content as large as the view", {400, 400}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
        {"content smaller than the view", {200, 100}, {0.7f, 0.3f}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.contentSize);
        scroll->SetNormalizedPosition(c.set);
        const Vector2 read = scroll->normalizedPosition();
        EXPECT_TRUE(std::isfinite(read.x) && std::isfinite(read.y));
        ExpectNear(read, c.read, "read back");
        ExpectNear(Position(), c.position, "content position");
        DestroyImmediate(scroll->gameObject());
    }
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithinItsBounds) {
    Make({400, 1000});
    // Lets the layout settle first, so that changes reported by the first frame do not count
    // towards the total below.
    Frames(1);
    changes.clear();
    Down(0, {300, 300});
    Move(0, {300, 320});  // the drag begins here
    // Distance counts from where the drag began, not from the press: 570 - 320 = 250.
    Move(0, {300, 570});
    ExpectNear(Position(), {0, 250}, "the content follows the drag upwards");
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 250.0f / 600, 1e-4f);
    // 1380 pixels from the start of the drag, but only 600 are hidden. The content is as wide as
    // the view, so x has no room at all.
    Move(0, {600, 1700});
    ExpectNear(Position(), {0, 600}, "clamped at the bottom, and no sideways move past the edge");
    Up(0, {600, 1700});
    EXPECT_EQ(changes.size(), 2u) << "one change per frame that moved";
    EXPECT_NEAR(changes.back().y, 0, 1e-4f);
    ExpectNear(scroll->velocity(), {0, 0}, "no inertia");
    // The content is at 600, so this downward drag would have room to move it if the axis were
    // free.
    scroll->SetVertical(false);
    Down(0, {300, 300});
    Move(0, {300, 200});
    Move(0, {300, 100});
    Up(0, {300, 100});
    ExpectNear(Position(), {0, 600}, "a locked axis does not move");
}

TEST_F(ScrollRectTest, AnElasticPullComesBackAfterTheRelease) {
    Make({400, 1000}, ScrollRect::MovementType::Elastic);
    Down(0, {300, 300});
    Move(0, {300, 280});
    Move(0, {300, 180});
    // The finger moved 280 - 180 = 100 pixels after the drag began, so without resistance this
    // would be -100.
    const float pulled = Position().y;
    EXPECT_LT(pulled, 0) << "pulled past the top";
    EXPECT_GT(pulled, -100) << "with resistance";
    Up(0, {300, 180});
    // Two frames show the direction of the return; the 60 that follow give it time to arrive.
    Frames(2);
    EXPECT_GT(Position().y, pulled) << "on its way back";
    Frames(60);
    ExpectNear(Position(), {0, 0}, "back at the edge");
}

}  // namespace
}  // namespace engine::testing
