#pragma once
// The state machine an Animator runs, read from a JSON controller file.
//
// Controller file:
//   { "name": "button",                 default: the file name without extension
//     "defaultState": "Normal",         default: the first state
//     "states": [
//       { "name": "Normal",
//         "clip": "Assets/.../button_normal.anim",   an asset path, or an inline
//                                        clip object (the clip file format), or absent
//         "speed": 1,                    default 1
//         "loop": true }                 default false: the last frame holds
//     ],
//     "transitions": [
//       { "from": "Normal",              a state name, or "Any" for every state
//         "to": "Pressed",
//         "conditions": [                all must hold
//           {"trigger": "Pressed"},      set by SetTrigger; used up when the transition is taken
//           {"bool": "open", "value": true},            value default true
//           {"float": "speed", "greater": 0.1} | {"float": "speed", "less": 0.1},
//           {"int": "step", "equals": 2} | notEqual | greater | less ],
//         "hasExitTime": false,          default false
//         "exitTime": 0.75,              normalized time of the state, default 1
//         "duration": 0.1 } ] }          seconds of cross-fade, default 0
//
// A transition needs conditions or an exit time. Clip paths are looked up when a state
// first needs its clip, through the clip resolver, or the template asset locator when no
// resolver is set; a clip that is not found is one warning and the state plays without one
// (it counts as one second long and moves nothing).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/assets/Asset.h"

namespace engine {

struct AnimatorCondition {
    enum class Mode { Trigger, If, IfNot, Greater, Less, Equals, NotEqual };
    enum class Kind { Bool, Float, Int };
    Mode mode = Mode::Trigger;
    Kind kind = Kind::Bool;
    std::string parameter;
    int parameterHash = 0;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // a state index; -1 for any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
};

class AnimatorController : public Asset {
    ENGINE_OBJECT(AnimatorController, Asset)
public:
    using ClipResolver = std::function<AnimationClip*(const std::string& path)>;

    struct State {
        std::string name;
        int nameHash = 0;
        int fullPathHash = 0;  // of "Base Layer." + name
        std::string clipPath;
        std::unique_ptr<AnimationClip> inlineClip;
        float speed = 1;
        bool loop = false;
        // The resolved clip of a path, and whether its absence was reported.
        Ref<AnimationClip> resolved;
        bool warned = false;
    };

    // nullptr and one warning naming the source and the JSON path when the text is malformed;
    // with `error` given, the problem goes there instead of the log.
    static std::unique_ptr<AnimatorController> Parse(std::string_view json, const std::string& sourceName,
                                                     std::string* error = nullptr);
    static std::unique_ptr<AnimatorController> FromJson(const Json& document, const std::string& sourceName,
                                                        std::string* error = nullptr);

    // The asset database plugs in here; an empty resolver falls back to the template locator.
    static void SetClipResolver(ClipResolver resolver);

    std::string GetName() const override;
    const std::vector<State>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    // -1 when there is no such state.
    int FindState(std::string_view name) const;
    // nullptr for a state without a clip (or whose clip was not found).
    AnimationClip* ClipOf(int state);

private:
    std::string name_;
    std::vector<State> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace engine
