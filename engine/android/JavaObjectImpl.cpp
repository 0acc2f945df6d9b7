/*
 * Inherited fallbacks for the phone's objects; being non-null, such an object answers null without
 * an unhandled-call entry.
 */
#include "engine/android/JavaObjectImpl.h"

namespace engine::android {

JavaValue JavaObjectImpl::Call(const std::string&, const std::vector<JavaValue>&) { return {}; }
JavaValue JavaObjectImpl::Get(const std::string&) { return {}; }
void JavaObjectImpl::Set(const std::string&, const JavaValue&) {}

}  // namespace engine::android
