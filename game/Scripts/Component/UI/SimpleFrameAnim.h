#pragma once
// A sprite frame animation on the image of its object, stepped in game time: at most one
// frame step per engine frame, once more than 1 / fps seconds have gathered (the excess
// is dropped). Playing starts from the frame after the current one; at an end it wraps
// with loop, or stops on the last shown frame and calls the end action.
#include <any>
#include <functional>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Tallmoor {

class SimpleFrameAnim : public engine::MonoBehaviour {
    ENGINE_OBJECT(SimpleFrameAnim, engine::MonoBehaviour)
public:
    using EndAction = std::function<void(const std::any&)>;

    // Authored.
    std::vector<engine::Ref<engine::Sprite>> spriteFrames;
    float fps = 20;
    bool autoPlay = false;
    bool loop = false;
    bool nativeSize = true;

    // Run-time.
    bool isPlaying = false;
    bool forward = true;

    int FrameCount() const { return static_cast<int>(spriteFrames.size()); }
    int CurFrame() const { return mCurFrame; }

    void Play();
    void PlayReverse();
    void Pause() { isPlaying = false; }
    // Playing again in the direction it had.
    void Resume() { isPlaying = true; }
    // Back to frame 0, shown, not playing.
    void Stop();
    // Back to frame 0, shown, playing forward.
    void Rewind();
    // Shows frame `idx` (at its native size with nativeSize); a frame that does not exist
    // shows nothing new.
    void SetSprite(int idx);
    // Replaces the end action and the value handed to it.
    void AddAnimPlayEndListener(EndAction action, std::any caller);

    static void Bind(engine::TypeBuilder<SimpleFrameAnim>& b);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Image> image_;
    int mCurFrame = 0;
    // Seconds since the last frame step.
    float mDelta = 0;
    EndAction animPlayEndAction;
    std::any caller;
};

}  // namespace Tallmoor
