/*
 * Feeds JSON text straight to the clip parser and checks the result, without playing anything.
 * Good input is checked for its settings, its three kinds of curve and its event order; input that
 * leaves settings out is checked for defaults. Bad input must give a null clip and a single
 * warning that names both the source file and the place in the JSON. The world fixture is needed
 * for its log.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "tests/support/WorldTest.h"

namespace animation_test {
namespace {

using engine::AnimationClip;
using engine::LogType;
using engine::WrapMode;

class AnimationClipTest : public testing_support::WorldTest {};

TEST_F(AnimationClipTest, ParsesCurvesEventsAndSettings) {
    auto clip = AnimationClip::Parse(R"({
        "name": "pop", "frameRate": 30, "wrapMode": "PingPong",
        "curves": [
          {"path": "A/B", "type": "engine.Transform", "property": "localScale.x",
           "keys": [[0, 0], [1, 10]]},
          {"type": "Probe", "property": "value", "interpolation": "constant",
           "keys": [[0, 1], [0.5, 2], [1, 3]]},
          {"type": "Probe", "property": "count", "keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}
        ],
        "events": [
          {"time": 0.75, "functionName": "Late", "int": 3},
          {"time": 0.25, "functionName": "Early", "string": "x"},
          {"time": 0.5, "functionName": "Mid", "float": 1.5},
          {"time": 1, "functionName": "Obj", "object": "Assets/a.png"}
        ]})",
                                     "Assets/Anim/pop.anim");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), "pop");
    // The JSON gives no length; the last key and the last event both stand at 1.
    EXPECT_FLOAT_EQ(clip->length(), 1.0f) << "length defaults to the latest key or event";
    EXPECT_FLOAT_EQ(clip->frameRate(), 30.0f);
    EXPECT_EQ(clip->wrapMode(), WrapMode::PingPong);
    ASSERT_EQ(clip->curves().size(), 3u);
    EXPECT_EQ(clip->curves()[0].path, "A/B");
    EXPECT_EQ(clip->curves()[1].path, "") << "path defaults to the animated object itself";

    const auto& linear = clip->curves()[0].curve;
    // A quarter of the way from 0 to 10 gives 2.5.
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 2.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0.0f) << "before the first key holds the first value";
    EXPECT_FLOAT_EQ(linear.Evaluate(2), 10.0f) << "after the last key holds the last value";
    const auto& stepped = clip->curves()[1].curve;
    // A constant curve holds the earlier key's value, here 1, right up to the next key and takes
    // the new value exactly at that key's time.
    EXPECT_FLOAT_EQ(stepped.Evaluate(0.49f), 1.0f);
    EXPECT_FLOAT_EQ(stepped.Evaluate(0.5f), 2.0f);
    const auto& hermite = clip->curves()[2].curve;
    // Keys with four numbers carry tangents after the time and value. With both tangents 0 the
    // curve is 3t² - 2t³. At 0.5 that equals the straight line, so the check at 0.25 is the one
    // that tells them apart: 0.1875 - 0.03125 = 0.15625, against 0.25 for a line.
    EXPECT_FLOAT_EQ(hermite.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(hermite.Evaluate(0.25f), 0.15625f) << "flat tangents give a smooth step";

    // The JSON lists the events at 0.75, 0.25, 0.5 and 1, so this order can only come from sorting
    // by time. The indexes used below refer to the sorted list.
    std::vector<std::string> order;
    for (const auto& e : clip->events()) order.push_back(e.functionName);
    EXPECT_EQ(order, (std::vector<std::string>{"Early", "Mid", "Late", "Obj"})) << "events are kept in time order";
    EXPECT_EQ(clip->events()[0].argument.kind, engine::ArgKind::String);
    EXPECT_EQ(clip->events()[1].argument.floatValue, 1.5f);
    EXPECT_EQ(clip->events()[2].argument.intValue, 3);
    EXPECT_EQ(clip->events()[3].objectPath, "Assets/a.png");
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
}

TEST_F(AnimationClipTest, NameAndWrapModeDefaults) {
    auto clip = AnimationClip::Parse(R"({"length": 2, "curves": []})", "Assets/UI/uiform_fade_in.anim");
    ASSERT_NE(clip, nullptr);
    // With no name in the JSON, the clip takes the file name without folder or extension. An
    // explicit length is kept even though there are no curves.
    EXPECT_EQ(clip->GetName(), "uiform_fade_in");
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    EXPECT_EQ(clip->wrapMode(), WrapMode::Default);
}

TEST_F(AnimationClipTest, MalformedClipIsOneWarningWithThePath) {
    // `path` is a piece of text the warning must contain: usually the JSON location, where `$` is
    // the root, sometimes with the start of the reason.
    struct Case {
        const char* json;
        const char* path;
    };
    // Each entry breaks one rule, so the reported location is unambiguous. Some are less obvious:
    // a key of three numbers is neither the plain pair nor the four-number form with tangents, and
    // 1e300 is valid JSON but far beyond the range of a float.
    const Case cases[] = {
        {R"({"curves": [)", "not valid JSON"},
        {R"([1, 2])", "$: expected an object"},
        {R"({"curves": {}})", "$.curves:"},
        {R"({"curves": [{"property": "value", "keys": [[0, 1]]}]})", "$.curves[0]: missing \"type\""},
        {R"({"curves": [{"type": "T", "property": "p", "keys": []}]})", "$.curves[0].keys:"},
        {R"({"curves": [{"type": "T", "property": "p", "keys": [[0, 1, 2]]}]})", "$.curves[0].keys[0]:"},
        {R"({"curves": [{"type": "T", "property": "p", "keys": [[0, "a"]]}]})", "$.curves[0].keys[0][1]:"},
        {R"({"curves": [{"type": "T", "property": "p", "keys": [[1, 0], [0.5, 1]]}]})",
         "$.curves[0].keys[1]: key times out of order"},
        {R"({"curves": [{"type": "T", "property": "p", "interpolation": "cubic", "keys": [[0, 1]]}]})",
         "$.curves[0].interpolation"},
        {R"({"wrapMode": "Bounce"})", "$.wrapMode: unknown wrap mode"},
        {R"({"length": -1})", "$.length"},
        {R"({"frameRate": 0})", "$.frameRate"},
        {R"({"frameRate": 1e300})", "$.frameRate: expected a number"},
        {R"({"events": [{"time": 0.1}]})", "$.events[0]: missing \"functionName\""},
        {R"({"events": [{"time": 0.1, "functionName": "F", "int": 1, "float": 2}]})",
         "$.events[0]: an event takes one argument"},
        {R"({"length": 1, "events": [{"time": 1.5, "functionName": "F"}]})", "$.events[0].time: event after the end"},
        {R"({"events": [{"time": -1, "functionName": "F"}]})", "$.events[0].time"},
    };
    for (const auto& c : cases) {
        // Without this, warnings from earlier cases would add to the count, which must be exactly
        // one per case.
        log.Clear();
        EXPECT_EQ(AnimationClip::Parse(c.json, "Assets/bad.anim"), nullptr) << c.json;
        const auto warnings = log.Messages(LogType::Warning);
        // This must be an assertion that ends the test, since the lines below read `warnings[0]`.
        ASSERT_EQ(warnings.size(), 1u) << c.json;
        EXPECT_NE(warnings[0].find("Assets/bad.anim"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.path), std::string::npos) << warnings[0];
    }
}

}  // namespace
}  // namespace animation_test
