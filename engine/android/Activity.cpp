/*
 * Reads the running activity from a static field of the activity class, and turns a null object
 * into an exception on request.
 */
#include "engine/android/Activity.h"

#include <string>

#include "engine/android/JavaClass.h"
#include "engine/android/JavaException.h"
#include "engine/android/JavaNames.h"

namespace engine::android {

JavaObject CurrentActivity() {
    JavaObject activity = JavaClass(JavaNames::GAME_ACTIVITY).GetStatic<JavaObject>("currentActivity");
    if (activity.IsNull()) return JavaObject(nullptr, JavaNames::GAME_ACTIVITY);
    return activity;
}

// Returns the object it was given, so the check can wrap an expression in place.
JavaObject RequireObject(JavaObject object, std::string_view what) {
    if (object.IsNull()) {
        throw JavaException("java.lang.NullPointerException", "null object: " + std::string(what));
    }
    return object;
}

}  // namespace engine::android
