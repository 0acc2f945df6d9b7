#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace engine {

ENGINE_REGISTER(AnimationClip, "engine.AnimationClip")

namespace {

struct ClipError {
    std::string path;
    std::string message;
};

[[noreturn]] void Fail(const std::string& path, std::string message) { throw ClipError{path, std::move(message)}; }

void Report(const std::string& sourceName, const std::string& problem, std::string* error) {
    if (error) *error = problem;
    else Log::Warning("AnimationClip '" + sourceName + "': " + problem + "; the clip is not loaded");
}

float Number(const Json& parent, const char* key, const std::string& path, float fallback) {
    const auto it = parent.find(key);
    if (it == parent.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>())) Fail(path + "." + key, "expected a number");
    return it->get<float>();
}

std::string Text(const Json& parent, const char* key, const std::string& path, bool required) {
    const auto it = parent.find(key);
    if (it == parent.end()) {
        if (required) Fail(path, std::string("missing \"") + key + "\"");
        return {};
    }
    if (!it->is_string()) Fail(path + "." + key, "expected a string");
    return it->get<std::string>();
}

bool ParseWrapMode(std::string_view text, WrapMode& out) {
    for (WrapMode m : {WrapMode::Default, WrapMode::Once, WrapMode::Loop, WrapMode::PingPong, WrapMode::ClampForever}) {
        if (text == ToString(m)) {
            out = m;
            return true;
        }
    }
    return false;
}

Keyframe ParseKey(const Json& key, const std::string& path) {
    if (!key.is_array() || (key.size() != 2 && key.size() != 4))
        Fail(path, "expected [time, value] or [time, value, inTangent, outTangent]");
    for (size_t i = 0; i < key.size(); ++i) {
        if (!key[i].is_number() || !std::isfinite(key[i].get<double>()))
            Fail(path + "[" + std::to_string(i) + "]", "expected a number");
    }
    Keyframe k;
    k.time = key[0].get<float>();
    k.value = key[1].get<float>();
    if (key.size() == 4) {
        k.inTangent = key[2].get<float>();
        k.outTangent = key[3].get<float>();
    }
    return k;
}

AnimationClipCurve ParseCurve(const Json& c, const std::string& path) {
    if (!c.is_object()) Fail(path, "expected an object");
    AnimationClipCurve curve;
    curve.path = Text(c, "path", path, false);
    curve.type = Text(c, "type", path, true);
    curve.property = Text(c, "property", path, true);
    if (curve.type.empty()) Fail(path + ".type", "empty component type");
    if (curve.property.empty()) Fail(path + ".property", "empty property");
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    const std::string mode = Text(c, "interpolation", path, false);
    if (mode == "constant") interpolation = CurveInterpolation::Constant;
    else if (!mode.empty() && mode != "linear") Fail(path + ".interpolation", "expected \"linear\" or \"constant\"");
    const auto keys = c.find("keys");
    if (keys == c.end()) Fail(path, "missing \"keys\"");
    if (!keys->is_array() || keys->empty()) Fail(path + ".keys", "expected a non-empty array of keys");
    std::vector<Keyframe> frames;
    for (size_t i = 0; i < keys->size(); ++i) {
        const std::string keyPath = path + ".keys[" + std::to_string(i) + "]";
        Keyframe k = ParseKey((*keys)[i], keyPath);
        if (k.time < 0) Fail(keyPath, "negative key time");
        if (!frames.empty() && k.time < frames.back().time) Fail(keyPath, "key times out of order");
        frames.push_back(k);
    }
    curve.curve = AnimationCurve(std::move(frames), interpolation);
    return curve;
}

AnimationEvent ParseEvent(const Json& e, const std::string& path) {
    if (!e.is_object()) Fail(path, "expected an object");
    AnimationEvent event;
    const auto time = e.find("time");
    if (time == e.end()) Fail(path, "missing \"time\"");
    event.time = Number(e, "time", path, 0);
    if (event.time < 0) Fail(path + ".time", "negative event time");
    event.functionName = Text(e, "functionName", path, true);
    if (event.functionName.empty()) Fail(path + ".functionName", "empty function name");
    int arguments = 0;
    if (e.contains("string")) {
        event.argument = Argument::String(Text(e, "string", path, true));
        ++arguments;
    }
    if (e.contains("float")) {
        event.argument = Argument::Float(Number(e, "float", path, 0));
        ++arguments;
    }
    if (e.contains("int")) {
        const Json& v = e["int"];
        if (!v.is_number_integer() || !std::in_range<int>(v.get<std::int64_t>())) Fail(path + ".int", "expected a 32-bit integer");
        event.argument = Argument::Int(static_cast<int>(v.get<std::int64_t>()));
        ++arguments;
    }
    if (e.contains("object")) {
        event.objectPath = Text(e, "object", path, true);
        event.argument = Argument::ObjectRef({});
        ++arguments;
    }
    if (arguments > 1) Fail(path, "an event takes one argument at most");
    return event;
}

}  // namespace

const char* ToString(WrapMode mode) {
    switch (mode) {
        case WrapMode::Default: return "Default";
        case WrapMode::Once: return "Once";
        case WrapMode::Loop: return "Loop";
        case WrapMode::PingPong: return "PingPong";
        case WrapMode::ClampForever: return "ClampForever";
    }
    return "Default";
}

std::unique_ptr<AnimationClip> AnimationClip::Parse(std::string_view json, const std::string& sourceName,
                                                    std::string* error) {
    Json document;
    try {
        document = Json::parse(json);
    } catch (const std::exception& e) {
        Report(sourceName, std::string("not valid JSON (") + e.what() + ")", error);
        return nullptr;
    }
    return FromJson(document, sourceName, "$", error);
}

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const Json& document, const std::string& sourceName,
                                                       const std::string& where, std::string* error) {
    auto clip = std::make_unique<AnimationClip>();
    try {
        if (!document.is_object()) Fail(where, "expected an object");
        clip->name_ = Text(document, "name", where, false);
        if (clip->name_.empty()) clip->name_ = std::filesystem::path(sourceName).stem().string();
        clip->frameRate_ = Number(document, "frameRate", where, 60);
        if (!(clip->frameRate_ > 0)) Fail(where + ".frameRate", "the frame rate must be positive");
        if (document.contains("wrapMode")) {
            const std::string mode = Text(document, "wrapMode", where, true);
            if (!ParseWrapMode(mode, clip->wrapMode_)) Fail(where + ".wrapMode", "unknown wrap mode \"" + mode + "\"");
        }
        float end = 0;
        if (const auto curves = document.find("curves"); curves != document.end()) {
            if (!curves->is_array()) Fail(where + ".curves", "expected an array");
            for (size_t i = 0; i < curves->size(); ++i) {
                clip->curves_.push_back(ParseCurve((*curves)[i], where + ".curves[" + std::to_string(i) + "]"));
                end = std::max(end, clip->curves_.back().curve.EndTime());
            }
        }
        std::vector<AnimationEvent> events;
        if (const auto list = document.find("events"); list != document.end()) {
            if (!list->is_array()) Fail(where + ".events", "expected an array");
            for (size_t i = 0; i < list->size(); ++i) {
                events.push_back(ParseEvent((*list)[i], where + ".events[" + std::to_string(i) + "]"));
                end = std::max(end, events.back().time);
            }
        }
        clip->length_ = end;
        if (document.contains("length")) {
            clip->length_ = Number(document, "length", where, 0);
            if (clip->length_ < 0) Fail(where + ".length", "negative length");
            for (size_t i = 0; i < events.size(); ++i) {
                if (events[i].time > clip->length_ + TIME_TOLERANCE)
                    Fail(where + ".events[" + std::to_string(i) + "].time", "event after the end of the clip");
            }
        }
        for (auto& e : events) clip->AddEvent(std::move(e));
    } catch (const ClipError& e) {
        Report(sourceName, e.path + ": " + e.message, error);
        return nullptr;
    }
    return clip;
}

std::string AnimationClip::GetName() const { return name_.empty() ? Asset::GetName() : name_; }

void AnimationClip::AddEvent(AnimationEvent event) {
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

float AnimationClip::WrapTime(double time, WrapMode mode, float length) {
    if (length <= 0) return 0;
    const double len = length;
    switch (mode) {
        case WrapMode::Loop: {
            const double t = time - std::floor(time / len) * len;
            return static_cast<float>(std::clamp(t, 0.0, len));
        }
        case WrapMode::PingPong: {
            double t = time - std::floor(time / (2 * len)) * 2 * len;
            t = len - std::fabs(t - len);
            return static_cast<float>(std::clamp(t, 0.0, len));
        }
        default: return static_cast<float>(std::clamp(time, 0.0, len));
    }
}

void AnimationClip::CollectEvents(double from, double to, WrapMode mode, bool includeFrom,
                                  std::vector<const AnimationEvent*>& out) const {
    if (events_.empty() || (from == to && !includeFrom)) return;
    const bool forward = to >= from;
    const double tol = TIME_TOLERANCE;
    // The window is shifted by the tolerance so consecutive frames still partition time.
    auto inside = [&](double at) {
        if (forward) return (includeFrom ? at >= from - tol : at > from + tol) && at <= to + tol;
        return (includeFrom ? at <= from + tol : at < from - tol) && at >= to - tol;
    };
    struct Hit {
        double at;
        const AnimationEvent* event;
    };
    std::vector<Hit> hits;
    const double len = length_;
    const bool cycles = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && len > 0;
    if (!cycles) {
        for (const auto& e : events_) {
            if (inside(e.time)) hits.push_back({e.time, &e});
        }
    } else {
        // A frame longer than many loops still fires each event once per loop, up to a cap.
        constexpr double MAX_CYCLES = 100;
        const double lo = std::min(from, to) - tol, hi = std::max(from, to) + tol;
        double first = std::floor(lo / len) - 1, last = std::floor(hi / len);
        if (last - first > MAX_CYCLES) {
            if (forward) first = last - MAX_CYCLES;
            else last = first + MAX_CYCLES;
        }
        // The pass the play head is in at `from`: on a boundary, the one it is heading into.
        const double fromCycle = forward ? std::floor((from + tol) / len) : std::ceil((from - tol) / len) - 1;
        for (double c = first; c <= last; c += 1) {
            const bool mirrored = mode == WrapMode::PingPong && std::fmod(std::fabs(c), 2.0) == 1.0;
            for (const auto& e : events_) {
                const double local = mirrored ? len - e.time : e.time;
                // At a ping-pong turn the pass that ends there has this event already.
                if (mode == WrapMode::PingPong && local == 0 && c != 0) continue;
                const double at = c * len + local;
                if (!inside(at)) continue;
                // A stamp at the start of a play belongs to it only in the pass it starts in.
                if (includeFrom && std::fabs(at - from) <= tol && c != fromCycle) continue;
                hits.push_back({at, &e});
            }
        }
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [forward](const Hit& a, const Hit& b) { return forward ? a.at < b.at : a.at > b.at; });
    for (const auto& h : hits) out.push_back(h.event);
}

void AnimationClip::Fire(const AnimationEvent& event, GameObject& target) {
    Argument argument = event.argument;
    if (argument.kind == ArgKind::Object && !event.objectPath.empty()) {
        const auto& locator = Template::GetAssetLocator();
        Object* found = locator.find ? locator.find(event.objectPath, Object::StaticType()) : nullptr;
        if (!found)
            Log::Warning("AnimationEvent '" + event.functionName + "': asset '" + event.objectPath +
                         "' was not found; it passes none");
        argument.objectValue = Ref<Object>(found);
    }
    target.SendMessage(event.functionName, argument);
}

}  // namespace engine
