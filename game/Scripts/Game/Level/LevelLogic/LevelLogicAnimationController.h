#pragma once
// Scrubs one clip state of the legacy animation on its own object by hand: frame steps,
// jumps to a progress, and timed plays toward a progress that report their arrival.
#include <string>

#include "engine/animation/Animation.h"
#include "engine/events/InspectorEvent.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicAnimationController : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicAnimationController, LevelLogicBase)
public:
    // One frame at 60 frames per second, the step of NextFrame and LastFrame.
    static constexpr float FRAME_STEP = 1.0f / 60.0f;

    // The clip to drive; empty takes the animation's first clip state (and its name).
    std::string animName;
    // Seconds of clip per second for PlayToProgress.
    float speed = 1;
    // Raised with the target progress when a PlayToProgress arrives.
    engine::InspectorEvent<float> playEndEvent;
    // The driven state, found at creation; empty when the template does not provide it.
    engine::Ref<engine::AnimationState> animationState;

    engine::AnimationState* GetState() const { return animationState.Get(); }
    void NextFrame();
    void LastFrame();
    // Jumps to progress (clamped to [0, 1]) times the clip length.
    void SetProgress(float progress);
    // For the next PlayToProgress; a play already running keeps its rate.
    void SetSpeed(float value);
    // Plays toward progress (not clamped) times the clip length, backwards when the target
    // lies behind, and raises playEndEvent on arrival. Arrival is judged at fixed steps.
    void PlayToProgress(float progress);
    // Freezes the clip where it stands; any play in progress ends without its event.
    void Stop();

    static void Bind(engine::TypeBuilder<LevelLogicAnimationController>& b);

protected:
    void Awake() override;

private:
    // The state, enabled at full weight so the pose of the set time shows; nullptr if none.
    engine::AnimationState* Show();
    engine::Routine PlayRoutine(float progress);
};

}  // namespace Tallmoor
