#pragma once
// Where the curves of clips land: each (path, component type, property) of an animated
// object tree bound once to a component and one of its registered fields, and the
// weighted mix of every clip sampled this frame written to it.
//
// Fields are read and written through their field tables (as templates are), so any
// float, int, bool, vector or colour field animates; a vector or colour field needs a
// component suffix (".x", ".y", ".z", ".r", ".g", ".b", ".a"). A behaviour's "enabled"
// goes through SetEnabled so its hooks run. Bools read 0.5 and above as true; ints round.
//
// Mixing: when the weights of a property add up to 1 or more the values are averaged by
// weight; below 1 the remainder keeps the property's current value.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class AnimationClip;

class AnimationBindings {
public:
    // `owner` names the animating component in warnings ("Animation", "Animator").
    explicit AnimationBindings(std::string owner) : owner_(std::move(owner)) {}

    void Clear();
    // Adds the clip sampled at clip time `localTime` with `weight` to this frame's mix.
    void Add(const AnimationClip& clip, float localTime, float weight);
    // Writes the mix under `root` and empties it. A property that cannot be bound is
    // one warning, then skipped.
    void Apply(GameObject& root);

private:
    struct Binding {
        std::string path, type, property;
        Ref<Component> target;
        const FieldInfo* field = nullptr;
        int component = -1;  // index into a vector or colour, -1 for a plain value
        bool enabledFlag = false;
        bool warned = false;
        double sum = 0;
        double weight = 0;
    };
    const std::vector<int>& IndicesOf(const AnimationClip& clip);
    bool Resolve(Binding& b, GameObject& root);
    void Write(Binding& b);

    std::string owner_;
    std::vector<Binding> bindings_;
    std::unordered_map<std::string, int> byKey_;
    std::unordered_map<std::int64_t, std::vector<int>> byClip_;
    std::vector<int> touched_;
};

}  // namespace engine
