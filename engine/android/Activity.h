#pragma once
// The engine's running activity on the phone, and the null checks its callers need.
#include <string_view>

#include "engine/android/JavaObject.h"

namespace engine::android {

// The activity the engine runs in; a null object naming the activity class off the phone.
JavaObject CurrentActivity();

// Where the phone's Java would throw on a null reference, our bridge answers defaults; code
// that must not go on with a missing object passes it through here. Throws JavaException
// "java.lang.NullPointerException" naming `what`.
JavaObject RequireObject(JavaObject object, std::string_view what);

}  // namespace engine::android
