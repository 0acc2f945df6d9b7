/*
 * Steps an index through the sprite list and puts the sprite at that index on the image. The
 * controls set the playing flag, the direction and, for Stop and Rewind, the index; Update does
 * the stepping. Pausing leaves the index and the gathered time alone.
 */
#include "game/Scripts/Component/UI/SimpleFrameAnim.h"

#include "engine/core/TypeBuilder.h"

#include <utility>

#include "engine/core/Time.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(SimpleFrameAnim, "Tallmoor.SimpleFrameAnim")

void SimpleFrameAnim::Bind(engine::TypeBuilder<SimpleFrameAnim>& b) {
    b.Field("spriteFrames", &SimpleFrameAnim::spriteFrames)
        .Field("fps", &SimpleFrameAnim::fps)
        .Field("autoPlay", &SimpleFrameAnim::autoPlay)
        .Field("loop", &SimpleFrameAnim::loop)
        .Field("nativeSize", &SimpleFrameAnim::nativeSize);
    b.Method("Play", &SimpleFrameAnim::Play)
        .Method("PlayReverse", &SimpleFrameAnim::PlayReverse)
        .Method("Pause", &SimpleFrameAnim::Pause)
        .Method("Resume", &SimpleFrameAnim::Resume)
        .Method("Stop", &SimpleFrameAnim::Stop)
        .Method("Rewind", &SimpleFrameAnim::Rewind)
        .Method("SetSprite", &SimpleFrameAnim::SetSprite);
}

void SimpleFrameAnim::Awake() {
    image_ = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    if (!image_) Logger::Warn("[SimpleFrameAnim] '" + gameObject()->name() + "' has no image.");
}

void SimpleFrameAnim::Start() {
    // Overwrites the flag, so a Play that should last must come after Start.
    isPlaying = autoPlay;
    if (autoPlay) forward = true;
}

void SimpleFrameAnim::Play() {
    isPlaying = true;
    forward = true;
}

void SimpleFrameAnim::PlayReverse() {
    isPlaying = true;
    forward = false;
}

void SimpleFrameAnim::Stop() {
    mCurFrame = 0;
    SetSprite(0);
    isPlaying = false;
}

void SimpleFrameAnim::Rewind() {
    mCurFrame = 0;
    SetSprite(0);
    isPlaying = true;
    forward = true;
}

// Changes only the picture: mCurFrame stays, so playing goes on from its own index.
void SimpleFrameAnim::SetSprite(int idx) {
    engine::Image* image = image_.Get();
    if (!image || idx < 0 || idx >= FrameCount()) return;
    image->SetSprite(spriteFrames[static_cast<size_t>(idx)].Get());
    if (nativeSize) image->SetNativeSize();
}

void SimpleFrameAnim::AddAnimPlayEndListener(EndAction action, std::any value) {
    animPlayEndAction = std::move(action);
    caller = std::move(value);
}

void SimpleFrameAnim::Update() {
    if (!isPlaying || FrameCount() <= 0) return;
    mDelta += engine::Time::deltaTime();
    // At 20 fps the limit is 0.05 s: with engine frames of 0.03 s the step comes on the second, at
    // 0.06 s. An fps of 0 makes the limit infinite, so the frame holds.
    if (!(mDelta > 1 / fps)) return;
    mCurFrame += forward ? 1 : -1;
    mDelta = 0;
    if (mCurFrame >= 0 && mCurFrame < FrameCount()) {
        SetSprite(mCurFrame);
        return;
    }
    // With 4 frames, forward from 3 reaches 4 and wraps to 0, and reverse from 0 reaches -1 and
    // wraps to 3. Without loop only the index wraps and the picture stays.
    mCurFrame = mCurFrame < 0 ? FrameCount() - 1 : 0;
    if (loop) {
        SetSprite(mCurFrame);
        return;
    }
    // Cleared before the action runs, so that the action can start playing again.
    isPlaying = false;
    if (animPlayEndAction) {
        // A copy: the action may replace itself.
        const EndAction action = animPlayEndAction;
        action(caller);
    }
}

}  // namespace Tallmoor
