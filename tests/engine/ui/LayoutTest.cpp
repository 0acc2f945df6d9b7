/*
 * Checks where layout groups put their children and how a size fitter resizes its own rectangle.
 * Children carry a LayoutElement with minimum and preferred sizes, or just a size of their own,
 * and the results are read as offsets from the group's upper-left corner. Layout does not run
 * inside the setters: a test either calls LayoutRebuilder for an immediate pass or runs a frame
 * with Frames before it reads positions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

class LayoutTest : public UITest {
protected:
    RectTransform* MakeGroup(Vector2 size) { return MakeRect("Group", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size); }

    // The child's own size of 60 x 30 differs from the sizes given through Prefer, so a result
    // shows which of the two the group used.
    RectTransform* AddChild(RectTransform* group, const std::string& name, Vector2 ownSize = {60, 30}) {
        return MakeRect(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, ownSize, {0.5f, 0.5f}, group);
    }
    // The minimum height is left unset, which matters to the fitter test below: the children then
    // add nothing to the minimum height.
    static void Prefer(RectTransform* rt, float min, float preferred, float preferredHeight) {
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->SetMinWidth(min);
        e->SetPreferredWidth(preferred);
        e->SetPreferredHeight(preferredHeight);
    }
    // Left and top offsets from the group's upper-left corner, then width and height.
    static Rect Placed(const RectTransform* group, const RectTransform* child) {
        // World y grows upwards, so the distance from the top is the group's yMax minus the
        // child's, while the left offset is child minus group.
        const Rect g = WorldRect(group), c = WorldRect(child);
        return {c.xMin() - g.xMin(), g.yMax() - c.yMax(), c.width, c.height};
    }
};

TEST_F(LayoutTest, HorizontalGroupPlacesItsChildren) {
    struct Case {
        const char* name;
        float groupWidth;
        bool controlWidth, expandWidth, controlHeight, expandHeight, reverse;
        TextAnchor alignment;
        std::vector<Rect> expected;  // left, top, width, height per child
    };
    // Padding takes 10 + 20 and the two gaps 20, so at width 500 there are 450 units for three
    // children, 150 each when expanded. Centred, the children and gaps take 320 of the 470 inside
    // the padding, so the first starts at 10 + 150 / 2 = 85. At width 250 there are 200 left,
    // between the minimum total of 150 and the preferred 300, so each gets 50 + 50 / 3 = 66.67.
    const Case cases[] = {
        {"controlled and expanded",
         500,
         true,
         true,
         true,
         true,
         false,
         TextAnchor::UpperLeft,
         {{10, 5, 150, 90}, {170, 5, 150, 90}, {330, 5, 150, 90}}},
        {"preferred sizes, centred",
         500,
         true,
         false,
         true,
         false,
         false,
         TextAnchor::MiddleCenter,
         {{85, 30, 100, 40}, {195, 30, 100, 40}, {305, 30, 100, 40}}},
        {"reversed",
         500,
         true,
         true,
         true,
         true,
         true,
         TextAnchor::UpperLeft,
         {{330, 5, 150, 90}, {170, 5, 150, 90}, {10, 5, 150, 90}}},
        {"own sizes",
         500,
         false,
         false,
         false,
         false,
         false,
         TextAnchor::UpperLeft,
         {{10, 5, 60, 30}, {80, 5, 60, 30}, {150, 5, 60, 30}}},
        {"too narrow: between minimum and preferred",
         250,
         true,
         false,
         true,
         false,
         false,
         TextAnchor::UpperLeft,
         {{10, 5, 200.0f / 3, 40},
          {10 + 200.0f / 3 + 10, 5, 200.0f / 3, 40},
          {10 + 400.0f / 3 + 20, 5, 200.0f / 3, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* group = MakeGroup({c.groupWidth, 100});
        auto* layout = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
        // The order is left, right, top, bottom. Left and right differ so that mixing them up
        // would move the children.
        layout->SetPadding({10, 20, 5, 5});
        layout->SetSpacing(10);
        layout->SetChildControlWidth(c.controlWidth);
        layout->SetChildForceExpandWidth(c.expandWidth);
        layout->SetChildControlHeight(c.controlHeight);
        layout->SetChildForceExpandHeight(c.expandHeight);
        layout->SetReverseArrangement(c.reverse);
        layout->SetChildAlignment(c.alignment);
        std::vector<RectTransform*> children;
        for (int i = 0; i < 3; ++i) {
            children.push_back(AddChild(group, "C" + std::to_string(i)));
            Prefer(children.back(), 50, 100, 40);
        }
        // Lays the group out now, since no frame runs in this test.
        LayoutRebuilder::ForceRebuildLayoutImmediate(group);
        for (size_t i = 0; i < children.size(); ++i) {
            ExpectNear(Placed(group, children[i]), c.expected[i], "child " + std::to_string(i), 1e-2f);
        }
        // Removes the group with its children before the next case builds another under the same
        // name.
        DestroyImmediate(group->gameObject());
    }
}

TEST_F(LayoutTest, VerticalGroupFollowsItsChildrenEachFrame) {
    RectTransform* group = MakeGroup({200, 400});
    auto* layout = group->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->SetPadding({0, 0, 10, 0});
    layout->SetSpacing(5);
    // Without expansion the rows keep their preferred height of 40 and do not share out the free
    // space in the 400 high group.
    layout->SetChildForceExpandHeight(false);
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(AddChild(group, "Row" + std::to_string(i)));
        Prefer(rows.back(), 0, 100, 40);
    }
    Frames(1);
    // Two rows of 40 with a gap of 5 after each, below the top padding of 10: 10 + 2 * 45 = 100.
    // The width is the group's 200, not the preferred 100.
    ExpectNear(Placed(group, rows[2]), {0, 100, 200, 40}, "third row below two others");

    rows[0]->gameObject()->SetActive(false);
    Frames(1);
    // One row less above it: 10 + 45 = 55. The hidden row's gap goes with it.
    ExpectNear(Placed(group, rows[2]), {0, 55, 200, 40}, "a hidden row leaves the layout");

    rows[1]->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Frames(1);
    ExpectNear(Placed(group, rows[2]), {0, 10, 200, 40}, "an ignoring row too");

    // A row placed by hand stays until something in the layout changes.
    rows[2]->SetAnchoredPosition(rows[2]->anchoredPosition() + Vector2{7, 0});
    Frames(2);
    EXPECT_NEAR(Placed(group, rows[2]).x, 7, 1e-3f) << "no change, no layout";
    // A new group size is a layout change, so the next frame widens the row to 300 and also drops
    // the 7 units it was moved by hand.
    group->SetSizeDelta({300, 400});
    Frames(1);
    ExpectNear(Placed(group, rows[2]), {0, 10, 300, 40}, "the group's own size changed");
}

TEST_F(LayoutTest, GridFillsCellsFromItsCorner) {
    struct Case {
        const char* name;
        GridLayoutGroup::Constraint constraint;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        std::vector<Vector2> expected;  // left, top of five cells
    };
    // Cells step by 110 across and 60 down. The flexible grid fits three columns, as 3 * 100 + 2 *
    // 10 = 320 is within 330. The last case starts from the lower right of the block of cells, not
    // of the group: five cells in two rows need three columns, so the first cell is at 2 * 110 =
    // 220 and not at 230.
    const Case cases[] = {
        {"two columns",
         GridLayoutGroup::Constraint::FixedColumnCount,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         {{0, 0}, {110, 0}, {0, 60}, {110, 60}, {0, 120}}},
        {"as many columns as fit",
         GridLayoutGroup::Constraint::Flexible,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
        {"two rows, down first, from the lower right",
         GridLayoutGroup::Constraint::FixedRowCount,
         GridLayoutGroup::Corner::LowerRight,
         GridLayoutGroup::Axis::Vertical,
         {{220, 60}, {220, 0}, {110, 60}, {110, 0}, {0, 60}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* group = MakeGroup({330, 300});
        auto* grid = group->gameObject()->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({100, 50});
        grid->SetSpacing({10, 10});
        grid->SetConstraint(c.constraint);
        // Set in all cases, but the flexible one does not use it: it gets three columns, not two.
        grid->SetConstraintCount(2);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        std::vector<RectTransform*> cells;
        // The cells' own 7 x 7 must be replaced by the cell size.
        for (int i = 0; i < 5; ++i) cells.push_back(AddChild(group, "Cell" + std::to_string(i), {7, 7}));
        LayoutRebuilder::ForceRebuildLayoutImmediate(group);
        for (size_t i = 0; i < cells.size(); ++i) {
            const Rect r = Placed(group, cells[i]);
            ExpectNear(r.position(), c.expected[i], "cell " + std::to_string(i), 1e-2f);
            ExpectNear(r.size(), {100, 50}, "cell size", 1e-2f);
        }
        DestroyImmediate(group->gameObject());
    }
}

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredSize) {
    RectTransform* bar = MakeGroup({10, 10});
    auto* layout = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetPadding({10, 20, 5, 5});
    layout->SetSpacing(10);
    layout->SetChildForceExpandWidth(false);
    auto* fitter = bar->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The axes use different modes. The minimum height is just the padding, 5 + 5 = 10, although
    // the children prefer 40.
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::MinSize);
    for (int i = 0; i < 3; ++i) Prefer(AddChild(bar, "Item" + std::to_string(i)), 50, 100, 40);
    Frames(1);
    ExpectNear(bar->rect().size(), {350, 10}, "padding + 3 x 100 + 2 x 10 wide; minimum height");
    Prefer(AddChild(bar, "Item3"), 50, 100, 40);
    Frames(1);
    // The fourth child adds its preferred 100 and one more gap of 10 to the 350.
    EXPECT_NEAR(bar->rect().width, 460, 1e-3f) << "a new child widens it next frame";

    const std::filesystem::path path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The checks above need no font and have already run by now; the skip drops just the text
    // part.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "DejaVuSans.ttf not installed";
    auto font = Font::LoadFromFile(path);
    RectTransform* label = MakeRect("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetFont(font.get());
    text->SetFontSize(30);
    auto* labelFitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    labelFitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    labelFitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    text->SetText("Level 12");
    Frames(1);
    ExpectNear(label->rect().size(), {font->MeasureString("Level 12", 30), font->GetLineHeight(30)}, "fits its text");
    // The text is the one thing changed here, so it has to trigger the new layout by itself.
    text->SetText("Level 123");
    Frames(1);
    EXPECT_NEAR(label->rect().width, font->MeasureString("Level 123", 30), 1e-3f) << "follows a new text";
}

}  // namespace
}  // namespace engine::testing
