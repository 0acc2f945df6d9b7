#include "engine/animation/AnimatorController.h"

#include <cmath>
#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Template.h"

namespace engine {

ENGINE_REGISTER(AnimatorController, "engine.AnimatorController")

namespace {

struct ControllerError {
    std::string path;
    std::string message;
};

[[noreturn]] void Fail(const std::string& path, std::string message) {
    throw ControllerError{path, std::move(message)};
}

void Report(const std::string& sourceName, const std::string& problem, std::string* error) {
    if (error) *error = problem;
    else Log::Warning("AnimatorController '" + sourceName + "': " + problem + "; the controller is not loaded");
}

AnimatorController::ClipResolver& Resolver() {
    static AnimatorController::ClipResolver resolver;
    return resolver;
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

float Number(const Json& parent, const char* key, const std::string& path, float fallback) {
    const auto it = parent.find(key);
    if (it == parent.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>())) Fail(path + "." + key, "expected a number");
    return it->get<float>();
}

bool Flag(const Json& parent, const char* key, const std::string& path, bool fallback) {
    const auto it = parent.find(key);
    if (it == parent.end()) return fallback;
    if (!it->is_boolean()) Fail(path + "." + key, "expected true or false");
    return it->get<bool>();
}

AnimatorCondition ParseCondition(const Json& c, const std::string& path) {
    if (!c.is_object()) Fail(path, "expected an object");
    AnimatorCondition cond;
    auto comparison = [&](std::initializer_list<std::pair<const char*, AnimatorCondition::Mode>> modes) {
        int found = 0;
        for (const auto& [key, mode] : modes) {
            if (!c.contains(key)) continue;
            cond.mode = mode;
            cond.threshold = Number(c, key, path, 0);
            ++found;
        }
        if (found != 1) Fail(path, "expected exactly one comparison");
    };
    if (c.contains("trigger")) {
        cond.parameter = Text(c, "trigger", path, true);
        cond.mode = AnimatorCondition::Mode::Trigger;
    } else if (c.contains("bool")) {
        cond.parameter = Text(c, "bool", path, true);
        cond.mode = Flag(c, "value", path, true) ? AnimatorCondition::Mode::If : AnimatorCondition::Mode::IfNot;
    } else if (c.contains("float")) {
        cond.parameter = Text(c, "float", path, true);
        cond.kind = AnimatorCondition::Kind::Float;
        comparison({{"greater", AnimatorCondition::Mode::Greater}, {"less", AnimatorCondition::Mode::Less}});
    } else if (c.contains("int")) {
        cond.parameter = Text(c, "int", path, true);
        cond.kind = AnimatorCondition::Kind::Int;
        comparison({{"equals", AnimatorCondition::Mode::Equals},
                    {"notEqual", AnimatorCondition::Mode::NotEqual},
                    {"greater", AnimatorCondition::Mode::Greater},
                    {"less", AnimatorCondition::Mode::Less}});
    } else {
        Fail(path, "expected \"trigger\", \"bool\", \"float\" or \"int\"");
    }
    if (cond.parameter.empty()) Fail(path, "empty parameter name");
    cond.parameterHash = Animator::StringToHash(cond.parameter);
    return cond;
}

}  // namespace

void AnimatorController::SetClipResolver(ClipResolver resolver) { Resolver() = std::move(resolver); }

std::unique_ptr<AnimatorController> AnimatorController::Parse(std::string_view json, const std::string& sourceName,
                                                              std::string* error) {
    Json document;
    try {
        document = Json::parse(json);
    } catch (const std::exception& e) {
        Report(sourceName, std::string("not valid JSON (") + e.what() + ")", error);
        return nullptr;
    }
    return FromJson(document, sourceName, error);
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const Json& document, const std::string& sourceName,
                                                                 std::string* error) {
    auto controller = std::make_unique<AnimatorController>();
    AnimatorController& c = *controller;
    try {
        if (!document.is_object()) Fail("$", "expected an object");
        c.name_ = Text(document, "name", "$", false);
        if (c.name_.empty()) c.name_ = std::filesystem::path(sourceName).stem().string();
        const auto states = document.find("states");
        if (states == document.end()) Fail("$", "missing \"states\"");
        if (!states->is_array() || states->empty()) Fail("$.states", "expected a non-empty array of states");
        for (size_t i = 0; i < states->size(); ++i) {
            const std::string path = "$.states[" + std::to_string(i) + "]";
            const Json& s = (*states)[i];
            if (!s.is_object()) Fail(path, "expected an object");
            State state;
            state.name = Text(s, "name", path, true);
            if (state.name.empty()) Fail(path + ".name", "empty state name");
            if (c.FindState(state.name) >= 0) Fail(path + ".name", "duplicate state \"" + state.name + "\"");
            state.nameHash = Animator::StringToHash(state.name);
            state.fullPathHash = Animator::StringToHash("Base Layer." + state.name);
            if (const auto clip = s.find("clip"); clip != s.end()) {
                if (clip->is_string()) {
                    state.clipPath = clip->get<std::string>();
                } else if (clip->is_object()) {
                    std::string problem;
                    state.inlineClip = AnimationClip::FromJson(*clip, sourceName, path + ".clip", &problem);
                    if (!state.inlineClip) throw ControllerError{"", problem};
                } else if (!clip->is_null()) {
                    Fail(path + ".clip", "expected an asset path or a clip object");
                }
            }
            state.speed = Number(s, "speed", path, 1);
            state.loop = Flag(s, "loop", path, false);
            c.states_.push_back(std::move(state));
        }
        if (document.contains("defaultState")) {
            const std::string name = Text(document, "defaultState", "$", true);
            c.defaultState_ = c.FindState(name);
            if (c.defaultState_ < 0) Fail("$.defaultState", "no state named \"" + name + "\"");
        }
        if (const auto list = document.find("transitions"); list != document.end()) {
            if (!list->is_array()) Fail("$.transitions", "expected an array");
            for (size_t i = 0; i < list->size(); ++i) {
                const std::string path = "$.transitions[" + std::to_string(i) + "]";
                const Json& t = (*list)[i];
                if (!t.is_object()) Fail(path, "expected an object");
                AnimatorTransition tr;
                const std::string from = Text(t, "from", path, true);
                if (from != "Any") {
                    tr.from = c.FindState(from);
                    if (tr.from < 0) Fail(path + ".from", "no state named \"" + from + "\"");
                }
                const std::string to = Text(t, "to", path, true);
                tr.to = c.FindState(to);
                if (tr.to < 0) Fail(path + ".to", "no state named \"" + to + "\"");
                if (const auto conds = t.find("conditions"); conds != t.end()) {
                    if (!conds->is_array()) Fail(path + ".conditions", "expected an array");
                    for (size_t k = 0; k < conds->size(); ++k)
                        tr.conditions.push_back(
                            ParseCondition((*conds)[k], path + ".conditions[" + std::to_string(k) + "]"));
                }
                tr.hasExitTime = Flag(t, "hasExitTime", path, false);
                tr.exitTime = Number(t, "exitTime", path, 1);
                if (tr.exitTime < 0) Fail(path + ".exitTime", "negative exit time");
                tr.duration = Number(t, "duration", path, 0);
                if (tr.duration < 0) Fail(path + ".duration", "negative duration");
                if (tr.conditions.empty() && !tr.hasExitTime)
                    Fail(path, "a transition needs conditions or an exit time");
                c.transitions_.push_back(std::move(tr));
            }
        }
    } catch (const ControllerError& e) {
        Report(sourceName, e.path.empty() ? e.message : e.path + ": " + e.message, error);
        return nullptr;
    }
    return controller;
}

std::string AnimatorController::GetName() const { return name_.empty() ? Asset::GetName() : name_; }

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

AnimationClip* AnimatorController::ClipOf(int index) {
    if (index < 0 || static_cast<size_t>(index) >= states_.size()) return nullptr;
    State& s = states_[static_cast<size_t>(index)];
    if (s.inlineClip) return s.inlineClip.get();
    if (s.clipPath.empty()) return nullptr;
    if (AnimationClip* c = s.resolved.Get()) return c;
    // Looked up again while missing: the clip may still be on its way.
    AnimationClip* found = nullptr;
    if (Resolver()) {
        found = Resolver()(s.clipPath);
    } else if (const auto& locator = Template::GetAssetLocator(); locator.find) {
        found = dynamic_cast<AnimationClip*>(locator.find(s.clipPath, AnimationClip::StaticType()));
    }
    if (!found && !s.warned) {
        s.warned = true;
        Log::Warning("AnimatorController '" + GetName() + "': state '" + s.name + "': clip '" + s.clipPath +
                     "' was not found; the state moves nothing");
    }
    s.resolved = Ref<AnimationClip>(found);
    return found;
}

}  // namespace engine
