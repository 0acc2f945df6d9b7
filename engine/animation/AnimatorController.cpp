/*
 * Builds a controller from JSON and finds the clips of its states on demand. Parse turns text into
 * a document and hands it to FromJson, which reads the states first, then the default state and
 * the transitions, since those refer to states by name and are stored as indices. A JsonReadError
 * on the way ends the load: it is reported once and the caller gets null, not a partly filled
 * controller. Clips given by path are not looked up here but in ClipOf, while the controller is
 * playing.
 */
#include "engine/animation/AnimatorController.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Template.h"

namespace engine {

ENGINE_REGISTER(AnimatorController, "engine.AnimatorController")

namespace {

// A caller that passes an error string gets the problem there and nothing is logged; the warning
// is for callers that pass none.
void Report(const std::string& sourceName, const std::string& problem, std::string* error) {
    if (error)
        *error = problem;
    else
        Log::Warning("AnimatorController '" + sourceName + "': " + problem + "; the controller is not loaded");
}

AnimatorController::ClipResolver& Resolver() {
    // Created on first use, so setting a resolver does not depend on the order in which static
    // objects are initialized.
    static AnimatorController::ClipResolver resolver;
    return resolver;
}

AnimatorCondition ParseCondition(const JsonReader& c) {
    c.ExpectObject();
    AnimatorCondition cond;
    // Takes exactly one of the listed keys. A condition with both "greater": 2 and "less": 5 is
    // refused; a range has to be written as two conditions, which Holds joins with "and".
    auto comparison = [&](std::initializer_list<std::pair<const char*, AnimatorCondition::Mode>> modes) {
        int found = 0;
        for (const auto& [key, mode] : modes) {
            const auto threshold = c.Find(key);
            if (!threshold) continue;
            cond.mode = mode;
            cond.threshold = threshold->Float();
            ++found;
        }
        if (found != 1) c.Fail("expected exactly one comparison");
    };
    // The first of these keys that is present decides the kind, in the order trigger, bool, float,
    // int.
    if (const auto trigger = c.Find("trigger")) {
        cond.parameter = trigger->String();
        cond.mode = AnimatorCondition::Mode::Trigger;
    } else if (const auto flag = c.Find("bool")) {
        cond.parameter = flag->String();
        // Without a "value" the condition asks for true.
        cond.mode = c.Bool("value", true) ? AnimatorCondition::Mode::If : AnimatorCondition::Mode::IfNot;
    } else if (const auto number = c.Find("float")) {
        cond.parameter = number->String();
        cond.kind = AnimatorCondition::Kind::Float;
        comparison({{"greater", AnimatorCondition::Mode::Greater}, {"less", AnimatorCondition::Mode::Less}});
    } else if (const auto integer = c.Find("int")) {
        cond.parameter = integer->String();
        cond.kind = AnimatorCondition::Kind::Int;
        comparison({{"equals", AnimatorCondition::Mode::Equals},
                    {"notEqual", AnimatorCondition::Mode::NotEqual},
                    {"greater", AnimatorCondition::Mode::Greater},
                    {"less", AnimatorCondition::Mode::Less}});
    } else {
        c.Fail("expected \"trigger\", \"bool\", \"float\" or \"int\"");
    }
    if (cond.parameter.empty()) c.Fail("empty parameter name");
    // The same hash the Animator's setters use, so Holds finds the parameter by number without
    // comparing strings.
    cond.parameterHash = Animator::StringToHash(cond.parameter);
    return cond;
}

}  // namespace

void AnimatorController::SetClipResolver(ClipResolver resolver) { Resolver() = std::move(resolver); }

std::unique_ptr<AnimatorController> AnimatorController::Parse(std::string_view json, const std::string& sourceName,
                                                              std::string* error) {
    Json document;
    try {
        document = JsonReader::Parse(json);
    } catch (const JsonReadError& e) {
        Report(sourceName, e.what(), error);
        return nullptr;
    }
    return FromJson(document, sourceName, error);
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const Json& document, const std::string& sourceName,
                                                                 std::string* error) {
    auto controller = std::make_unique<AnimatorController>();
    AnimatorController& c = *controller;
    try {
        const JsonReader root(document);
        root.ExpectObject();
        c.name_ = root.String("name");
        // An unnamed controller is called after its source: "anim/Door.json" gives "Door".
        if (c.name_.empty()) c.name_ = std::filesystem::path(sourceName).stem().string();
        const JsonReader states = root.Member("states");
        // At least one state is required because the Animator indexes the list with the default
        // state without checking for an empty one.
        states.ExpectNonEmptyArray("states");
        for (size_t i = 0; i < states.Size(); ++i) {
            const JsonReader s = states.At(i);
            s.ExpectObject();
            State state;
            const JsonReader name = s.Member("name");
            state.name = name.String();
            if (state.name.empty()) name.Fail("empty state name");
            // Searches the states read so far, so it is the second of two equal names that fails.
            // Names must be unique because FindState returns the first match and a later one could
            // not be reached.
            if (c.FindState(state.name) >= 0) name.Fail("duplicate state \"" + state.name + "\"");
            state.nameHash = Animator::StringToHash(state.name);
            state.fullPathHash = Animator::StringToHash("Base Layer." + state.name);
            if (const auto clip = s.Find("clip")) {
                // A string is kept as a path for ClipOf, and an object is parsed now, so a mistake
                // inside it fails the whole controller. A null or absent clip is allowed and
                // leaves a state that moves nothing.
                if (clip->IsString()) {
                    state.clipPath = clip->String();
                } else if (clip->IsObject()) {
                    std::string problem;
                    state.inlineClip = AnimationClip::FromJson(clip->Value(), sourceName, clip->Path(), &problem);
                    // The clip's problem names its own path already.
                    if (!state.inlineClip) throw JsonReadError({}, problem);
                } else if (!clip->IsNull()) {
                    clip->Fail("expected an asset path or a clip object");
                }
            }
            state.speed = s.Float("speed", 1);
            state.loop = s.Bool("loop", false);
            c.states_.push_back(std::move(state));
        }
        if (const auto defaultState = root.Find("defaultState")) {
            const std::string name = defaultState->String();
            c.defaultState_ = c.FindState(name);
            if (c.defaultState_ < 0) defaultState->Fail("no state named \"" + name + "\"");
        }
        if (const auto list = root.Find("transitions")) {
            list->ExpectArray();
            for (size_t i = 0; i < list->Size(); ++i) {
                const JsonReader t = list->At(i);
                t.ExpectObject();
                AnimatorTransition tr;
                const JsonReader from = t.Member("from");
                const std::string fromName = from.String();
                // For "Any" the index keeps its initial value; the Animator takes a negative one
                // as leaving from whichever state is playing.
                if (fromName != "Any") {
                    tr.from = c.FindState(fromName);
                    if (tr.from < 0) from.Fail("no state named \"" + fromName + "\"");
                }
                const JsonReader to = t.Member("to");
                const std::string toName = to.String();
                tr.to = c.FindState(toName);
                if (tr.to < 0) to.Fail("no state named \"" + toName + "\"");
                if (const auto conds = t.Find("conditions")) {
                    conds->ExpectArray();
                    for (size_t k = 0; k < conds->Size(); ++k) tr.conditions.push_back(ParseCondition(conds->At(k)));
                }
                tr.hasExitTime = t.Bool("hasExitTime", false);
                tr.exitTime = t.Float("exitTime", 1);
                // The default of 1 passes, so a negative value must come from the document, and
                // Member can fetch the field again to report the problem at its place.
                if (tr.exitTime < 0) t.Member("exitTime").Fail("negative exit time");
                tr.duration = t.Float("duration", 0);
                if (tr.duration < 0) t.Member("duration").Fail("negative duration");
                // With neither, Holds would be true on every frame and the transition would be
                // taken as soon as it was tested.
                if (tr.conditions.empty() && !tr.hasExitTime) t.Fail("a transition needs conditions or an exit time");
                c.transitions_.push_back(std::move(tr));
            }
        }
    } catch (const JsonReadError& e) {
        Report(sourceName, e.what(), error);
        return nullptr;
    }
    return controller;
}

std::string AnimatorController::GetName() const { return name_.empty() ? Asset::GetName() : name_; }

// Gives the position in states_, which serves as the state's identity in transitions and in the
// Animator, or -1 when no name matches. The comparison is exact, including case.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// An inline clip comes first, then the clip found earlier, then a new lookup by path. Null means
// that the state has no clip or that it cannot be found at present; the Animator then plays the
// state without a pose or events.
AnimationClip* AnimatorController::ClipOf(int index) {
    if (index < 0 || static_cast<size_t>(index) >= states_.size()) return nullptr;
    State& s = states_[static_cast<size_t>(index)];
    if (s.inlineClip) return s.inlineClip.get();
    if (s.clipPath.empty()) return nullptr;
    if (AnimationClip* c = s.resolved.Get()) return c;
    // Looked up again while missing: the clip may still be on its way.
    AnimationClip* found = nullptr;
    // A resolver that has been set replaces the asset locator altogether: when it finds nothing,
    // the locator is not asked.
    if (Resolver()) {
        found = Resolver()(s.clipPath);
    } else if (const auto& locator = Template::GetAssetLocator(); locator.find) {
        // An asset of another type under this path turns into null here and counts as not found.
        found = dynamic_cast<AnimationClip*>(locator.find(s.clipPath, AnimationClip::StaticType()));
    }
    // Warned once per state, although the lookup is repeated on each call while the clip is
    // missing; ClipOf runs several times a frame and would flood the log.
    if (!found && !s.warned) {
        s.warned = true;
        Log::Warning("AnimatorController '" + GetName() + "': state '" + s.name + "': clip '" + s.clipPath +
                     "' was not found; the state moves nothing");
    }
    s.resolved = Ref<AnimationClip>(found);
    return found;
}

}  // namespace engine
