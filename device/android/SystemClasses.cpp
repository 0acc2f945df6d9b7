/*
 * Registers the Java classes that tell the engine the phone's model, system version and language;
 * each getter asks Phone::Script() when it is called, so none of the answers is fixed at the
 * moment of installing.
 */
#include "device/android/SystemClasses.h"

#include <memory>

#include "device/Phone.h"
#include "device/SimulatedClass.h"
#include "device/SimulatedObject.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaNames.h"

namespace device {

using engine::android::JavaBridge;
using engine::android::JavaNames;
using engine::android::JavaValue;

void InstallSystemClasses() {
    auto build = std::make_shared<SimulatedClass>(JavaNames::BUILD);
    build->Field("MODEL", [] { return JavaValue(Phone::Script().model); })
        .Field("MANUFACTURER", [] { return JavaValue(Phone::Script().manufacturer); })
        .Field("PRODUCT", [] { return JavaValue(Phone::Script().product); })
        .Field("DEVICE", [] { return JavaValue(Phone::Script().device); });
    JavaBridge::RegisterClass(build->ClassName(), build);

    auto version = std::make_shared<SimulatedClass>(JavaNames::BUILD_VERSION);
    version->Field("RELEASE", [] { return JavaValue(Phone::Script().release); }).Field("SDK_INT", [] {
        return JavaValue(Phone::Script().sdkInt);
    });
    JavaBridge::RegisterClass(version->ClassName(), version);

    // One default locale object; its tag follows the script.
    auto defaultLocale = std::make_shared<SimulatedObject>(JavaNames::LOCALE);
    defaultLocale->Method("toLanguageTag", {}, [](const JavaArgs&) { return JavaValue(Phone::Script().locale); });
    // Class and object carry the same Java name but play different parts: the class answers
    // getDefault, and the object it returns answers toLanguageTag.
    auto locale = std::make_shared<SimulatedClass>(JavaNames::LOCALE);
    // The capture shares ownership of the locale object, so it outlives this function and each
    // getDefault call hands out that same object.
    locale->Method("getDefault", {}, [defaultLocale](const JavaArgs&) { return JavaValue(defaultLocale); });
    JavaBridge::RegisterClass(locale->ClassName(), locale);
}

}  // namespace device
