#pragma once
// A legacy animation clip: keyframed float properties of an object tree and events at
// time stamps, read from a JSON clip file.
//
// Clip file:
//   { "name": "uiform_message_anim",   default: the file name without extension
//     "length": 1.5,                   seconds; default: the latest key or event time
//     "frameRate": 60,                 default 60, must be positive
//     "wrapMode": "Once",              Default | Once | Loop | PingPong | ClampForever
//     "curves": [
//       { "path": "Panel/Title",       object path from the animated object, "" for itself
//         "type": "engine.CanvasGroup",  component type, qualified ("engine.Transform")
//                                        or short ("Transform"); base types match too
//         "property": "alpha",         a registered field, optionally with a component
//                                      of a vector or colour: "localPosition.x", "color.a"
//         "interpolation": "linear",   linear (default) | constant
//         "keys": [[0, 0], [0.5, 1], [1, 1, 0, 0]] }   [time, value] or
//                                      [time, value, inTangent, outTangent], times in order
//     ],
//     "events": [
//       { "time": 0.5, "functionName": "OnShown",
//         one argument at most: "string": "a" | "float": 1.5 | "int": 2 |
//         "object": "Assets/..." (an asset path, looked up when the event fires) } ] }
//
// A segment between two keys that both carry tangents is Hermite; other segments follow
// the curve's interpolation. Events call the registered operation of that name on every
// component of the animated object (as SendMessage does).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/assets/Asset.h"

namespace engine {

class GameObject;

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
const char* ToString(WrapMode mode);

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    // Kind None, String, Float or Int; an object argument keeps its path in objectPath.
    Argument argument;
    std::string objectPath;
};

struct AnimationClipCurve {
    std::string path;
    std::string type;
    std::string property;
    AnimationCurve curve;
};

class AnimationClip : public Asset {
    ENGINE_OBJECT(AnimationClip, Asset)
public:
    // Shifts the stamps of events and the end of a clip by this much (seconds): time summed
    // from float frame steps lands a hair short of an exact stamp, and the event belongs to
    // that frame all the same.
    static constexpr double TIME_TOLERANCE = 1e-5;

    // nullptr and one warning naming the source and the JSON path when the text is malformed;
    // with `error` given, the problem (JSON path and what is wrong) goes there instead of
    // the log, for a caller that reports it itself (the asset database's loader).
    static std::unique_ptr<AnimationClip> Parse(std::string_view json, const std::string& sourceName,
                                                std::string* error = nullptr);
    // The same from a parsed document; `where` is the document's own JSON path (an inline
    // clip inside an animator controller, for one).
    static std::unique_ptr<AnimationClip> FromJson(const Json& document, const std::string& sourceName,
                                                   const std::string& where = "$", std::string* error = nullptr);

    std::string GetName() const override;
    void SetName(std::string name) { name_ = std::move(name); }
    float length() const { return length_; }
    void SetLength(float length) { length_ = length < 0 ? 0 : length; }
    float frameRate() const { return frameRate_; }
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

    const std::vector<AnimationClipCurve>& curves() const { return curves_; }
    void AddCurve(AnimationClipCurve curve) { curves_.push_back(std::move(curve)); }
    const std::vector<AnimationEvent>& events() const { return events_; }
    // Kept in time order.
    void AddEvent(AnimationEvent event);

    // The clip time shown at play time `time` (unwrapped, may be negative or past the end).
    // Default plays as Once.
    static float WrapTime(double time, WrapMode mode, float length);

    // The events whose stamps play time passes going from `from` to `to` (either way),
    // in the order passed: once per loop for Loop and PingPong, once for the others.
    // `includeFrom` counts a stamp at `from` itself (the first frame of a play).
    void CollectEvents(double from, double to, WrapMode mode, bool includeFrom,
                       std::vector<const AnimationEvent*>& out) const;
    // Calls the event's operation on `target`'s components; a missing receiver is a warning.
    static void Fire(const AnimationEvent& event, GameObject& target);

private:
    std::string name_;
    float length_ = 0;
    float frameRate_ = 60;
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<AnimationClipCurve> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
