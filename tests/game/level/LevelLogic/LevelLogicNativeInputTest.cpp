/*
 * Feeds scripted phone input, volume changes, key messages, tilt and shakes, to the native key,
 * rotation and speed components and checks what they answer and when. Input becomes an event on
 * EventManager, the component judges it, and its success or failure is raised on a later timer
 * tick, not during the dispatch. Listeners added by Note write each answer to the journal with the
 * game time, so the tests can tell a poll from its answer. Frame lengths of 0.25 and 0.125 s are
 * exact in binary, which lets those times be compared as text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "device/Phone.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicNativeKeyDown.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicNativeRotationCheck.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicNativeSpeedCheck.h"
#include "game/tools/DelayGame.h"
#include "game/tools/EventManager.h"
#include "game/tools/NativeEventHandler.h"
#include "game/tools/VolumeKeyListener.h"
#include "tests/support/PhoneTest.h"

namespace levellogic_test {
namespace {

using device::Phone;
using engine::Time;
using Lines = std::vector<std::string>;
using namespace Tallmoor;

// %g drops trailing zeros, so 10.5 prints as "10.5" and 10 as "10". It keeps six significant
// digits, enough for the times used here.
std::string At(float t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(t));
    return buffer;
}

class LevelLogicNativeInputTest : public testing_support::PhoneTest {
protected:
    // The phone is laid flat before NativeEventHandler exists, so its polls start from a reading
    // without a tilt angle and no test gets an answer it did not ask for.
    void SetUp() override {
        PhoneTest::SetUp();
        DelayGame::Inst();
        Flat();
        NativeEventHandler::Inst();
    }
    // A component on a fresh object, its events writing "<name>@<game time>".
    template <class C>
    C* Make() {
        // Adding the component to an active object enables it straight away, before a test can set
        // its fields. Tests therefore change key or range after Make, and use a template where the
        // fields must be there from the start.
        auto* c = engine::GameObject::Create(engine::TypeOf<C>().ShortName())->template AddComponent<C>();
        Note(c, "success", c->successEvent);
        // The failure listener is added only for a type that has a failureEvent; the requires test
        // lets one Make serve both kinds.
        if constexpr (requires { c->failureEvent; }) Note(c, "failure", c->failureEvent);
        return c;
    }
    template <class C>
    void Note(C*, const std::string& name, engine::InspectorEvent<>& event) {
        // The name is copied into the listener because the argument is gone when the event fires.
        // The time is read at that moment, so it is the time of the answer and not of the set-up.
        event.AddListener([this, name] { journal.push_back(name + "@" + At(Time::time())); });
    }
    // The phone upright and turned by `degrees` (as the gyroscope poll reports it), or flat.
    static void Tilt(float degrees) {
        // Gravity turns in the plane of the screen: 0 degrees gives (0, -1, 0) and 90 gives (1, 0,
        // 0).
        const float r = degrees * 3.14159265f / 180.0f;
        Phone::Edit([=](device::PhoneScript& s) { s.gravity = {std::sin(r), -std::cos(r), 0}; });
    }
    static void Flat() {
        // With gravity along z alone, x and y are zero and give no direction to measure an angle
        // from.
        Phone::Edit([](device::PhoneScript& s) { s.gravity = {0, 0, 1}; });
    }
    // Returns the lines and leaves the journal empty, so each check covers only what came since
    // the last one.
    Lines Take() { return std::exchange(journal, {}); }

    Lines journal;
};

TEST_F(LevelLogicNativeInputTest, AKeyAnswersOnTheTimersTickAfterTheDispatchAndOnlyToItsOwnName) {
    auto* key = Make<LevelLogicNativeKeyDown>();
    key->key = LevelLogicNativeKeyDown::Type::VOLUME_UP;
    // Listens after the component: the answer must not have come yet when it hears the key.
    EventManager::Inst()->AddListener<NativeKeyDownEvent>(
        [this](Event& e) { journal.push_back("heard " + static_cast<NativeKeyDownEvent&>(e).keyName); });

    // The volume poll (a routine, after the frame's timer tick) answers in the next frame.
    VolumeKeyListener::Inst();
    Phone::Edit([](device::PhoneScript& s) { s.musicVolume += 1; });
    // Four frames of 0.25 s reach the poll at 1 s. The key is heard there, but that frame's timer
    // tick has passed, so the answer comes at 1.25.
    Frames(4, 0.25f);
    EXPECT_EQ(Take(), Lines({"heard VOLUME_UP"}));
    Frames(1, 0.25f);
    EXPECT_EQ(Take(), Lines({"success@1.25"}));

    // Native key messages land before the tick, so they answer later in their own frame.
    for (const char* name : {"VOLUME_DOWN", "KEYCODE_BACK", "volume_up", "2", "VOLUME_UP", "VOLUME_UP"})
        Phone::SendKeyDown(name);
    Frames(1, 0.25f);
    EXPECT_EQ(Take(), Lines({"heard VOLUME_DOWN", "heard KEYCODE_BACK", "heard volume_up", "heard 2", "heard VOLUME_UP",
                             "heard VOLUME_UP", "success@1.5", "success@1.5"}))
        << "other names are ignored and disturb no listener; every match raises";
}

// Each case puts a component in a state in which it must stay silent, then sends it the key it
// waits for. The exception count shows that the delayed answer does not touch a destroyed object.
TEST_F(LevelLogicNativeInputTest, OnlyALiveComponentHearsAndADestroyedOneIsNotRaised) {
    struct Case {
        const char* name;
        void (*before)(LevelLogicNativeKeyDown*);
    };
    const Case cases[] = {
        {"disabled", [](LevelLogicNativeKeyDown* k) { k->SetEnabled(false); }},
        {"on an inactive object", [](LevelLogicNativeKeyDown* k) { k->gameObject()->SetActive(false); }},
        {"destroyed when its key is reported",
         [](LevelLogicNativeKeyDown* k) {
             const engine::Ref<engine::GameObject> go(k->gameObject());
             // This listener runs after the component's own, so the key has been accepted and its
             // answer is pending when the object is destroyed. The Ref is captured by value and
             // outlives the setup function.
             EventManager::Inst()->AddListener<NativeKeyDownEvent>([go](Event&) { engine::Destroy(go.Get()); });
         }},
    };
    VolumeKeyListener::Inst();
    for (const Case& c : cases) {
        auto* key = Make<LevelLogicNativeKeyDown>();
        key->key = LevelLogicNativeKeyDown::Type::VOLUME_DOWN;
        c.before(key);
        Phone::Edit([](device::PhoneScript& s) { s.musicVolume -= 1; });
        Frames(6, 0.25f);  // one poll, and the frames after it
        EXPECT_TRUE(Take().empty()) << c.name;
        EXPECT_EQ(log.Count(engine::LogType::Exception), 0u) << c.name;
    }
    // Enabled again, it hears again.
    auto* key = Make<LevelLogicNativeKeyDown>();
    // The key is left at its default, which answers to the name EMPTY. Exactly one line shows that
    // enabling again registers the component once and not twice.
    key->SetEnabled(false);
    key->SetEnabled(true);
    Phone::SendKeyDown("EMPTY");
    Frames(1);
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(LevelLogicNativeInputTest, RotationArcsWrapThroughZeroAndSkipFlatReadings) {
    auto* check = Make<LevelLogicNativeRotationCheck>();
    EXPECT_EQ(check->range, (std::array<std::int32_t, 2>{0, 0})) << "made before its fields were set";
    // Removed at once, so that just the component from the template takes part in the readings.
    engine::DestroyImmediate(check->gameObject());

    const auto t = engine::Template::Parse(R"({"root": {"name": "Tilt", "components": [
        {"type": "Tallmoor.LevelLogicNativeRotationCheck", "fields": {"range": [-20, 20], "time": 10}}]}})",
                                           "Assets/tilt.prefab");
    ASSERT_TRUE(t.has_value());
    // In a template the fields are set before the component starts, so it can convert them: -20
    // becomes 340, and the arc from 340 up to 20 measures 20 - 340 + 360 = 40 degrees. Note is
    // called by hand here because Make is not used.
    check = t->Instantiate()->GetComponent<LevelLogicNativeRotationCheck>();
    Note(check, "success", check->successEvent);
    Note(check, "failure", check->failureEvent);
    EXPECT_EQ(check->range, (std::array<std::int32_t, 2>{340, 20}));
    EXPECT_EQ(check->rangeDifference(), 40.0f);

    struct Reading {
        float degrees;  // < 0: flat
        bool failure;
        bool timing;  // a stay is timed afterwards
    };
    // Both ends belong to the arc: 340 and 20 keep the timing, 339 and 21 end it with a failure.
    // The flat reading between 0 and 20 neither fails nor stops a running stay.
    const Reading readings[] = {
        {350, false, true}, {0, false, true},   {-1, false, true},  {20, false, true},
        {21, true, false},  {340, false, true}, {339, true, false},
    };
    for (const Reading& r : readings) {
        r.degrees < 0 ? Flat() : Tilt(r.degrees);
        Frames(1, 0.125f);  // the poll
        // A recordTime of -1 means that no stay is being timed. The whole table takes 1.75 s, far
        // below the required 10, so no success can mix in.
        EXPECT_EQ(std::fabs(check->recordTime() + 1) > 0.001f, r.timing) << r.degrees;
        // The frame that polls the new reading also answers the poll before it. That line belongs
        // to the previous row and is dropped.
        journal.clear();
        Frames(1, 0.125f);  // its answer, the next poll's still to come
        EXPECT_EQ(Take(), r.failure ? Lines({"failure@" + At(Time::time())}) : Lines()) << r.degrees;
    }
}

TEST_F(LevelLogicNativeInputTest, AStayOnTheArcSucceedsAfterItsTimeAndAfreshAfterLeaving) {
    Time::SetFixedDeltaTime(0.125f);  // one fixed step per poll, at the poll's own time
    auto* check = Make<LevelLogicNativeRotationCheck>();
    // 79 frames of 0.125 s end at 9.875, which puts the first upright reading at exactly 10.
    Frames(79, 0.125f);
    EXPECT_TRUE(Take().empty()) << "a flat phone answers nothing";
    Tilt(0);
    Frames(4, 0.125f);  // readings at 10, 10.125, 10.25, 10.375
    EXPECT_EQ(check->recordTime(), 10.0f);
    EXPECT_TRUE(Take().empty());
    Tilt(90);
    Frames(1, 0.125f);  // the reading at 10.5 is off the arc
    // The stay began at 10, and the reading at 10.375 is the first long enough. The answer to
    // 10.25 was still silent, so 0.25 s is too short.
    EXPECT_EQ(Take(), Lines({"success@10.5"})) << "the 10.375 reading answers one frame later";
    Tilt(0);
    Frames(4, 0.125f);
    // The failure answers the reading at 10.5. The next upright reading, in that same frame,
    // starts a new stay at 10.625; it is long enough at 11 and so answers at 11.125.
    EXPECT_EQ(Take(), Lines({"failure@10.625"}));
    Frames(2, 0.125f);
    EXPECT_EQ(Take(), Lines({"success@11.125", "success@11.25"})) << "timed from 10.625; success repeats";
}

// A bound of -1 leaves that side open: (35, -1) accepts 9999, (-1, 20) accepts 0, and (-1, -1)
// accepts even -5. Limits that are set belong to the range.
TEST_F(LevelLogicNativeInputTest, SpeedReadingsAreJudgedEachAgainstTheInclusiveRange) {
    struct Case {
        std::array<std::int32_t, 2> range;
        std::int32_t speed;
        const char* answer;
    };
    const Case cases[] = {
        {{35, -1}, 35, "success"}, {{35, -1}, 34, "failure"}, {{35, -1}, 9999, "success"}, {{10, 20}, 21, "failure"},
        {{10, 20}, 20, "success"}, {{10, 20}, 10, "success"}, {{-1, 20}, 0, "success"},    {{-1, -1}, -5, "success"},
    };
    auto* check = Make<LevelLogicNativeSpeedCheck>();
    for (const Case& c : cases) {
        check->range = c.range;
        NativeSensorChangedEvent reading;
        reading.Speed = c.speed;
        // The event is sent directly, past the phone and its polls, so each case has one reading
        // and gets one answer after a single frame.
        EventManager::Inst()->Call(reading);
        Frames(1);
        const Lines answer = Take();
        ASSERT_EQ(answer.size(), 1u);
        // Cuts the line at the @, since only the verdict matters here and the time differs from
        // case to case.
        EXPECT_EQ(answer[0].substr(0, answer[0].find('@')), c.answer)
            << "speed " << c.speed << " in (" << c.range[0] << ", " << c.range[1] << ")";
    }
}

// Goes through the phone, with the range left at its default. An acceleration of 35/30 counts as a
// speed of 35 and passes, while 34/30 gives 34 and fails.
TEST_F(LevelLogicNativeInputTest, AShakeAtTheThresholdThroughThePhone) {
    Make<LevelLogicNativeSpeedCheck>();
    Phone::Edit([](device::PhoneScript& s) { s.userAcceleration = {35.0f / 30.0f, 0, 0}; });
    Frames(2, 0.125f);
    EXPECT_EQ(Take(), Lines({"success@0.25"}));
    Phone::Edit([](device::PhoneScript& s) { s.userAcceleration = {34.0f / 30.0f, 0, 0}; });
    Frames(2, 0.125f);
    // The answer at 0.375 is for the reading taken at 0.25, before the shake was weakened. The
    // weaker one is read at 0.375 and fails at 0.5.
    EXPECT_EQ(Take(), Lines({"success@0.375", "failure@0.5"}));
}

}  // namespace
}  // namespace levellogic_test
