/*
 * Registers the app's helper and logger classes with methods that take their arguments, do nothing
 * and return an empty value, so game code that calls them carries on.
 */
#include "device/app/AppClasses.h"

#include <memory>

#include "device/SimulatedClass.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaNames.h"

namespace device {

using engine::android::JavaBridge;
using engine::android::JavaNames;
using engine::android::JavaType;
using engine::android::JavaValue;

void InstallAppClasses() {
    // On the phone these show system interface; here the call log is what they leave.
    const JavaHandler nothing = [](const JavaArgs&) { return JavaValue(); };
    constexpr JavaType S = JavaType::String;

    auto helper = std::make_shared<SimulatedClass>(JavaNames::NATIVE_HELPER);
    // The type lists declare the parameters of each method, two strings for dialog and one for
    // message, while a single handler serves them all because none reads its arguments.
    helper->Method("dialog", {S, S}, nothing)
        .Method("message", {S}, nothing)
        .Method("shareImage", {S}, nothing)
        .Method("openAppStore", {S, S}, nothing)
        .Method("installApk", {S}, nothing);
    JavaBridge::RegisterClass(helper->ClassName(), helper);

    auto logger = std::make_shared<SimulatedClass>(JavaNames::NATIVE_LOGGER);
    logger->Method("setLevel", {JavaType::Int}, nothing);
    JavaBridge::RegisterClass(logger->ClassName(), logger);
}

}  // namespace device
