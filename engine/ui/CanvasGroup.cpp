/*
 * Combines the alpha and the two switches of the enabled groups that apply to an object. The three
 * Effective functions share one upward walk, ForEachGroup, and differ only in how they fold the
 * values; nothing is cached, so a change shows at the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/util/Mathf.h"

namespace engine {

ENGINE_REGISTER(CanvasGroup, "engine.CanvasGroup")

namespace {

// NaN fails every comparison with a bound, so it is turned into 0 before the clamp.
float Clamped(float v) { return std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }

// Visits the enabled groups from `go` upwards, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& go, F&& fn) {
    for (const Transform* t = go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            // A disabled group is passed over entirely, so its ignoreParentGroups does not end the
            // walk either.
            if (!g || !g->isActiveAndEnabled()) continue;
            fn(*g);
            // The stop waits until the object's remaining components are visited, so a second
            // group beside this one still counts.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

// Clamped on reading too, as Bind exposes alpha_ directly and bypasses SetAlpha.
float CanvasGroup::alpha() const { return Clamped(alpha_); }

void CanvasGroup::SetAlpha(float value) { alpha_ = Clamped(value); }

// Groups of 0.5 on the object and 0.5 on its parent give 0.25; with no groups the result is 1.
float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1;
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

// One group switched off is enough to turn the result off, and a nearer group cannot turn it back
// on.
bool CanvasGroup::EffectiveInteractable(const GameObject& go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { on = on && g.interactable_; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts_; });
    return on;
}

void CanvasGroup::Bind(TypeBuilder<CanvasGroup>& b) {
    b.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
    b.Method("set_alpha", &CanvasGroup::SetAlpha)
        .Method("set_interactable", &CanvasGroup::SetInteractable)
        .Method("set_blocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

}  // namespace engine
