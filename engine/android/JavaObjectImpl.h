#pragma once
// The phone's side of one Java object; the simulated phone derives from it.
#include <string>
#include <vector>

#include "engine/android/JavaValue.h"

namespace engine::android {

class JavaObjectImpl {
public:
    explicit JavaObjectImpl(std::string className) : className_(std::move(className)) {}
    virtual ~JavaObjectImpl() = default;

    JavaObjectImpl(const JavaObjectImpl&) = delete;
    JavaObjectImpl& operator=(const JavaObjectImpl&) = delete;

    // Defaults answer null and ignore sets: a member the phone does not model.
    virtual JavaValue Call(const std::string& method, const std::vector<JavaValue>& args);
    virtual JavaValue Get(const std::string& field);
    virtual void Set(const std::string& field, const JavaValue& value);

    const std::string& ClassName() const { return className_; }

private:
    std::string className_;
};

}  // namespace engine::android
