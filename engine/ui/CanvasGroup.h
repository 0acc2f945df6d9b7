#pragma once
// A subtree's shared alpha and its switches for interaction and pointer hits. Groups
// multiply down the hierarchy until one that ignores its parent groups.
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Behaviour {
    ENGINE_OBJECT(CanvasGroup, Behaviour)
public:
    // Always in [0, 1], whatever was authored.
    float alpha() const;
    void SetAlpha(float value);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // What the enabled groups on `go` and above it make of its content.
    static float EffectiveAlpha(const GameObject& go);
    static bool EffectiveInteractable(const GameObject& go);
    static bool EffectiveBlocksRaycasts(const GameObject& go);

    static void Bind(TypeBuilder<CanvasGroup>& b);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
