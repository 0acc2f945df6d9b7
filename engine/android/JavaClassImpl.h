#pragma once
// The phone's side of one Java class, registered with the bridge under its class name.
#include <memory>
#include <string>
#include <vector>

#include "engine/android/JavaValue.h"

namespace engine::android {

class JavaObjectImpl;

class JavaClassImpl {
public:
    JavaClassImpl() = default;
    virtual ~JavaClassImpl() = default;

    JavaClassImpl(const JavaClassImpl&) = delete;
    JavaClassImpl& operator=(const JavaClassImpl&) = delete;

    // Defaults answer null and ignore sets: a member the phone does not model.
    virtual JavaValue CallStatic(const std::string& method, const std::vector<JavaValue>& args);
    virtual JavaValue GetStatic(const std::string& field);
    virtual void SetStatic(const std::string& field, const JavaValue& value);
    virtual std::shared_ptr<JavaObjectImpl> New(const std::vector<JavaValue>& args);
};

}  // namespace engine::android
