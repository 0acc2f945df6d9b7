/*
 * Reads JSON clips and answers what playback asks of them: which clip time a play time shows,
 * which events a step passes, and how an event reaches its receiver. Parse turns text into a
 * document for FromJson, whose helpers signal bad input by throwing JsonReadError; the catch there
 * turns it into a report and nullptr. WrapTime and CollectEvents both take unwrapped play time, so
 * poses and events share one time line. CollectEvents hands out pointers into the clip's own event
 * list, so they must be used before AddEvent changes it.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace engine {

ENGINE_REGISTER(AnimationClip, "engine.AnimationClip")

namespace {

void Report(const std::string& sourceName, const std::string& problem, std::string* error) {
    if (error)
        *error = problem;
    else
        Log::Warning("AnimationClip '" + sourceName + "': " + problem + "; the clip is not loaded");
}

// Matching against ToString keeps the file spelling and the printed one the same. The match is
// case-sensitive, and `out` is left alone when nothing fits.
bool ParseWrapMode(std::string_view text, WrapMode& out) {
    for (WrapMode m : {WrapMode::Default, WrapMode::Once, WrapMode::Loop, WrapMode::PingPong, WrapMode::ClampForever}) {
        if (text == ToString(m)) {
            out = m;
            return true;
        }
    }
    return false;
}

Keyframe ParseKey(const JsonReader& key) {
    if (!key.IsArray() || (key.Size() != 2 && key.Size() != 4))
        key.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
    Keyframe k;
    k.time = key.At(0).Float();
    k.value = key.At(1).Float();
    // A two-number key leaves both tangents at Keyframe's defaults.
    if (key.Size() == 4) {
        k.inTangent = key.At(2).Float();
        k.outTangent = key.At(3).Float();
    }
    return k;
}

AnimationClipCurve ParseCurve(const JsonReader& c) {
    c.ExpectObject();
    AnimationClipCurve curve;
    curve.path = c.String("path");
    curve.type = c.Member("type").String();
    curve.property = c.Member("property").String();
    if (curve.type.empty()) c.Member("type").Fail("empty component type");
    if (curve.property.empty()) c.Member("property").Fail("empty property");
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    // An empty mode counts as linear, the value set above.
    const std::string mode = c.String("interpolation");
    if (mode == "constant")
        interpolation = CurveInterpolation::Constant;
    else if (!mode.empty() && mode != "linear")
        c.Member("interpolation").Fail("expected \"linear\" or \"constant\"");
    const JsonReader keys = c.Member("keys");
    keys.ExpectNonEmptyArray("keys");
    std::vector<Keyframe> frames;
    for (size_t i = 0; i < keys.Size(); ++i) {
        const JsonReader key = keys.At(i);
        Keyframe k = ParseKey(key);
        if (k.time < 0) key.Fail("negative key time");
        // Equal times pass and only a step back is refused: 0, 0.5, 0.5 is accepted, 0.5, 0.4 is
        // not.
        if (!frames.empty() && k.time < frames.back().time) key.Fail("key times out of order");
        frames.push_back(k);
    }
    curve.curve = AnimationCurve(std::move(frames), interpolation);
    return curve;
}

AnimationEvent ParseEvent(const JsonReader& e) {
    e.ExpectObject();
    AnimationEvent event;
    const JsonReader time = e.Member("time");
    event.time = time.Float();
    if (event.time < 0) time.Fail("negative event time");
    const JsonReader functionName = e.Member("functionName");
    event.functionName = functionName.String();
    if (event.functionName.empty()) functionName.Fail("empty function name");
    // Each argument kind found below overwrites event.argument, so this count is what reveals that
    // an event named more than one.
    int arguments = 0;
    if (const auto v = e.Find("string")) {
        event.argument = Argument::String(v->String());
        ++arguments;
    }
    if (const auto v = e.Find("float")) {
        event.argument = Argument::Float(v->Float());
        ++arguments;
    }
    if (const auto v = e.Find("int")) {
        event.argument = Argument::Int(v->Int32());
        ++arguments;
    }
    if (const auto v = e.Find("object")) {
        event.objectPath = v->String();
        // The empty reference only marks the kind as Object; Fire fills it in from objectPath.
        event.argument = Argument::ObjectRef({});
        ++arguments;
    }
    if (arguments > 1) e.Fail("an event takes one argument at most");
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
    // Reached only by a value outside the enumerators. With no default case, compilers can point
    // out an enumerator the switch misses.
    return "Default";
}

std::unique_ptr<AnimationClip> AnimationClip::Parse(std::string_view json, const std::string& sourceName,
                                                    std::string* error) {
    Json document;
    try {
        document = JsonReader::Parse(json);
    } catch (const JsonReadError& e) {
        Report(sourceName, e.what(), error);
        return nullptr;
    }
    return FromJson(document, sourceName, "$", error);
}

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const Json& document, const std::string& sourceName,
                                                       const std::string& where, std::string* error) {
    // The clip is filled in locally and returned only when everything has parsed, so a caller
    // never gets a half-read one.
    auto clip = std::make_unique<AnimationClip>();
    try {
        const JsonReader root(document, where);
        root.ExpectObject();
        clip->name_ = root.String("name");
        // A source of "Assets/open.anim" gives the name "open".
        if (clip->name_.empty()) clip->name_ = std::filesystem::path(sourceName).stem().string();
        clip->frameRate_ = root.Float("frameRate", 60);
        if (!(clip->frameRate_ > 0)) root.Member("frameRate").Fail("the frame rate must be positive");
        if (const auto wrap = root.Find("wrapMode")) {
            const std::string mode = wrap->String();
            if (!ParseWrapMode(mode, clip->wrapMode_)) wrap->Fail("unknown wrap mode \"" + mode + "\"");
        }
        float end = 0;
        if (const auto curves = root.Find("curves")) {
            curves->ExpectArray();
            for (size_t i = 0; i < curves->Size(); ++i) {
                clip->curves_.push_back(ParseCurve(curves->At(i)));
                end = std::max(end, clip->curves_.back().curve.EndTime());
            }
        }
        // Events wait here in file order so that index i still matches list->At(i) when the length
        // check reports a JSON path; AddEvent sorts them afterwards.
        std::vector<AnimationEvent> events;
        const auto list = root.Find("events");
        if (list) {
            list->ExpectArray();
            for (size_t i = 0; i < list->Size(); ++i) {
                events.push_back(ParseEvent(list->At(i)));
                end = std::max(end, events.back().time);
            }
        }
        // With the last key at 1.0 and the last event at 1.2 the length is 1.2. An explicit length
        // replaces this and may be shorter than the last key; only events are held to it.
        clip->length_ = end;
        if (const auto length = root.Find("length")) {
            clip->length_ = length->Float();
            if (clip->length_ < 0) length->Fail("negative length");
            for (size_t i = 0; i < events.size(); ++i) {
                if (events[i].time > clip->length_ + TIME_TOLERANCE)
                    list->At(i).Member("time").Fail("event after the end of the clip");
            }
        }
        for (auto& e : events) clip->AddEvent(std::move(e));
    } catch (const JsonReadError& e) {
        Report(sourceName, e.what(), error);
        return nullptr;
    }
    return clip;
}

std::string AnimationClip::GetName() const { return name_.empty() ? Asset::GetName() : name_; }

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound places a new event after those with the same time, so events sharing a stamp
    // keep the order they were added in.
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

float AnimationClip::WrapTime(double time, WrapMode mode, float length) {
    // A clip without length has only time 0 to show, and the divisions below need a positive
    // length.
    if (length <= 0) return 0;
    const double len = length;
    switch (mode) {
        case WrapMode::Loop: {
            // floor makes negative times wrap too: for length 2, time 5 gives 5 - 2 * 2 = 1, and
            // -0.5 gives -0.5 + 2 = 1.5. The clamp catches rounding just outside the range.
            const double t = time - std::floor(time / len) * len;
            return static_cast<float>(std::clamp(t, 0.0, len));
        }
        case WrapMode::PingPong: {
            // One period is there and back, twice the length. For length 2, time 3 stays 3 within
            // the period of 4, and the next line folds it to 2 - |3 - 2| = 1.
            double t = time - std::floor(time / (2 * len)) * 2 * len;
            t = len - std::fabs(t - len);
            return static_cast<float>(std::clamp(t, 0.0, len));
        }
        default: return static_cast<float>(std::clamp(time, 0.0, len));
    }
}

// Places each stamp on the unwrapped time line, once per pass for the cycling modes, keeps those
// inside the window and sorts them in the order the play head meets them. Hits are appended to
// `out`, which is not cleared.
void AnimationClip::CollectEvents(double from, double to, WrapMode mode, bool includeFrom,
                                  std::vector<const AnimationEvent*>& out) const {
    if (events_.empty() || (from == to && !includeFrom)) return;
    const bool forward = to >= from;
    const double tol = TIME_TOLERANCE;
    // The window is shifted by the tolerance so consecutive frames still partition time.
    auto inside = [&](double at) {
        // Without includeFrom the near end is open and the far end closed. Stepping from 0.4 to
        // 0.499995 takes a stamp at 0.5, since the window reaches 0.500005; the next step starts
        // beyond 0.500005 and does not take it again.
        if (forward) return (includeFrom ? at >= from - tol : at > from + tol) && at <= to + tol;
        return (includeFrom ? at <= from + tol : at < from - tol) && at >= to - tol;
    };
    struct Hit {
        double at;
        const AnimationEvent* event;
    };
    std::vector<Hit> hits;
    const double len = length_;
    // A clip of zero length takes the plain branch, which avoids dividing by len.
    const bool cycles = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && len > 0;
    if (!cycles) {
        for (const auto& e : events_) {
            if (inside(e.time)) hits.push_back({e.time, &e});
        }
    } else {
        // A frame longer than many loops still fires each event once per loop, up to a cap.
        constexpr double MAX_CYCLES = 100;
        const double lo = std::min(from, to) - tol, hi = std::max(from, to) + tol;
        // Pass c covers c * len to (c + 1) * len. Starting one pass early leaves a margin for
        // stamps on a boundary; inside() drops the extras.
        double first = std::floor(lo / len) - 1, last = std::floor(hi / len);
        // The cap keeps the passes nearest `to` in either direction, so the most recent events
        // survive a huge step.
        if (last - first > MAX_CYCLES) {
            if (forward)
                first = last - MAX_CYCLES;
            else
                last = first + MAX_CYCLES;
        }
        // The pass the play head is in at `from`: on a boundary, the one it is heading into.
        const double fromCycle = forward ? std::floor((from + tol) / len) : std::ceil((from - tol) / len) - 1;
        for (double c = first; c <= last; c += 1) {
            // Odd ping-pong passes run backwards: with length 2, an event at 0.5 falls in pass 1
            // at 2 + 1.5 = 3.5. fabs is needed because fmod(-1, 2) is -1, which would miss
            // negative odd passes.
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
    // Passes were visited in ascending order whatever the direction, hence the sort. Being stable,
    // it leaves events with equal stamps in list order, also when playing backwards.
    std::stable_sort(hits.begin(), hits.end(),
                     [forward](const Hit& a, const Hit& b) { return forward ? a.at < b.at : a.at > b.at; });
    for (const auto& h : hits) out.push_back(h.event);
}

void AnimationClip::Fire(const AnimationEvent& event, GameObject& target) {
    // The found object goes into a copy, so the clip's event stays unchanged and the path is
    // looked up anew at each firing.
    Argument argument = event.argument;
    if (argument.kind == ArgKind::Object && !event.objectPath.empty()) {
        const auto& locator = Template::GetAssetLocator();
        // With no find function set, the asset counts as not found; the message is still sent,
        // with an empty reference.
        Object* found = locator.find ? locator.find(event.objectPath, Object::StaticType()) : nullptr;
        if (!found)
            Log::Warning("AnimationEvent '" + event.functionName + "': asset '" + event.objectPath +
                         "' was not found; it passes none");
        argument.objectValue = Ref<Object>(found);
    }
    target.SendMessage(event.functionName, argument);
}

}  // namespace engine
