#pragma once
// The base of the hint views: small animated pointers that show where and how to act.
// A trigger marks the view playing and hands the points or the anchors (scene objects whose
// world positions are used) to the view; Stop hides it. Hint data a view cannot show (too
// few points or pointers, a missing anchor, anchors for the double tap) is one warning and
// leaves the view hidden; it never throws into the caller.
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Tallmoor {

class LevelTipsBase : public engine::MonoBehaviour {
    ENGINE_OBJECT(LevelTipsBase, engine::MonoBehaviour)
public:
    using Points = std::vector<engine::Vector2>;
    using Anchors = std::vector<engine::Ref<engine::Transform>>;

    // Whether the view repeats its cycle; read at the end of each cycle.
    bool loop = true;
    // True from a trigger until Stop; read at the end of each cycle.
    bool isPlay = false;

    void Trigger(const Points& points);
    void Trigger(const Anchors& anchors);
    void Stop();

    // The animation component of the view's own object, looked up on first use and kept.
    engine::Animation* Anim();

    static void Bind(engine::TypeBuilder<LevelTipsBase>& b);

protected:
    virtual void TriggerFunc(const Points& points) = 0;
    virtual void TriggerFunc(const Anchors& anchors) = 0;
    // Deactivates the view's object, which ends its loop routine at once.
    virtual void StopFunc();

    // Bad hint data: one warning, and the view shows nothing (as after Stop).
    void Refuse(engine::Coroutine& current, const std::string& why);
    // Stops the previous loop, shows the view and runs the new loop as `current`.
    void Restart(engine::Coroutine& current, engine::Routine loop);

    // Plays `name` on `animation`, stopping its other clips; nothing without an animation.
    static void PlayClip(engine::Animation* animation, const std::string& name);
    static void StopClips(engine::Animation* animation);
    // The clip's length in seconds; 0 when the animation or the clip is missing.
    static float ClipLength(engine::Animation* animation, const std::string& name);

private:
    engine::Ref<engine::Animation> anim_;
};

}  // namespace Tallmoor
