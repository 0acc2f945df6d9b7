#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

// Accepts hits only on the right half of its rectangle.
class RightHalfImage : public Image {
    ENGINE_OBJECT(RightHalfImage, Image)
public:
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
        RectTransform* rt = MakeRect(name, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, parent);
        return rt->gameObject()->AddComponent<Image>();
    }
    std::vector<std::string> HitsAt(Vector2 p) const {
        std::vector<std::string> names;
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
    popup->transform()->SetAsFirstSibling();
    auto* popupCanvas = popup->gameObject()->AddComponent<Canvas>();
    popup->gameObject()->AddComponent<GraphicRaycaster>();
    Add("PopupChild", popup->transform());
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingOrder(5);
    EXPECT_EQ(Hits(), (Names{"PopupChild", "Popup", "Front", "BackChild", "Back"}));
    popupCanvas->SetSortingOrder(-5);
    EXPECT_EQ(Hits(), (Names{"Front", "BackChild", "Back", "PopupChild", "Popup"}));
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
             middle.canvas()->rootCanvas()->SetEnabled(false);
             (void)top;
         },
         {}},
        {"a disabled nested canvas hides its own part",
         [](Image&, Image& middle) { middle.gameObject()->AddComponent<Canvas>()->SetEnabled(false); }, {"Bottom"}},
        {"raycaster disabled", [](Image& top, Image&) { top.canvas()->GetComponent<GraphicRaycaster>()->SetEnabled(false); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* stage = MakeRect("Stage", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Add("Bottom", stage);
        Image* middle = Add("Middle", stage);
        Image* top = Add("Top", middle->transform());
        c.change(*top, *middle);
        EXPECT_EQ(Hits(), c.expected);
        DestroyImmediate(stage->gameObject());
        canvas->SetEnabled(true);
        raycaster->SetEnabled(true);
    }
}

TEST_F(RaycastTest, RectanglesAndFiltersDecide) {
    RectTransform* box = MakeRect("Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    box->gameObject()->AddComponent<RightHalfImage>();
    EXPECT_EQ(HitsAt({560, 960}), (Names{"Box"}));
    EXPECT_TRUE(HitsAt({520, 960}).empty()) << "the filter refuses the left half";
    EXPECT_TRUE(HitsAt({641, 960}).empty()) << "outside the rectangle";
    // A scaled canvas hits in screen pixels.
    Screen::SetResolution(540, 960);
    EXPECT_EQ(HitsAt({270 + 40, 480}), (Names{"Box"}));
    EXPECT_TRUE(HitsAt({270 + 60, 480}).empty());
    const auto results = raycaster->Raycast({300, 480});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].module.Get(), raycaster);
    ExpectNear(results[0].worldPosition, {300, 480, 0}, "world point on the graphic");
}

}  // namespace
}  // namespace engine::testing
