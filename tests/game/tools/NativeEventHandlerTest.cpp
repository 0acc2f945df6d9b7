/*
 * Drives a scripted phone and checks what the native event handler makes of its gravity,
 * acceleration and key messages. The fixture listens on the event bus and stores each payload in a
 * vector, so a test sets the sensors, runs frames and compares the vectors. The conversion tests
 * skip the bus and ask the handler directly. Scripted sensor values stay in force until the next
 * edit, and a key message needs a frame before it reaches the bus.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/input/Input.h"
#include "game/tools/EventManager.h"
#include "game/tools/NativeEventHandler.h"
#include "game/tools/VolumeKeyListener.h"
#include "tests/support/PhoneTest.h"

namespace native_event_handler_test {

using device::Phone;
using engine::Vector3;
using Tallmoor::Event;
using Tallmoor::EventCallback;
using Tallmoor::EventManager;
using Tallmoor::NativeEventHandler;
using Tallmoor::NativeKeyDownEvent;
using Tallmoor::NativeOrientationChangedEvent;
using Tallmoor::NativeSensorChangedEvent;

// Keeps one vector per event type, so the order within a type is checked but not the order between
// speed and rotation events.
class NativeEventHandlerTest : public testing_support::PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        auto* bus = EventManager::Inst();
        // The listeners are added before a test creates the handler, so its first poll is recorded
        // too. The static_cast in each is valid because a listener is registered for exactly the
        // event type it casts to.
        bus->AddListener<NativeSensorChangedEvent>(
            EventCallback([this](Event& e) { speeds.push_back(static_cast<NativeSensorChangedEvent&>(e).Speed); }));
        bus->AddListener<NativeOrientationChangedEvent>(EventCallback(
            [this](Event& e) { rotations.push_back(static_cast<NativeOrientationChangedEvent&>(e).Rotation); }));
        bus->AddListener<NativeKeyDownEvent>(
            EventCallback([this](Event& e) { keys.push_back(static_cast<NativeKeyDownEvent&>(e).keyName); }));
    }
    static void Sensors(Vector3 gravity, Vector3 userAcceleration) {
        Phone::Edit([=](device::PhoneScript& s) {
            s.gravity = gravity;
            s.userAcceleration = userAcceleration;
        });
    }

    std::vector<std::int32_t> speeds;
    std::vector<std::int32_t> rotations;
    std::vector<std::string> keys;
};

TEST_F(NativeEventHandlerTest, OrientationFromGravity) {
    struct Case {
        Vector3 gravity;
        std::int32_t rotation;
    };
    // The angle runs from straight down towards positive x, so equal parts of x and -y give 45.
    // The result is -1 when too little of gravity lies in the x-y plane, whichever way z points:
    // x*x + y*y is 0.005 in the sixth case and 0.02 in the last, which still gets an angle.
    const Case cases[] = {
        {{0, -1, 0}, 0},
        {{1, 0, 0}, 90},
        {{0, 1, 0}, 180},
        {{-1, 0, 0}, 270},
        {{0.7071f, -0.7071f, 0}, 45},
        {{0.05f, -0.05f, -0.996f}, -1},
        {{0, 0, 1}, -1},
        {{0.1f, -0.1f, 0.995f}, 45},  // exactly at the threshold still counts as upright
    };
    auto* handler = NativeEventHandler::Inst();
    for (const Case& c : cases) {
        Sensors(c.gravity, {});
        EXPECT_EQ(handler->GetOrientation(), c.rotation)
            << "gravity (" << c.gravity.x << ", " << c.gravity.y << ", " << c.gravity.z << ")";
    }
}

TEST_F(NativeEventHandlerTest, SpeedRoundsHalvesToEven) {
    struct Case {
        Vector3 acceleration;
        std::int32_t speed;
    };
    // The speed is the length of the acceleration times 30, rounded: (0, -0.3, 0.4) has length 0.5
    // and gives 15. 0.25 and 0.75 are exact in binary, so their products are true halves; 7.5 goes
    // up to 8 and 22.5 down to 22, the even neighbour each time.
    const Case cases[] = {
        {{0.25f, 0, 0}, 8},   // 7.5
        {{0, 0.75f, 0}, 22},  // 22.5
        {{0, 0, 0}, 0},
        {{0, -0.3f, 0.4f}, 15},
    };
    auto* handler = NativeEventHandler::Inst();
    for (const Case& c : cases) {
        Sensors({0, -1, 0}, c.acceleration);
        EXPECT_EQ(handler->GetSpeed(), c.speed)
            << "acceleration (" << c.acceleration.x << ", " << c.acceleration.y << ", " << c.acceleration.z << ")";
    }
}

TEST_F(NativeEventHandlerTest, PollsEveryIntervalOfGameTimeWithSpeedThenOrientation) {
    Sensors({1, 0, 0}, {0.25f, 0, 0});
    auto* handler = NativeEventHandler::Inst();
    EXPECT_TRUE(handler->HasGyro());
    EXPECT_TRUE(engine::Input::gyro().enabled());
    EXPECT_FLOAT_EQ(engine::Input::gyro().updateInterval(), 0.125f);

    // Two frames of 0.0625 s add up to exactly 0.125 s, with no rounding in binary. The first is
    // short of the interval and the second reaches it, which is enough for a poll.
    Frames(1, 0.0625f);
    EXPECT_TRUE(speeds.empty());
    Frames(1, 0.0625f);
    EXPECT_EQ(speeds, std::vector<std::int32_t>{8});
    EXPECT_EQ(rotations, std::vector<std::int32_t>{90});

    Sensors({0, 1, 0}, {});
    // Two more frames bring exactly one more event of each type, so the time counted starts again
    // after a poll. A speed of 0 is still sent.
    Frames(2, 0.0625f);
    EXPECT_EQ(speeds, (std::vector<std::int32_t>{8, 0}));
    EXPECT_EQ(rotations, (std::vector<std::int32_t>{90, 180}));
}

TEST_F(NativeEventHandlerTest, WithoutAGyroscopeNothingIsPolled) {
    // The script is edited before the handler is created, so the handler finds no gyroscope from
    // the start.
    Phone::Edit([](device::PhoneScript& s) { s.gyroscopeSupported = false; });
    auto* handler = NativeEventHandler::Inst();
    EXPECT_FALSE(handler->HasGyro());
    EXPECT_FALSE(engine::Input::gyro().enabled());
    // 40 frames of 0.125 s would be 40 polls with a gyroscope present.
    Frames(40, 0.125f);
    EXPECT_TRUE(speeds.empty());
    EXPECT_TRUE(rotations.empty());
}

TEST_F(NativeEventHandlerTest, NativeKeyMessageReachesBusListeners) {
    NativeEventHandler::Inst();
    Tallmoor::VolumeKeyListener::Inst();  // shares the object; must not take the message
    Phone::SendKeyDown("KEYCODE_BACK");
    Phone::SendKeyDown("KEYCODE_MENU");
    // The messages wait for the next frame, then arrive in the order they were sent.
    EXPECT_TRUE(keys.empty());
    Frames(1);
    EXPECT_EQ(keys, (std::vector<std::string>{"KEYCODE_BACK", "KEYCODE_MENU"}));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

TEST_F(NativeEventHandlerTest, KeyOperationIsRegisteredForAuthoredCalls) {
    // Authored calls look the type, method and field up by these strings, so renaming one of them
    // in the code breaks such calls without a compile error.
    const auto& type = engine::TypeOf<NativeEventHandler>();
    EXPECT_EQ(type.Name(), "Tallmoor.NativeEventHandler");
    EXPECT_NE(type.FindMethod("OnKeyDown", engine::ArgKind::String), nullptr);
    EXPECT_NE(type.FindField("updateInterval"), nullptr);
}

}  // namespace native_event_handler_test
