/*
 * Inherited fallbacks for the phone's classes: the class itself was found, so a member left to
 * them yields null or does nothing without reaching the unhandled-call log.
 */
#include "engine/android/JavaClassImpl.h"

#include "engine/android/JavaObjectImpl.h"

namespace engine::android {

JavaValue JavaClassImpl::CallStatic(const std::string&, const std::vector<JavaValue>&) { return {}; }
JavaValue JavaClassImpl::GetStatic(const std::string&) { return {}; }
void JavaClassImpl::SetStatic(const std::string&, const JavaValue&) {}
std::shared_ptr<JavaObjectImpl> JavaClassImpl::New(const std::vector<JavaValue>&) { return nullptr; }

}  // namespace engine::android
