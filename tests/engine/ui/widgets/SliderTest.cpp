/*
 * Checks a slider's value from three sides: set in code, shown by its fill and handle, and set by
 * the pointer. The slider shows its value by moving the anchors of the fill and the handle inside
 * areas that stretch over its full width, so an anchor can be compared with the normalized value
 * directly. Changes that raise an event are collected in a vector, which leaves out quiet and
 * repeated ones.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/widgets/Slider.h"
#include "tests/engine/ui/widgets/WidgetTest.h"

namespace engine::testing {
namespace {

// A slider 400 pixels wide at (100, 100), with a fill and a handle area over its width.
class SliderTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Image* bg = Box("Slider", {100, 100, 400, 40});
        slider = bg->gameObject()->AddComponent<Slider>();
        RectTransform* fillArea = MakeRect("Fill Area", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, bg->transform());
        fill = MakeRect("Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, fillArea);
        RectTransform* handleArea =
            MakeRect("Handle Area", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, bg->transform());
        // With both x anchors at the same point, the 20 pixel width is centred on the value.
        handle = MakeRect("Handle", {0, 0}, {0, 1}, {0, 0}, {20, 0}, {0.5f, 0.5f}, handleArea);
        handle->gameObject()->AddComponent<Image>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, ValuesAreClampedToTheBounds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float min, max;
        bool whole;
        float input, value, normalized;
    };
    // Whole numbers round a half to the even side, so 2.5 gives 2. Equal bounds leave no range to
    // divide by, and the normalized value is then 0. NaN is ignored, which keeps the 0.3 set
    // before.
    const Case cases[] = {
        {0, 1, false, 0.5f, 0.5f, 0.5f}, {0, 1, false, 2, 1, 1},         {0, 1, false, -1, 0, 0},
        {0, 10, true, 3.6f, 4, 0.4f},    {0, 10, true, 2.5f, 2, 0.2f},   {-5, 5, false, 0, 0, 0.5f},
        {5, 5, false, 7, 5, 0},          {0, 1, false, nan, 0.3f, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.input) + " in [" + std::to_string(c.min) + ", " + std::to_string(c.max) + "]");
        // Opens the bounds wide before each case, so the new minimum never passes the old maximum.
        // Going straight from [0, 1] to [5, 5] would set a minimum of 5 under a maximum of 1.
        slider->SetWholeNumbers(false);
        slider->SetMinValue(-100);
        slider->SetMaxValue(100);
        slider->SetValueWithoutNotify(0.3f);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        // Repeated after the bounds are in place, so the NaN case has a known value to keep.
        slider->SetValueWithoutNotify(0.3f);
        slider->SetValue(c.input);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
    }
}

TEST_F(SliderTest, ChangesAreTold) {
    slider->SetValue(0.25f);
    // The same value again is no change, so it adds nothing to the list.
    slider->SetValue(0.25f);
    slider->SetValueWithoutNotify(0.5f);
    // The quiet 0.5 lies above the new maximum; the forced move to 0.4 is reported like any other
    // change.
    slider->SetMaxValue(0.4f);  // pulls the value down with it
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.4f}));
    slider->SetMaxValue(1);
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f) << "the fill stretches to the value";
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.25f);
    EXPECT_FLOAT_EQ(handle->anchorMax().x, 0.25f);
    slider->SetDirection(Slider::Direction::RightToLeft);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.75f) << "reversed, the fill grows from the right";
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.75f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValue) {
    values.clear();
    // (400 - 100) / 400 = 0.75. The press itself sets the value, before any movement.
    Down(0, {400, 120});  // three quarters along
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    Move(0, {202, 120});  // no drag threshold for a slider
    EXPECT_NEAR(slider->value(), 0.255f, 1e-4f);
    // Left of the slider: (0 - 100) / 400 is below 0 and gets clamped.
    Move(0, {0, 120});
    EXPECT_FLOAT_EQ(slider->value(), 0);
    Up(0, {0, 120});
    EXPECT_EQ(values.size(), 3u);

    // Grabbing the handle off its centre keeps it under the finger.
    Down(0, {105, 120});  // the handle sits at 100, half of it 10 pixels wide
    EXPECT_FLOAT_EQ(slider->value(), 0);
    // The grab was 5 pixels right of the centre, and that offset is kept: (205 - 5 - 100) / 400 =
    // 0.25. Without it the value would be 0.2625.
    Move(0, {205, 120});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    Up(0, {205, 120});

    slider->SetInteractable(false);
    // An interactable slider would jump to (450 - 100) / 400 = 0.875.
    Tap(0, {450, 120});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f) << "not interactable";
}

}  // namespace
}  // namespace engine::testing
