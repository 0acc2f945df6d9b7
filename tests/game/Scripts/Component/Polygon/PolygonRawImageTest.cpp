/*
 * Checks where a polygon image takes touches: inside its list of points, or in its whole rectangle
 * while the list is empty. Most checks raycast a screen point and compare the name of the topmost
 * object hit. A full-screen image behind the polygon catches whatever it lets through, so a miss
 * reads as "Back".
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Instantiate.h"
#include "engine/ui/RawImage.h"
#include "game/Scripts/Component/Polygon/PolygonRawImage.h"
#include "tests/game/Scripts/Component/WidgetFixture.h"

namespace widget_test {
namespace {

using engine::Vector2;
using Tallmoor::PolygonRawImage;

class PolygonRawImageTest : public WidgetTest {
protected:
    // A 200 x 100 polygon image on the screen centre (540, 960), over a full-screen back.
    void SetUp() override {
        WidgetTest::SetUp();
        // Made first so that the polygon made next lies over it and wins wherever both are hit.
        MakeObject("Back", {1080, 1920})->AddComponent<engine::RawImage>();
        image = MakeObject("Polygon")->AddComponent<PolygonRawImage>();
    }
    // The topmost object under the point, or "".
    static std::string TopAt(Vector2 p) {
        const auto hits = engine::GraphicRaycaster::RaycastAll(p);
        return hits.empty() ? "" : hits.front().gameObject->name();
    }

    PolygonRawImage* image = nullptr;
};

TEST_F(PolygonRawImageTest, WithoutPointsTheWholeRectangleTakesTouches) {
    ASSERT_TRUE(image->Points().empty());
    // The rectangle spans x 440 to 640 and y 910 to 1010. The second and third points lie 1 inside
    // opposite corners, the last two 5 outside an edge.
    const struct {
        Vector2 screen;
        const char* top;
    } cases[] = {{{540, 960}, "Polygon"},
                 {{441, 911}, "Polygon"},
                 {{639, 1009}, "Polygon"},
                 {{435, 960}, "Back"},
                 {{540, 1015}, "Back"}};
    for (const auto& c : cases) EXPECT_EQ(TopAt(c.screen), c.top) << c.screen.x << ", " << c.screen.y;
}

TEST_F(PolygonRawImageTest, WithPointsOnlyThePolygonTakesTouchesAndTheRestFallsThrough) {
    // The lower-left half of the rectangle, in its local units (centre 0, 0).
    image->SetPoints({{-100, -50}, {100, -50}, {-100, 50}});
    // Subtracting the centre (540, 960) gives local points. The slanted edge is y = -x / 2, and
    // the polygon lies below it: (530, 950) is (-10, -10), below 5, so inside; (560, 990) is (20,
    // 30), above -10, so outside.
    const struct {
        Vector2 screen;
        const char* top;
    } cases[] = {{{450, 930}, "Polygon"}, {{530, 950}, "Polygon"}, {{630, 990}, "Back"}, {{560, 990}, "Back"}};
    for (const auto& c : cases) EXPECT_EQ(TopAt(c.screen), c.top) << c.screen.x << ", " << c.screen.y;
    // Overlap takes local points. These two are the first and third screen points above with the
    // centre subtracted.
    EXPECT_TRUE(image->Overlap({-90, -30}));
    EXPECT_FALSE(image->Overlap({90, 30}));

    // Points() gives access to the live list, so clearing it changes the next raycast without
    // another SetPoints.
    image->Points().clear();
    EXPECT_EQ(TopAt({630, 990}), "Polygon") << "points cleared: the rectangle again";
}

TEST_F(PolygonRawImageTest, ACopyKeepsItsPolygon) {
    image->SetPoints({{-100, -50}, {100, -50}, {-100, 50}});
    auto* copy = engine::Instantiate(image->gameObject(), root)->GetComponent<PolygonRawImage>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Points(), image->Points());
}

}  // namespace
}  // namespace widget_test
