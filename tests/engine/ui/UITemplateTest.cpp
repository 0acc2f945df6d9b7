/*
 * Parses one HUD prefab text and checks what comes out of it. The first test instantiates it,
 * reads canvas, rectangle, image and text values back and then raycasts into the result; the
 * second moves a rectangle, copies the live object and saves it again. Both tests parse the same
 * HUD text, so a change to it has to keep the expected numbers of both in step.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

class UITemplateTest : public testing_support::WorldTest {};

// Several values are out of range or compete: alpha 3 and fillAmount 2 come back as 1, and Bar's
// localPosition of 999 loses to its anchoredPosition. Enum fields are written as numbers, so type
// 3 reads back as Filled and alignment 4 as MiddleCenter; renumbering those enums would change
// what this text means.
constexpr const char* HUD = R"({
  "root": {
    "name": "Hud",
    "transform": {"type": "engine.RectTransform"},
    "components": [
      {"type": "engine.Canvas", "fields": {"sortingOrder": 2}},
      {"type": "engine.CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}},
      {"type": "engine.GraphicRaycaster"},
      {"type": "engine.CanvasGroup", "fields": {"alpha": 3}}
    ],
    "children": [
      {"name": "Bar",
       "transform": {"type": "engine.RectTransform", "fields": {
          "localPosition": [999, 999, 0],
          "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
          "anchoredPosition": [0, -20], "sizeDelta": [-40, 120]}},
       "components": [
         {"type": "engine.Image", "fields": {"color": [1, 0, 0, 0.5], "fillAmount": 2, "type": 3, "raycastTarget": true}},
         {"type": "engine.HorizontalLayoutGroup", "fields": {"padding": {"left": 8}, "spacing": 4}},
         {"type": "engine.RectMask2D"}
       ],
       "children": [
         {"name": "Title",
          "transform": {"type": "engine.RectTransform"},
          "components": [{"type": "engine.Text", "fields": {"text": "Level 1", "fontSize": 32, "alignment": 4}}]}
       ]}
    ]
  }
})";

TEST_F(UITemplateTest, TemplatesAuthorCanvasesImagesAndTexts) {
    Screen::SetResolution(720, 1280);
    auto tpl = Template::Parse(HUD, "hud.prefab");
    ASSERT_TRUE(tpl.has_value());
    GameObject* hud = tpl->Instantiate();
    ASSERT_NE(hud, nullptr);
    auto* canvas = hud->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), 2);
    // With a match of 0 the width decides: 720 / 1080 = 2/3. The height would give the same here,
    // 1280 / 1920.
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(hud->GetComponent<CanvasGroup>()->alpha(), 1) << "authored alpha clamped";

    GameObject* bar = hud->transform()->Find("Bar")->gameObject();
    auto* rt = dynamic_cast<RectTransform*>(bar->transform());
    ASSERT_NE(rt, nullptr);
    ExpectNear(rt->anchoredPosition(), {0, -20}, "the authored anchored position wins over the local one");
    // In canvas units the screen is 1080 by 1920. Bar spans the width less 40, so x runs from 20
    // to 1060; its top pivot sits 20 below the upper edge, so y runs from 1780 to 1900. Times 2/3
    // that is about 13.3 to 706.7 and 1186.7 to 1266.7 pixels.
    ExpectNear(WorldRect(rt),
               Rect::MinMaxRect(20 * 2.0f / 3, 1280 - 140 * 2.0f / 3, 720 - 20 * 2.0f / 3, 1280 - 20 * 2.0f / 3),
               "a bar across the top in screen pixels", 1e-2f);
    auto* image = bar->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type(), Image::Type::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    EXPECT_EQ(image->color(), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(bar->GetComponent<HorizontalLayoutGroup>()->padding().left, 8);
    EXPECT_NE(bar->GetComponent<RectMask2D>(), nullptr);

    auto* text = hud->transform()->Find("Bar/Title")->gameObject()->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Level 1");
    EXPECT_EQ(text->fontSize(), 32);
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);

    // A height of 1240 falls inside Bar's 1186.7 to 1266.7. The child is listed before its parent
    // because it is drawn over it.
    const auto hits = GraphicRaycaster::RaycastAll({360, 1280 - 40});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Title");
    EXPECT_EQ(hits[1].gameObject->name(), "Bar");
}

TEST_F(UITemplateTest, CopiesKeepWhereARectangleWasMoved) {
    auto tpl = Template::Parse(HUD, "hud.prefab");
    ASSERT_TRUE(tpl.has_value());
    GameObject* hud = tpl->Instantiate();
    // The anchors and the parent stay as they are, so shifting the local position by -100 shifts
    // the anchored position equally: -20 - 100 = -120. Copy and saved text must carry that value,
    // not the authored -20.
    auto* bar = static_cast<RectTransform*>(hud->transform()->Find("Bar"));
    // Moved through the plain transform, as a tween would.
    bar->SetLocalPosition(bar->localPosition() + Vector3{0, -100, 0});
    GameObject* copy = Instantiate(hud);
    auto* copied = static_cast<RectTransform*>(copy->transform()->Find("Bar"));
    ExpectNear(copied->anchoredPosition(), {0, -120}, "the copy's anchored position");
    ExpectNear(WorldRect(copied), WorldRect(bar), "at the same place");

    const Json saved = Template::Save(*hud);
    const Json& fields = saved["root"]["children"][0]["transform"]["fields"];
    // Json compares integers and floats by value, so these match saved floats, but there is no
    // tolerance.
    EXPECT_EQ(fields["anchoredPosition"], Json::array({0, -120}));
}

}  // namespace
}  // namespace engine::testing
