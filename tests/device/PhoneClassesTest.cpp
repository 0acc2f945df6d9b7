/*
 * Drives the simulated Android phone through the engine's Java layer and checks that it answers
 * from its script, throws where Java would throw, and logs what it was asked. Tests reach a class
 * by its name or start from the current activity, and many change the script in mid-test to see
 * which objects follow it. Sensors, keys and the screen go the other way, from the phone into the
 * engine. The phone is global state: the fixture looks after it for most tests, while the screen
 * test at the end installs and clears it by itself.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "engine/android/Activity.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaClass.h"
#include "engine/android/JavaException.h"
#include "engine/android/JavaNames.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Screen.h"
#include "tests/support/PhoneTest.h"

namespace phone_classes_test {

using device::Phone;
using engine::android::JavaClass;
using engine::android::JavaException;
using engine::android::JavaNames;
using engine::android::JavaObject;

class PhoneClassesTest : public testing_support::PhoneTest {};

// Turns logged calls into text, so that class, method, arguments and order can be compared in one
// expectation.
std::vector<std::string> Texts(const std::vector<device::PhoneCall>& calls) {
    std::vector<std::string> out;
    for (const auto& call : calls) out.push_back(call.ToString());
    return out;
}

TEST_F(PhoneClassesTest, HelperClassLogsEveryCallWithItsArguments) {
    const JavaClass helper(JavaNames::NATIVE_HELPER);
    helper.CallStatic("dialog", "Title", "Body");
    helper.CallStatic("message", "Hi");
    helper.CallStatic("shareImage", "/data/share.png");
    helper.CallStatic("openAppStore", "com.tallmoor.game", "com.android.vending");
    helper.CallStatic("installApk", "/data/update.apk");
    JavaClass(JavaNames::NATIVE_LOGGER).CallStatic("setLevel", 4);

    // The log is one list over all classes in call order, which is why the logger's call stands
    // last. Comparing the full list also rules out extra calls.
    EXPECT_EQ(Texts(Phone::Calls()),
              (std::vector<std::string>{
                  R"(com.tallmoor.game.NativeHelper.dialog("Title", "Body"))",
                  R"(com.tallmoor.game.NativeHelper.message("Hi"))",
                  R"(com.tallmoor.game.NativeHelper.shareImage("/data/share.png"))",
                  R"(com.tallmoor.game.NativeHelper.openAppStore("com.tallmoor.game", "com.android.vending"))",
                  R"(com.tallmoor.game.NativeHelper.installApk("/data/update.apk"))",
                  R"(com.tallmoor.game.NativeLogger.setLevel(4))",
              }));
    EXPECT_TRUE(engine::android::JavaBridge::UnhandledCalls().empty());
}

TEST_F(PhoneClassesTest, UnknownMembersAndWrongSignaturesThrowAsJavaWouldButAreLogged) {
    const JavaClass helper(JavaNames::NATIVE_HELPER);
    // Written out instead of using EXPECT_THROW because the Java class carried by the exception is
    // checked as well.
    try {
        helper.CallStatic("vibrate", 10);
        FAIL() << "an unknown method answered";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.JavaClassName(), "java.lang.NoSuchMethodError");
    }
    EXPECT_THROW(helper.CallStatic("dialog", "only a title"), JavaException) << "arity is checked";
    EXPECT_THROW(helper.CallStatic("message", 5), JavaException) << "types are checked";
    EXPECT_NO_THROW(helper.CallStatic("message", nullptr)) << "a null fits a String parameter";
    EXPECT_THROW(JavaClass(JavaNames::BUILD).GetStatic<std::string>("SERIAL"), JavaException);
    // The five are vibrate, dialog, the two message calls and the read of SERIAL. A refused call
    // is logged like an accepted one, and so is a field read.
    EXPECT_EQ(Phone::Calls().size(), 5u);
}

TEST_F(PhoneClassesTest, ActivityReachesPackageInfoAndAudioFromTheScript) {
    const JavaObject activity = engine::android::CurrentActivity();
    ASSERT_FALSE(activity.IsNull());
    EXPECT_EQ(activity.Call<std::string>("getPackageName"), "com.tallmoor.game");
    const auto manager = activity.Call<JavaObject>("getPackageManager");
    const auto info = manager.Call<JavaObject>("getPackageInfo", "com.tallmoor.game", 0);
    EXPECT_EQ(info.Get<int>("versionCode"), 10);
    EXPECT_EQ(info.Get<std::string>("versionName"), "1.0.0");
    EXPECT_THROW(manager.Call<JavaObject>("getPackageInfo", "com.other.app", 0), JavaException)
        << "only the game is installed";

    const auto audio = activity.Call<JavaObject>("getSystemService", "audio");
    EXPECT_EQ(audio.Call<int>("getStreamVolume", 3), 8);
    EXPECT_EQ(audio.Call<int>("getStreamMaxVolume", 3), 15);
    // An unknown service gives a null object, not an exception, so a caller has to test for null.
    EXPECT_TRUE(activity.Call<JavaObject>("getSystemService", "vibrator").IsNull());

    // Edits the script while info, manager and audio are still held, to tell apart what was copied
    // from what is read live.
    Phone::Edit([](device::PhoneScript& s) {
        s.versionCode = 42;
        s.musicMaxVolume = 0;
        s.audioService = false;
    });
    EXPECT_EQ(info.Get<int>("versionCode"), 10) << "a package info is a snapshot";
    EXPECT_EQ(manager.Call<JavaObject>("getPackageInfo", "com.tallmoor.game", 0).Get<int>("versionCode"), 42);
    // This audio object was fetched before the edit and still answers, now with 0 instead of 15:
    // it reads the script at each call. Turning the service off affects the next lookup, not an
    // object already held.
    EXPECT_EQ(audio.Call<int>("getStreamMaxVolume", 3), 0);
    EXPECT_TRUE(activity.Call<JavaObject>("getSystemService", "audio").IsNull());
}

TEST_F(PhoneClassesTest, ScriptedFailuresThrowAfterBeingLogged) {
    // An entry is the full class name, a dot and the method name. It fails that one method:
    // getStreamMaxVolume of the same object keeps working.
    Phone::Edit([](device::PhoneScript& s) { s.failingCalls = {"android.media.AudioManager.getStreamVolume"}; });
    const auto audio = engine::android::CurrentActivity().Call<JavaObject>("getSystemService", "audio");
    EXPECT_THROW(audio.Call<int>("getStreamVolume", 3), JavaException);
    EXPECT_EQ(audio.Call<int>("getStreamMaxVolume", 3), 15);
    // The call that threw is in the log, so it was recorded before the failure was raised.
    EXPECT_EQ(Phone::CallsTo(JavaNames::AUDIO_MANAGER, "getStreamVolume").size(), 1u);
}

TEST_F(PhoneClassesTest, SensorsReachTheEngineInputAndResetRestoresThem) {
    EXPECT_TRUE(engine::Input::gyroscopeSupported());
    EXPECT_EQ(engine::Input::gyro().gravity(), engine::Vector3(0, -1, 0));
    EXPECT_EQ(engine::Input::gyro().userAcceleration(), engine::Vector3());

    Phone::Edit([](device::PhoneScript& s) {
        s.gyroscopeSupported = false;
        s.gravity = {0, 0, -1};
        s.userAcceleration = {0.5f, 0, 0};
        s.model = "Tablet";
    });
    EXPECT_FALSE(engine::Input::gyroscopeSupported());
    EXPECT_EQ(engine::Input::gyro().gravity(), engine::Vector3(0, 0, -1));
    EXPECT_EQ(engine::Input::gyro().userAcceleration(), engine::Vector3(0.5f, 0, 0));
    // The acceleration is the sum of both vectors: (0, 0, -1) + (0.5, 0, 0) = (0.5, 0, -1).
    EXPECT_EQ(engine::Input::acceleration(), engine::Vector3(0.5f, 0, -1));

    // Goes back to the default script as a whole, the model included, and empties the call log.
    Phone::Reset();
    EXPECT_TRUE(engine::Input::gyroscopeSupported());
    EXPECT_EQ(engine::Input::gyro().gravity(), engine::Vector3(0, -1, 0));
    EXPECT_EQ(Phone::Script().model, "Pixel 7");
    EXPECT_TRUE(Phone::Calls().empty());
}

// Collects the keys it is sent, in order. The message finds its handler by name, so OnKeyDown has
// to be bound under exactly that name.
struct KeyReceiver : engine::MonoBehaviour {
    ENGINE_OBJECT(KeyReceiver, engine::MonoBehaviour)
public:
    std::vector<std::string> keys;
    void OnKeyDown(const std::string& key) { keys.push_back(key); }
    static void Bind(engine::TypeBuilder<KeyReceiver>& b) { b.Method("OnKeyDown", &KeyReceiver::OnKeyDown); }
};
ENGINE_REGISTER(KeyReceiver, "Tests.Phone.KeyReceiver")

TEST_F(PhoneClassesTest, KeyDownArrivesAsAMessageOnTheNextFrame) {
    // The message is addressed to an object by name, so the receiver has to sit on one called
    // KEY_MESSAGE_OBJECT.
    auto* receiver = engine::GameObject::Create(JavaNames::KEY_MESSAGE_OBJECT)->AddComponent<KeyReceiver>();
    Phone::SendKeyDown("BACK");
    EXPECT_TRUE(receiver->keys.empty()) << "messages wait for the frame";
    Frames(1);
    EXPECT_EQ(receiver->keys, std::vector<std::string>{"BACK"});
}

}  // namespace phone_classes_test

// Uses no fixture, so it has to install the phone itself and clear the bridge at the end;
// otherwise its phone would still be there for the tests after it.
TEST(PhoneScreen, ScriptSetsResolutionAndSafeArea) {
    device::PhoneScript script;
    script.screenWidth = 1080;
    script.screenHeight = 2400;
    script.safeArea = engine::Rect(0, 60, 1080, 2250);
    device::Phone::Install(script);
    EXPECT_EQ(engine::Screen::height(), 2400);
    EXPECT_EQ(engine::Screen::safeArea().y, 60);
    // Installing without a script replaces the earlier one completely; the safe area is then the
    // full height of the screen, with no inset left over.
    device::Phone::Install();
    EXPECT_EQ(engine::Screen::height(), 1920) << "the default phone is 1080 x 1920";
    EXPECT_EQ(engine::Screen::safeArea().height, 1920);
    engine::android::JavaBridge::Clear();
}
