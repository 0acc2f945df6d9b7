/*
 * Checks which graphics a screen point hits and in what order, from small stacks with hand-written
 * name lists up to a grid sweep over a crowded scene. The tests build rectangles on the fixture's
 * canvas, raycast through GraphicRaycaster and compare object names, so order counts as well as
 * membership. The sweep takes its expected lists from EveryHitAt, which judges each visited item
 * by itself and so can check a raycast that skips whole subtrees. Canvas, raycaster and screen
 * resolution are shared state: a step that alters them affects the raycasts after it in the same
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

// Accepts hits only on the right half of its rectangle.
class RightHalfImage : public Image {
    ENGINE_OBJECT(RightHalfImage, Image)
public:
    // c[0] and c[2] are opposite corners, so half their sum is the middle x: a box over 440..640
    // takes points from x = 540 on, the middle included. The corners are compared with the screen
    // point directly and the camera is ignored, which fits a canvas whose world units are screen
    // pixels.
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera*) override {
        Vector3 c[4];
        rectTransform()->GetWorldCorners(c);
        return screenPoint.x >= (c[0].x + c[2].x) / 2;
    }
};
ENGINE_REGISTER(RightHalfImage, "Test.RightHalfImage")

class RaycastTest : public UITest {
protected:
    // Full-screen pieces stacked on the canvas, all under the screen centre.
    Image* Add(const std::string& name, Transform* parent = nullptr) {
        // Anchors from 0 to 1 with no size delta make the piece exactly as large as its parent.
        // Nested pieces therefore cover the same points, and draw order alone decides which name
        // comes first.
        RectTransform* rt = MakeRect(name, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, parent);
        return rt->gameObject()->AddComponent<Image>();
    }
    std::vector<std::string> HitsAt(Vector2 p) const {
        std::vector<std::string> names;
        // The order of the results is kept, so comparing two name lists also compares what lies on
        // top.
        for (const auto& r : GraphicRaycaster::RaycastAll(p)) names.push_back(r.gameObject->name());
        return names;
    }
    std::vector<std::string> Hits() const { return HitsAt({540, 960}); }
};

using Names = std::vector<std::string>;

TEST_F(RaycastTest, TopmostFirstByDrawOrder) {
    Image* back = Add("Back");
    Add("BackChild", back->transform());
    Add("Front");
    EXPECT_EQ(Hits(), (Names{"Front", "BackChild", "Back"})) << "later siblings and children draw above";

    // A nested canvas that overrides sorting draws above (or below) by its order.
    Image* popup = Add("Popup");
    // As first sibling the popup would draw below Back and Front, so finding it on top below can
    // come from its sorting order alone.
    popup->transform()->SetAsFirstSibling();
    auto* popupCanvas = popup->gameObject()->AddComponent<Canvas>();
    popup->gameObject()->AddComponent<GraphicRaycaster>();
    Add("PopupChild", popup->transform());
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingOrder(5);
    EXPECT_EQ(Hits(), (Names{"PopupChild", "Popup", "Front", "BackChild", "Back"}));
    // Back and Front stay with the root canvas, so a negative order puts the whole popup, its
    // child included, beneath them.
    popupCanvas->SetSortingOrder(-5);
    EXPECT_EQ(Hits(), (Names{"Front", "BackChild", "Back", "PopupChild", "Popup"}));
    // Without the override the order of -5 no longer counts, but the popup is still the first
    // sibling, so the list equals the one before.
    popupCanvas->SetOverrideSorting(false);
    EXPECT_EQ(Hits(), (Names{"Front", "BackChild", "Back", "PopupChild", "Popup"})) << "hierarchy order again";

    // A second root canvas with a higher order covers the first.
    auto* overlay = GameObject::CreateWith(TypeOf<RectTransform>(), "Overlay");
    overlay->AddComponent<Canvas>()->SetSortingOrder(1);
    overlay->AddComponent<GraphicRaycaster>();
    Add("OverlayImage", overlay->transform());
    EXPECT_EQ(Hits().front(), "OverlayImage");

    // The draw order the renderer uses is the reverse of the hit order.
    std::vector<std::string> drawn;
    for (const auto& item : CanvasWalker::DrawOrder()) drawn.push_back(item.graphic->gameObject()->name());
    EXPECT_EQ(drawn, (Names{"Popup", "PopupChild", "Back", "BackChild", "Front", "OverlayImage"}));
}

TEST_F(RaycastTest, OnlyLiveTargetsAreHit) {
    struct Case {
        const char* name;
        // Top is made a child of Middle, so a change to Middle can reach Top as well: switching
        // Middle off leaves Bottom alone, while switching Top off leaves Middle and Bottom.
        std::function<void(Image& top, Image& middle)> change;
        Names expected;
    };
    const Case cases[] = {
        {"all hit", [](Image&, Image&) {}, {"Top", "Middle", "Bottom"}},
        {"raycast target off", [](Image& top, Image&) { top.SetRaycastTarget(false); }, {"Middle", "Bottom"}},
        {"graphic disabled", [](Image& top, Image&) { top.SetEnabled(false); }, {"Middle", "Bottom"}},
        {"object inactive", [](Image&, Image& middle) { middle.gameObject()->SetActive(false); }, {"Bottom"}},
        {"group blocks no raycasts",
         [](Image&, Image& middle) { middle.gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         {"Bottom"}},
        {"an inner group ignoring its parents blocks again",
         [](Image& top, Image& middle) {
             middle.gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             // Middle's group would silence Top too. Ignoring parent groups cuts Top off from it,
             // and Top's own group still blocks, so Top comes back while Middle stays out.
             top.gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         {"Top", "Bottom"}},
        {"a disabled group has no say",
         [](Image&, Image& middle) {
             auto* g = middle.gameObject()->AddComponent<CanvasGroup>();
             g->SetBlocksRaycasts(false);
             g->SetEnabled(false);
         },
         {"Top", "Middle", "Bottom"}},
        {"canvas disabled", [](Image& top, Image&) { top.canvas()->SetEnabled(false); }, {}},
        {"a disabled canvas hides the canvases nested in it",
         [](Image& top, Image& middle) {
             middle.gameObject()->AddComponent<Canvas>()->SetOverrideSorting(true);
             middle.gameObject()->AddComponent<GraphicRaycaster>();
             // Middle now carries a canvas of its own, so the outer one is reached through
             // rootCanvas(). Sorting by itself does not keep the nested canvas alive once the root
             // is off.
             middle.canvas()->rootCanvas()->SetEnabled(false);
             (void)top;
         },
         {}},
        {"a disabled nested canvas hides its own part",
         [](Image&, Image& middle) { middle.gameObject()->AddComponent<Canvas>()->SetEnabled(false); },
         {"Bottom"}},
        {"raycaster disabled",
         [](Image& top, Image&) { top.canvas()->GetComponent<GraphicRaycaster>()->SetEnabled(false); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* stage = MakeRect("Stage", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Add("Bottom", stage);
        Image* middle = Add("Middle", stage);
        Image* top = Add("Top", middle->transform());
        c.change(*top, *middle);
        // A non-fatal check, so that a failing case still reaches the clean-up below and cannot
        // spoil the cases after it.
        EXPECT_EQ(Hits(), c.expected);
        // Destroyed at once, since a stage left alive would add its names to the next case's hits.
        // The canvas and raycaster outlive the stage and some cases switch them off, so both are
        // switched on again; otherwise the later cases would find nothing.
        DestroyImmediate(stage->gameObject());
        canvas->SetEnabled(true);
        raycaster->SetEnabled(true);
    }
}

TEST_F(RaycastTest, RectanglesAndFiltersDecide) {
    // The box covers 440..640 x 910..1010 on the 1080 x 1920 screen, so x = 641 misses it by one
    // pixel, while 520 lies inside and is refused by the filter.
    RectTransform* box = MakeRect("Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    box->gameObject()->AddComponent<RightHalfImage>();
    EXPECT_EQ(HitsAt({560, 960}), (Names{"Box"}));
    EXPECT_TRUE(HitsAt({520, 960}).empty()) << "the filter refuses the left half";
    EXPECT_TRUE(HitsAt({641, 960}).empty()) << "outside the rectangle";
    // A scaled canvas hits in screen pixels.
    Screen::SetResolution(540, 960);
    // Half the resolution halves the canvas scale: the box now covers 220..320 x 455..505 with its
    // middle at 270. So 310 hits, and 330 misses although it would be inside an unscaled box.
    EXPECT_EQ(HitsAt({270 + 40, 480}), (Names{"Box"}));
    EXPECT_TRUE(HitsAt({270 + 60, 480}).empty());
    const auto results = raycaster->Raycast({300, 480});
    // Fatal, because the lines below read results[0].
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].module.Get(), raycaster);
    ExpectNear(results[0].worldPosition, {300, 480, 0}, "world point on the graphic");
}

// A viewport at the screen centre (440..640 x 910..1010) with content spilling out of it,
// and in the content a second mask (590..690 x 860..1060) over an image 50 larger all round.
TEST_F(RaycastTest, MasksClipHitsToTheirRectangles) {
    RectTransform* viewport = MakeRect("Viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* outer = viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content =
        MakeRect("Content", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}, {0.5f, 0.5f}, viewport);
    // Content covers 340..740 x 810..1110, and InInner below covers 540..740 x 810..1110. Both
    // spill over the masks, so a missing name at the points below comes from a clip and not from
    // the image's own rectangle.
    content->gameObject()->AddComponent<Image>();
    RectTransform* inner = MakeRect("Inner", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {100, 200}, {0.5f, 0.5f}, content);
    auto* innerMask = inner->gameObject()->AddComponent<RectMask2D>();
    Image* inInner = MakeRect("InInner", {0, 0}, {1, 1}, {0, 0}, {100, 100}, {0.5f, 0.5f}, inner)
                         ->gameObject()
                         ->AddComponent<Image>();

    struct Case {
        const char* what;
        Vector2 point;
        Names expected;
    };
    // Raycasts against the scene as it stands at the call, so each call must follow the mask
    // changes that its stage name describes.
    auto check = [&](const std::string& stage, std::initializer_list<Case> cases) {
        for (const Case& c : cases) EXPECT_EQ(HitsAt(c.point), c.expected) << stage << ": " << c.what;
    };
    check("both masks", {
                            {"content inside the viewport", {540, 960}, {"Content"}},
                            {"content outside the viewport", {700, 960}, {}},
                            {"inside both masks", {620, 960}, {"InInner", "Content"}},
                            {"inside the inner mask only", {660, 960}, {}},
                            {"above the viewport, in the inner mask", {620, 1030}, {}},
                            {"the lower edge is in", {440, 960}, {"Content"}},
                            {"the upper edge is out, as for a rectangle", {640, 960}, {}},
                        });
    // With the viewport's clip gone, Content is hit over its whole rectangle, but InInner still
    // ends at the inner mask: x = 700 lies past 690 and y = 1080 above 1060, so both points give
    // Content alone.
    outer->SetEnabled(false);
    check("the viewport's mask off", {
                                         {"content outside the viewport", {700, 960}, {"Content"}},
                                         {"inside the inner mask", {660, 960}, {"InInner", "Content"}},
                                         {"outside the inner mask", {600, 1080}, {"Content"}},
                                     });
    innerMask->SetEnabled(false);
    check("both off", {{"outside the inner rectangle", {620, 1070}, {"InInner", "Content"}}});
    // Both masks must clip again here, or the sorting canvas would have nothing to escape from.
    outer->SetEnabled(true);
    innerMask->SetEnabled(true);

    // A nested canvas that sorts by itself is drawn apart from the masks above it.
    inInner->gameObject()->AddComponent<Canvas>()->SetOverrideSorting(true);
    check("a sorting canvas under the masks", {
                                                  {"outside the viewport", {660, 960}, {"InInner"}},
                                                  {"still only its own rectangle", {620, 1120}, {}},
                                              });
    // Gone before the turned checks, which expect Content alone.
    DestroyImmediate(inInner->gameObject());

    // A turned mask clips to the upright box around it: about 434..646 x 854..1066 at 45°.
    viewport->SetLocalEulerAngles({0, 0, 45});
    // Content turns along with the viewport and its rectangle holds both points, so the clip alone
    // tells them apart. Seen from the turned viewport, (445, 1055) is about 134 off the centre
    // line, beyond the mask's half height of 50 but within Content's 150; x = 430 falls left of
    // the box.
    check("turned", {
                        {"in the box, outside the turned rectangle", {445, 1055}, {"Content"}},
                        {"outside the box", {430, 1055}, {}},
                    });
}

// What the raycast must find: every live target whose rectangle and clip hold the point,
// from a pass over the whole canvas, topmost first.
Names EveryHitAt(Vector2 p) {
    std::vector<CanvasDrawItem> hits;
    CanvasWalker::Visit([&](const CanvasDrawItem& item) {
        Vector2 local;
        // The order of the terms matters: ScreenToLocal fills `local`, and a failed conversion
        // must stop the chain before the rectangle reads it. Filters such as
        // IsRaycastLocationValid are not asked, so a scene compared with this list has to use
        // plain images.
        if (item.raycaster && item.blocksRaycasts && item.graphic->raycastTarget() &&
            (!item.clipped || item.clip.Contains(p)) && item.placement.ScreenToLocal(p, local) &&
            item.rect.Contains(local)) {
            hits.push_back(item);
        }
    });
    // DrawsAbove(a, b) puts the upper item first, which turns the visited items into hit order;
    // items that tie keep the order of the visit.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return CanvasWalker::DrawsAbove(a, b); });
    Names names;
    for (const auto& h : hits) names.push_back(h.graphic->gameObject()->name());
    return names;
}

TEST_F(RaycastTest, SkippedSubtreesNeverHideAHit) {
    // Children that lie outside their parents' rectangles, deep, scaled, turned, under a
    // nested canvas, and switched off.
    RectTransform* panel = MakeRect("Panel", {0, 0}, {0, 0}, {100, 100}, {200, 200});
    panel->gameObject()->AddComponent<Image>();
    RectTransform* outside =
        MakeRect("Outside", {0.5f, 0.5f}, {0.5f, 0.5f}, {700, 1200}, {120, 80}, {0.5f, 0.5f}, panel);
    outside->gameObject()->AddComponent<Image>();
    // Anchored to the top right corner of Outside at (860, 1340), this covers 1010..1070 x
    // 1640..1700, beyond both Outside and Panel. A search that gave up at a parent's rectangle
    // would lose it.
    RectTransform* deeper = MakeRect("Deeper", {1, 1}, {1, 1}, {150, 300}, {60, 60}, {0, 0}, outside);
    deeper->gameObject()->AddComponent<Image>();
    RectTransform* bare =
        MakeRect("Bare", {0, 0}, {0, 0}, {-50, -50}, {0, 0}, {0.5f, 0.5f}, panel);  // no graphic, no size
    // The parent sits at (-50, -50) with no size, yet this child covers 370..530 x 210..290 once
    // scaled, so an empty parent must not end the search.
    RectTransform* scaled = MakeRect("Scaled", {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 300}, {40, 40}, {0.5f, 0.5f}, bare);
    scaled->SetLocalScale({4, 2, 1});
    scaled->gameObject()->AddComponent<Image>();
    RectTransform* turned = MakeRect("Turned", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 900}, {300, 20}, {0, 0.5f}, panel);
    turned->SetLocalEulerAngles({0, 0, 60});
    turned->gameObject()->AddComponent<Image>();
    RectTransform* nested = MakeRect("Nested", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0.5f, 0.5f}, panel);
    nested->gameObject()->AddComponent<Canvas>()->SetOverrideSorting(true);
    nested->gameObject()->AddComponent<GraphicRaycaster>();
    MakeRect("InNested", {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 400}, {100, 100}, {0.5f, 0.5f}, nested)
        ->gameObject()
        ->AddComponent<Image>();
    RectTransform* nest = MakeRect("Nest", {0, 0}, {0, 0}, {1000, 100}, {20, 20});
    RectTransform* sleeper =
        MakeRect("Sleeper", {0.5f, 0.5f}, {0.5f, 0.5f}, {-800, 1700}, {100, 100}, {0.5f, 0.5f}, nest);
    sleeper->gameObject()->AddComponent<Image>();
    sleeper->gameObject()->SetActive(false);
    RectTransform* late = MakeRect("Late", {0.5f, 0.5f}, {0.5f, 0.5f}, {-900, 1000}, {100, 100}, {0.5f, 0.5f}, nest);
    // Masks: a viewport whose content spills out of it, a mask inside that, a sorting canvas
    // that escapes both, a turned mask (which takes children when reparented below) and one
    // switched off over children outside it.
    RectTransform* viewport = MakeRect("Viewport", {0, 0}, {0, 0}, {540, 700}, {400, 300});
    auto* viewportMask = viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content =
        MakeRect("Content", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1000}, {0.5f, 0.5f}, viewport);
    content->gameObject()->AddComponent<Image>();
    RectTransform* inner = MakeRect("Inner", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 100}, {200, 200}, {0.5f, 0.5f}, content);
    inner->gameObject()->AddComponent<RectMask2D>();
    MakeRect("InInner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600}, {0.5f, 0.5f}, inner)
        ->gameObject()
        ->AddComponent<Image>();
    RectTransform* escape = MakeRect("Escape", {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 0}, {100, 100}, {0.5f, 0.5f}, inner);
    escape->gameObject()->AddComponent<Canvas>()->SetOverrideSorting(true);
    // Covers 240..540 x 250..550, below the viewport (550..850) and the inner mask (700..900). It
    // can be hit there because its canvas sorts by itself.
    MakeRect("InEscape", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -400}, {300, 300}, {0.5f, 0.5f}, escape)
        ->gameObject()
        ->AddComponent<Image>();
    turned->gameObject()->AddComponent<RectMask2D>();
    auto* nestMask = nest->gameObject()->AddComponent<RectMask2D>();
    nestMask->SetEnabled(false);
    Add("Cover");  // over everything, so every point has one hit at least

    // `move`, when given, runs before each point: the first raycast then keeps the boxes
    // built before the move, the second builds them anew.
    auto compare = [&](const std::string& stage, const std::function<void(int)>& move = {}) {
        int step = 0;
        for (float x = 0; x <= 1080; x += 20) {
            for (float y = 0; y <= 1920; y += 20) {
                // The move comes before the expected list is taken, and nothing changes between
                // the two raycasts, so one list serves both. The grid has 55 x 97 = 5335 points,
                // hence steps 0 to 5334.
                if (move) move(step++);
                const Names expected = EveryHitAt({x, y});
                // A failed ASSERT leaves this lambda but not the test, so a bad stage reports its
                // first wrong point and the next stage still runs.
                ASSERT_EQ(HitsAt({x, y}), expected) << stage << " at " << x << ", " << y;
                ASSERT_EQ(HitsAt({x, y}), expected) << stage << " at " << x << ", " << y << ", held still";
            }
        }
    };
    compare("as built");
    // Neither switching on nor adding a graphic moves anything, nor does a mask switched on
    // or off; the boxes must hold them.
    sleeper->gameObject()->SetActive(true);
    late->gameObject()->AddComponent<Image>();
    compare("switched on, graphic added");
    // Nest covers just 990..1010 x 90..110, far from Sleeper and Late, so its mask takes both
    // away. Opening the viewport at the same time uncovers Content over 90..990 x 200..1200.
    nestMask->SetEnabled(true);
    viewportMask->SetEnabled(false);
    compare("masks switched");
    nestMask->SetEnabled(false);
    viewportMask->SetEnabled(true);
    compare("moving", [&](int step) {
        // Each far from where the boxes had it: a parent's, the object's own, a child's.
        deeper->SetAnchoredPosition(step % 2 ? Vector2{-900, -1100} : Vector2{150, 300});
        // The negative x scale mirrors the image, so its left and right corners change sides and
        // bounds must be taken from the smallest and largest corner.
        scaled->SetLocalScale(step % 3 ? Vector3{-3, 6, 1} : Vector3{4, 2, 1});
        // Deeper hangs on this rectangle's top right corner, so resizing moves the child too.
        outside->SetSizeDelta(step % 5 ? Vector2{120, 80} : Vector2{900, 1500});
        nest->SetAnchoredPosition(step % 7 ? Vector2{1000, 100} : Vector2{100, 1000});
        turned->SetLocalEulerAngles({0, 0, static_cast<float>(step % 360)});
        viewport->SetAnchoredPosition(step % 4 ? Vector2{540, 700} : Vector2{200, 1500});
        content->SetAnchoredPosition(step % 3 ? Vector2{0, 0} : Vector2{-200, 300});
    });
    // Local values are kept, so Outside takes on Turned's rotation and comes under its mask. It
    // lies 700 and 1200 units from the centre of that 300 x 20 rectangle, so the clip removes it
    // and Deeper.
    outside->SetParent(turned, false);
    compare("reparented");
}

}  // namespace
}  // namespace engine::testing
