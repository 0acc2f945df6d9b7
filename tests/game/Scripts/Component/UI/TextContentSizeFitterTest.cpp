/*
 * Puts a text, a wrap limit and a content-size fitter on one object and checks the width that
 * layout gives it. MakeLabel builds the three components and keeps the limit in the fixture; a
 * test then changes the text or the limit, runs a frame so that the layout pass happens, and reads
 * the rectangle. From its wrapWidth upwards the limit outranks the text; below that it answers -1,
 * which leaves the choice to the text.
 */
#include <filesystem>

#include <string>
#include "engine/core/TypeBuilder.h"

#include <gtest/gtest.h>

#include "engine/graphics/Font.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Component/UI/TextContentSizeFitter.h"
#include "tests/game/Scripts/Component/WidgetFixture.h"

namespace widget_test {
namespace {

using engine::ContentSizeFitter;
using Tallmoor::TextContentSizeFitter;

// A text whose natural width is set directly.
class FixedWidthText : public engine::Text {
    ENGINE_OBJECT(FixedWidthText, engine::Text)
public:
    // preferredWidth returns this directly, and writing it marks nothing for layout, so a test
    // that changes it after a layout pass must also change something that does.
    float width = 0;
    float preferredWidth() const override { return width; }
};
ENGINE_REGISTER(FixedWidthText, "Test.FixedWidthText")

class TextContentSizeFitterTest : public WidgetTest {
protected:
    // A label with its text, the wrap limit and a content-size fitter that takes the
    // preferred size on both axes.
    template <class T>
    T* MakeLabel(int wrapWidth) {
        engine::GameObject* go = MakeObject("Label", {10, 10});
        auto* text = go->AddComponent<T>();
        limit = go->AddComponent<TextContentSizeFitter>();
        limit->wrapWidth = wrapWidth;
        auto* fitter = go->AddComponent<ContentSizeFitter>();
        fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
        fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        return text;
    }

    TextContentSizeFitter* limit = nullptr;
};

TEST_F(TextContentSizeFitterTest, AtTheWrapWidthItHoldsTheTextThereBelowItLeavesItToTheText) {
    auto* text = MakeLabel<FixedWidthText>(600);
    EXPECT_EQ(limit->layoutPriority(), 1);
    EXPECT_EQ(text->layoutPriority(), 0);
    // The limit is inclusive: at 600 it answers 600, while at 599 it answers -1 and the text's own
    // 599 is used. At 900 both have an answer, and the limit's 600 wins because its priority is 1
    // against 0.
    const struct {
        float natural;
        float preference;
        float width;
    } cases[] = {{599, -1, 599}, {600, 600, 600}, {900, 600, 600}, {0, -1, 0}};
    for (const auto& c : cases) {
        text->width = c.natural;
        text->SetText(std::to_string(c.natural));  // marks the layout
        Frames(1);
        EXPECT_EQ(limit->preferredWidth(), c.preference) << c.natural;
        EXPECT_EQ(text->rectTransform()->rect().width, c.width) << c.natural;
    }
    for (float v : {limit->minWidth(), limit->flexibleWidth(), limit->minHeight(), limit->preferredHeight(),
                    limit->flexibleHeight()}) {
        EXPECT_EQ(v, -1) << "no other preference";
    }
}

TEST_F(TextContentSizeFitterTest, WhenDisabledTheTextsOwnWidthCountsAgain) {
    auto* text = MakeLabel<FixedWidthText>(600);
    text->width = 900;
    Frames(1);
    EXPECT_EQ(text->rectTransform()->rect().width, 600);
    // Nothing else changes here, so disabling has to bring about the new layout by itself.
    limit->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(text->rectTransform()->rect().width, 900);
}

TEST_F(TextContentSizeFitterTest, ALongTextWrapsAtTheLimitAndGrowsInHeight) {
    const std::filesystem::path path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "DejaVuSans.ttf not installed";
    auto font = engine::Font::LoadFromFile(path);
    ASSERT_NE(font, nullptr);
    auto* text = MakeLabel<engine::Text>(300);
    text->SetFont(font.get());
    text->SetFontSize(30);
    text->SetText("Short");
    Frames(1);
    // Kept by value, so that this one-line height is still there to compare with after the next
    // layout.
    const engine::Rect shortRect = text->rectTransform()->rect();
    EXPECT_LT(shortRect.width, 300) << "a short text keeps its natural width";
    EXPECT_EQ(limit->preferredWidth(), -1);

    text->SetText("A much longer line of text that cannot fit in three hundred units");
    Frames(1);
    const engine::Rect longRect = text->rectTransform()->rect();
    EXPECT_EQ(longRect.width, 300);
    EXPECT_GE(longRect.height, 2 * shortRect.height) << "wrapped onto several lines";
}

TEST_F(TextContentSizeFitterTest, WithoutATextItWarnsOnceAndPrefersNothing) {
    engine::GameObject* go = MakeObject("Empty");
    limit = go->AddComponent<TextContentSizeFitter>();
    limit->wrapWidth = 10;
    limit->CalculateLayoutInputHorizontal();
    // The second call finds the text missing again and must stay silent. No frame is run, so no
    // layout pass adds calls of its own to the count.
    limit->CalculateLayoutInputHorizontal();
    EXPECT_EQ(limit->preferredWidth(), -1);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

}  // namespace
}  // namespace widget_test
