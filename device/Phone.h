#pragma once
// The simulated phone: installs every simulated Java class into the engine's Java bridge,
// answers from its script, logs every call it receives and sends the native side's
// messages. Tests install a fresh phone per test; the host installs one at start.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "device/PhoneCall.h"
#include "device/PhoneScript.h"

namespace device {

class Phone {
public:
    // A fresh phone: the script, an empty call log, every class registered with the bridge
    // (replacing earlier ones) and the sensors written into the engine's input.
    static void Install(PhoneScript script = {});
    // Install with the default script.
    static void Reset();

    static PhoneScript Script();
    // Changes the script; answers follow at the next call, sensors reach the input at once.
    static void Edit(const std::function<void(PhoneScript&)>& change);

    // Every call and field read, oldest first. Safe from any thread.
    static std::vector<PhoneCall> Calls();
    static std::vector<PhoneCall> CallsTo(std::string_view className, std::string_view member);
    static void ClearCalls();

    // The app's Java side reporting a key: the message "OnKeyDown" to the game's object,
    // delivered at the start of the next frame.
    static void SendKeyDown(const std::string& keyName);

    // For the simulated classes.
    static void Record(PhoneCall call);
    static bool Fails(std::string_view className, std::string_view member);

private:
    static void WriteSensors(const PhoneScript& script);
    static void WriteScreen(const PhoneScript& script);
};

}  // namespace device
