/*
 * Builds each answer from static fields of Android's Build classes through JavaClass, with nothing
 * cached. An empty string from the Java side becomes UNKNOWN, so callers don't get an empty
 * answer.
 */
#include "engine/core/SystemInfo.h"

#include <string>

#include "engine/android/JavaClass.h"
#include "engine/android/JavaNames.h"

namespace engine {

namespace {

std::string Field(const char* className, const char* field) {
    std::string value = android::JavaClass(className).GetStatic<std::string>(field);
    return value.empty() ? SystemInfo::UNKNOWN : value;
}

}  // namespace

std::string SystemInfo::deviceModel() { return Field(android::JavaNames::BUILD, "MODEL"); }

std::string SystemInfo::deviceName() { return Field(android::JavaNames::BUILD, "DEVICE"); }

std::string SystemInfo::operatingSystem() {
    const android::JavaClass version(android::JavaNames::BUILD_VERSION);
    const std::string release = version.GetStatic<std::string>("RELEASE");
    // Tested before the API level is read, so a missing release gives plain UNKNOWN and not a
    // half-filled string.
    if (release.empty()) return UNKNOWN;
    const int sdk = version.GetStatic<int>("SDK_INT");
    return "Android OS " + release + " / API-" + std::to_string(sdk);
}

}  // namespace engine
