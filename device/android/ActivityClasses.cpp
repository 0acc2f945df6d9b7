/*
 * Builds the activity object and the objects reached from it, then registers the activity's class
 * with the bridge. The game starts at the static field currentActivity and goes on through
 * getPackageManager or getSystemService. Most handlers read Phone::Script() when called, so an
 * edited script shows at the next call without a new install.
 */
#include "device/android/ActivityClasses.h"

#include <memory>

#include "device/Phone.h"
#include "device/SimulatedClass.h"
#include "device/SimulatedObject.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaException.h"
#include "engine/android/JavaNames.h"

namespace device {

using engine::android::JavaBridge;
using engine::android::JavaException;
using engine::android::JavaNames;
using engine::android::JavaType;
using engine::android::JavaValue;

namespace {

std::shared_ptr<SimulatedObject> MakePackageManager() {
    auto manager = std::make_shared<SimulatedObject>(JavaNames::PACKAGE_MANAGER);
    // The second argument, the flags, must be an Int for the overload to match but does not change
    // the answer.
    manager->Method("getPackageInfo", {JavaType::String, JavaType::Int}, [](const JavaArgs& args) {
        const PhoneScript script = Phone::Script();
        // Only the game itself is installed.
        if (args[0].AsString() != script.packageName) {
            throw JavaException("android.content.pm.PackageManager$NameNotFoundException", args[0].AsString());
        }
        // A snapshot, as Java's PackageInfo is.
        auto info = std::make_shared<SimulatedObject>(JavaNames::PACKAGE_INFO);
        // The getters capture values, not the phone: an info fetched at versionCode 10 still
        // answers 10 after an edit to 11, and a new getPackageInfo call answers 11.
        info->Field("packageName", [name = script.packageName] { return JavaValue(name); })
            .Field("versionCode", [code = script.versionCode] { return JavaValue(code); })
            .Field("versionName", [name = script.versionName] { return JavaValue(name); });
        return JavaValue(info);
    });
    // The label ignores which application info is passed, null included.
    manager->Method("getApplicationLabel", {JavaType::Object},
                    [](const JavaArgs&) { return JavaValue(Phone::Script().productName); });
    return manager;
}

// Only the music stream (3) is scripted; every stream answers its values.
std::shared_ptr<SimulatedObject> MakeAudioManager() {
    auto audio = std::make_shared<SimulatedObject>(JavaNames::AUDIO_MANAGER);
    audio->Method("getStreamVolume", {JavaType::Int},
                  [](const JavaArgs&) { return JavaValue(Phone::Script().musicVolume); });
    audio->Method("getStreamMaxVolume", {JavaType::Int},
                  [](const JavaArgs&) { return JavaValue(Phone::Script().musicMaxVolume); });
    return audio;
}

}  // namespace

void InstallActivityClasses() {
    // These objects are made once per install and captured by the handlers, so repeated calls hand
    // out the same instance.
    auto manager = MakePackageManager();
    // It has no members of its own and serves only as the argument for getApplicationLabel.
    auto applicationInfo = std::make_shared<SimulatedObject>(JavaNames::APPLICATION_INFO);
    auto audio = MakeAudioManager();

    auto activity = std::make_shared<SimulatedObject>(JavaNames::GAME_ACTIVITY);
    activity->Method("getPackageManager", {}, [manager](const JavaArgs&) { return JavaValue(manager); })
        .Method("getApplicationInfo", {}, [applicationInfo](const JavaArgs&) { return JavaValue(applicationInfo); })
        .Method("getPackageName", {}, [](const JavaArgs&) { return JavaValue(Phone::Script().packageName); })
        .Method("getSystemService", {JavaType::String}, [audio](const JavaArgs& args) {
            // Services the phone does not model answer null, as Android does for unknown names.
            if (args[0].AsString() == "audio" && Phone::Script().audioService) return JavaValue(audio);
            // An empty JavaValue is Java's null; "audio" gets it too when the script turns the
            // service off.
            return JavaValue();
        });

    // The class and its instance carry the same name; statics live here, instance methods on the
    // activity above.
    auto activityClass = std::make_shared<SimulatedClass>(JavaNames::GAME_ACTIVITY);
    // openURL opens nothing, but the call is still logged, so a test can find it with CallsTo.
    activityClass->Field("currentActivity", [activity] { return JavaValue(activity); })
        .Method("openURL", {JavaType::String}, [](const JavaArgs&) { return JavaValue(); });
    JavaBridge::RegisterClass(activityClass->ClassName(), activityClass);
}

}  // namespace device
