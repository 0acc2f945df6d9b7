/*
 * Holds the shared play state and coroutine handling of the hint views. Trigger sets isPlay and
 * passes the data to the derived TriggerFunc, which can call Restart to run its loop or Refuse to
 * give up; Refuse and outside callers end in Stop, which clears the flag and hides the object.
 */
#include "game/Scripts/Game/Level/LevelTips/LevelTipsBase.h"

#include <utility>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelTipsBase, "Tallmoor.LevelTipsBase")

void LevelTipsBase::Bind(engine::TypeBuilder<LevelTipsBase>& b) {
    b.Field("loop", &LevelTipsBase::loop);
    b.Method("Stop", &LevelTipsBase::Stop);
}

void LevelTipsBase::Trigger(const Points& points) {
    // Set before the call: TriggerFunc may refuse the data, and the Stop inside Refuse must have
    // the last word on the flag.
    isPlay = true;
    TriggerFunc(points);
}

void LevelTipsBase::Trigger(const Anchors& anchors) {
    isPlay = true;
    TriggerFunc(anchors);
}

void LevelTipsBase::Stop() {
    isPlay = false;
    StopFunc();
}

void LevelTipsBase::StopFunc() {
    if (engine::GameObject* go = gameObject()) go->SetActive(false);
}

void LevelTipsBase::Refuse(engine::Coroutine& current, const std::string& why) {
    Logger::Warn("[" + GetType().ShortName() + "] '" + GetName() + "' " + why + "; nothing is shown.");
    // The caller's handle is emptied before the stop, so it no longer names a routine that is
    // ending.
    const engine::Coroutine previous = std::exchange(current, {});
    StopCoroutine(previous);
    Stop();
}

void LevelTipsBase::Restart(engine::Coroutine& current, engine::Routine loop) {
    const engine::Coroutine previous = std::exchange(current, {});
    StopCoroutine(previous);
    // Stop leaves the object inactive, and routines end with an inactive object, so it is
    // activated before the new loop starts.
    if (engine::GameObject* go = gameObject()) go->SetActive(true);
    current = StartCoroutine(std::move(loop));
}

void LevelTipsBase::PlayClip(engine::Animation* animation, const std::string& name) {
    if (animation) animation->Play(name);
}

void LevelTipsBase::StopClips(engine::Animation* animation) {
    if (animation) animation->Stop();
}

float LevelTipsBase::ClipLength(engine::Animation* animation, const std::string& name) {
    const engine::AnimationState* state = animation ? animation->GetState(name) : nullptr;
    return state ? state->length() : 0.0f;
}

engine::Animation* LevelTipsBase::Anim() {
    // A failed lookup is not remembered: without the component, each call searches again, so one
    // added later is found.
    if (!anim_) anim_ = engine::Ref<engine::Animation>(GetComponent<engine::Animation>());
    return anim_.Get();
}

}  // namespace Tallmoor
