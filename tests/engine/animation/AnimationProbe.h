#pragma once
// A component whose fields clips animate and whose operations clip events call.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace animation_test {

class Probe : public engine::MonoBehaviour {
    ENGINE_OBJECT(Probe, engine::MonoBehaviour)
public:
    float value = 0;
    engine::Color tint{1, 1, 1, 1};
    int count = 0;
    bool on = false;
    std::string label;  // not animatable
    std::vector<std::string> calls;

    void Hit() { calls.push_back("Hit"); }
    void HitString(const std::string& s) { calls.push_back("HitString:" + s); }
    void HitFloat(float f) { calls.push_back("HitFloat:" + std::to_string(f).substr(0, 4)); }
    void HitInt(int i) { calls.push_back("HitInt:" + std::to_string(i)); }

    static void Bind(engine::TypeBuilder<Probe>& b);
};

// Parses a clip that the test owns; fails the test when it does not parse.
std::unique_ptr<engine::AnimationClip> MakeClip(const std::string& json, const std::string& source = "test.anim");

// A clip named `name` moving Child's Probe.value along `keys` (a JSON array).
std::unique_ptr<engine::AnimationClip> ValueClip(const std::string& name, const std::string& keys,
                                                 const std::string& wrapMode = "Once", const std::string& extra = "");

}  // namespace animation_test
