/*
 * Builds a small object tree from a JSON template and checks that each widget component received
 * the fields written for it. The text is parsed into a template, instantiated once, and the
 * resulting components are compared with the values and objects named in the JSON. The names and
 * values in the text and in the test must be changed together.
 */
#include <gtest/gtest.h>

#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Component/Polygon/PolygonRawImage.h"
#include "game/Scripts/Component/UI/NodeClickCheck.h"
#include "game/Scripts/Component/UI/OverTimeSprite.h"
#include "game/Scripts/Component/UI/SetImageRaysIgnoreAlpha.h"
#include "game/Scripts/Component/UI/SimpleFrameAnim.h"
#include "game/Scripts/Component/UI/TextContentSizeFitter.h"
#include "game/Scripts/Patch/PatchSetImage.h"
#include "tests/game/Scripts/Component/WidgetFixture.h"

namespace widget_test {
namespace {

// An id can stand on an object (20, 30) or on a component (11, 13), and a ref is resolved to
// whichever carries it. The root's component refers to ids that appear only further down among the
// children, so references cannot be resolved while reading from top to bottom. The field names
// have to match those the components register, since the test accepts no warning.
constexpr const char* WIDGETS = R"({
  "root": {"id": 1, "name": "Widgets", "transform": {"type": "engine.RectTransform"},
    "components": [
      {"type": "Tallmoor.NodeClickCheck", "fields": {"key": "Casual.Story", "button": {"ref": 11},
                                                     "showIfEmpty": [{"ref": 20}], "showIfExists": [{"ref": 30}]}},
      {"type": "Tallmoor.PolygonRawImage", "fields": {"points": [[0, 0], [10, 0], [0, 10]], "pointRadius": 2}}
    ],
    "children": [
      {"id": 10, "name": "Button", "transform": {"type": "engine.RectTransform"},
       "components": [{"type": "engine.Image"}, {"id": 11, "type": "engine.Button"},
                      {"type": "Tallmoor.SetImageRaysIgnoreAlpha", "fields": {"minThreshold": 0.5}},
                      {"type": "Tallmoor.OverTimeSprite", "fields": {"data": {
                         "dataArray": [{"timeRegex": "^Saturday"}, {"timeRegex": "12:"}]}}},
                      {"type": "Tallmoor.SimpleFrameAnim", "fields": {"fps": 12, "autoPlay": true, "loop": true,
                                                                      "nativeSize": false}},
                      {"id": 12, "type": "Tallmoor.PatchSetImage", "fields": {"target": {"ref": 13}}}]},
      {"id": 20, "name": "New", "transform": {"type": "engine.RectTransform"},
       "components": [{"id": 13, "type": "engine.Image"}]},
      {"id": 30, "name": "Seen", "transform": {"type": "engine.RectTransform"},
       "components": [{"type": "engine.Text"}, {"type": "Tallmoor.TextContentSizeFitter", "fields": {"wrapWidth": 600}}]}
    ]}
})";

TEST_F(WidgetTest, TheWidgetsReadTheirAuthoredFields) {
    const auto tpl = engine::Template::Parse(WIDGETS, "Assets/widgets.prefab");
    ASSERT_TRUE(tpl.has_value());
    // This local hides the fixture's root, which is the canvas. The tree is instantiated without a
    // parent, so it does not hang under that canvas.
    engine::GameObject* root = tpl->Instantiate();
    ASSERT_NE(root, nullptr);
    // SetUp clears the log as its last step, so a warning found here comes from the parsing or the
    // instantiation above.
    const auto warnings = log.Messages(engine::LogType::Warning);
    EXPECT_TRUE(warnings.empty()) << "every field name is known: " << (warnings.empty() ? "" : warnings[0]);
    engine::GameObject* button = root->transform()->Find("Button")->gameObject();
    engine::GameObject* fresh = root->transform()->Find("New")->gameObject();
    engine::GameObject* seen = root->transform()->Find("Seen")->gameObject();

    auto* marker = root->GetComponent<Tallmoor::NodeClickCheck>();
    EXPECT_EQ(marker->key, "Casual.Story");
    // This ref names a component and resolves to the Button itself, while the refs in the two
    // lists below name objects and resolve to GameObjects.
    EXPECT_EQ(marker->button.Get(), button->GetComponent<engine::Button>());
    ASSERT_EQ(marker->showIfEmpty.size(), 1u);
    EXPECT_EQ(marker->showIfEmpty[0].Get(), fresh);
    ASSERT_EQ(marker->showIfExists.size(), 1u);
    EXPECT_EQ(marker->showIfExists[0].Get(), seen);

    EXPECT_EQ(root->GetComponent<Tallmoor::PolygonRawImage>()->Points().size(), 3u);
    EXPECT_FLOAT_EQ(button->GetComponent<Tallmoor::SetImageRaysIgnoreAlpha>()->minThreshold, 0.5f);
    // The entries sit two levels deep, an array inside the data object, so this covers nested
    // reading. Looking at the second entry also shows that the order of the array is kept.
    const auto& data = button->GetComponent<Tallmoor::OverTimeSprite>()->data;
    ASSERT_EQ(data.dataArray.size(), 2u);
    EXPECT_EQ(data.dataArray[1].timeRegex, "12:");
    auto* anim = button->GetComponent<Tallmoor::SimpleFrameAnim>();
    EXPECT_EQ(anim->fps, 12);
    EXPECT_TRUE(anim->autoPlay);
    EXPECT_TRUE(anim->loop);
    EXPECT_FALSE(anim->nativeSize);
    // Id 13 is the Image on the sibling "New". The button has an Image of its own, so a lookup on
    // the component's own object would give the wrong one.
    EXPECT_EQ(button->GetComponent<Tallmoor::PatchSetImage>()->target.Get(), fresh->GetComponent<engine::Image>());
    EXPECT_EQ(seen->GetComponent<Tallmoor::TextContentSizeFitter>()->wrapWidth, 600);
}

}  // namespace
}  // namespace widget_test
