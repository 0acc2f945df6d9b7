/*
 * Binds the probe component's fields and methods by name and builds clips that move it. Curves
 * find `value`, `tint` and the rest through these names, and clip events find the `Hit` methods
 * the same way. The clip helpers assemble JSON and run it through the real parser, so a test clip
 * obeys the same rules as an asset file.
 */
#include "tests/engine/animation/AnimationProbe.h"

#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"

namespace animation_test {

ENGINE_REGISTER(Probe, "Test.AnimationProbe")

void Probe::Bind(engine::TypeBuilder<Probe>& b) {
    b.Field("value", &Probe::value)
        .Field("tint", &Probe::tint)
        .Field("count", &Probe::count)
        .Field("on", &Probe::on)
        .Field("label", &Probe::label);
    b.Method("Hit", &Probe::Hit)
        .Method("HitString", &Probe::HitString)
        .Method("HitFloat", &Probe::HitFloat)
        .Method("HitInt", &Probe::HitInt);
}

// A parse failure is recorded without leaving the function, because gtest's fatal assertions need
// a void return type. The caller then receives null.
std::unique_ptr<engine::AnimationClip> MakeClip(const std::string& json, const std::string& source) {
    auto clip = engine::AnimationClip::Parse(json, source);
    EXPECT_NE(clip, nullptr) << json;
    return clip;
}

// The pieces are pasted in unescaped. `extra` lands after the closing bracket of `curves`, so when
// it is not empty it must begin with a comma, such as `, "events": [...]`.
std::unique_ptr<engine::AnimationClip> ValueClip(const std::string& name, const std::string& keys,
                                                 const std::string& wrapMode, const std::string& extra) {
    return MakeClip(R"({"name": ")" + name + R"(", "wrapMode": ")" + wrapMode +
                    R"(", "curves": [{"path": "Child", "type": "AnimationProbe", "property": "value", "keys": )" +
                    keys + "}]" + extra + "}");
}

}  // namespace animation_test
