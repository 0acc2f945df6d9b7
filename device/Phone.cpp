/*
 * Holds the one simulated phone: its script and its call log, both behind a single mutex. Install
 * replaces both, registers the simulated classes and pushes sensor and screen values into the
 * engine. Afterwards the classes read the script through Script() and report through Record and
 * Fails, while Edit swaps in a changed script and pushes again what the engine keeps for itself.
 */
#include "device/Phone.h"

#include <cstddef>
#include <mutex>
#include <utility>

#include "device/android/ActivityClasses.h"
#include "device/android/SystemClasses.h"
#include "device/app/AppClasses.h"
#include "device/assetpacks/AssetPackService.h"
#include "device/sdk/SdkClasses.h"
#include "engine/android/JavaNames.h"
#include "engine/android/NativeMessage.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"

namespace device {

namespace {

// A long host run must not grow the log without end; tests never come near it.
constexpr std::size_t MAX_CALLS = 100000;

// The mutex guards both members, and it is not recursive: code holding it must not call another
// Phone method that locks.
struct State {
    std::mutex mutex;
    PhoneScript script;
    std::vector<PhoneCall> calls;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

// The lock covers only the swap of script and log. It is released before the installers run, so
// they are free to call the phone.
void Phone::Install(PhoneScript script) {
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        s.script = script;
        s.calls.clear();
    }
    InstallSystemClasses();
    InstallActivityClasses();
    InstallAppClasses();
    InstallSdkClasses();
    AssetPackService::Install(script.assetPacks);
    WriteSensors(script);
    WriteScreen(script);
}

void Phone::Reset() { Install(PhoneScript{}); }

// Returns a copy, so a caller keeps a consistent script even if another thread edits the phone
// meanwhile.
PhoneScript Phone::Script() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.script;
}

void Phone::Edit(const std::function<void(PhoneScript&)>& change) {
    // Changed outside the lock, so the change may read the phone itself.
    const PhoneScript before = Script();
    // The untouched copy stays in before, to tell at the end whether the change altered the
    // screen.
    PhoneScript script = before;
    change(script);
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        s.script = script;
    }
    WriteSensors(script);
    // Only a changed screen is written, so an edit keeps a safe area set by hand.
    if (script.screenWidth != before.screenWidth || script.screenHeight != before.screenHeight ||
        !(script.safeArea == before.safeArea))
        WriteScreen(script);
}

std::vector<PhoneCall> Phone::Calls() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.calls;
}

std::vector<PhoneCall> Phone::CallsTo(std::string_view className, std::string_view member) {
    std::vector<PhoneCall> found;
    // Calls() returns a temporary copy, so moving entries out of it leaves the log intact.
    for (PhoneCall& call : Calls()) {
        if (call.className == className && call.member == member) found.push_back(std::move(call));
    }
    return found;
}

void Phone::ClearCalls() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.calls.clear();
}

void Phone::SendKeyDown(const std::string& keyName) {
    engine::android::SendMessage(engine::android::JavaNames::KEY_MESSAGE_OBJECT, "OnKeyDown", keyName);
}

void Phone::Record(PhoneCall call) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // A full log drops its oldest half: at 100000 entries 50000 go, and the new one makes 50001.
    // Dropping many at once keeps the costly shift of the vector rare.
    if (s.calls.size() >= MAX_CALLS) s.calls.erase(s.calls.begin(), s.calls.begin() + MAX_CALLS / 2);
    s.calls.push_back(std::move(call));
}

bool Phone::Fails(std::string_view className, std::string_view member) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.script.failingCalls.empty()) return false;
    // The script's names always use a dot, for instance members too, while the log text writes
    // those with "#".
    std::string name;
    name.reserve(className.size() + 1 + member.size());
    name.append(className).append(".").append(member);
    return s.script.failingCalls.count(name) > 0;
}

void Phone::WriteSensors(const PhoneScript& script) {
    engine::Input::SetGyroscopeSupported(script.gyroscopeSupported);
    engine::Input::gyro().SetGravity(script.gravity);
    engine::Input::gyro().SetUserAcceleration(script.userAcceleration);
    // The accelerometer feels gravity too.
    engine::Input::SetAcceleration(script.gravity + script.userAcceleration);
}

void Phone::WriteScreen(const PhoneScript& script) {
    engine::Screen::SetResolution(script.screenWidth, script.screenHeight);
    // A safe area with no width or height is not written, as it stands for the whole screen.
    if (script.safeArea.width > 0 && script.safeArea.height > 0) engine::Screen::SetSafeArea(script.safeArea);
}

}  // namespace device
