/*
 * Keeps one screen picture in a function-local static and redraws it through CanvasRenderer when
 * it is absent, from another frame or of another size.
 */
#include "engine/render/ScreenBuffer.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

struct State {
    std::unique_ptr<Texture2D> frame;
    int frameCount = -1;
};

State& Current() {
    static State state;
    return state;
}

// Runs during static initialisation; the hook drops the picture on an engine reset.
[[maybe_unused]] const bool screenBufferResetRegistered = (Engine::AddResetHook([] { ScreenBuffer::Reset(); }), true);

}  // namespace

const Texture2D& ScreenBuffer::Frame() {
    State& s = Current();
    if (!s.frame || s.frameCount != Time::frameCount() || s.frame->width() != Screen::width() ||
        s.frame->height() != Screen::height()) {
        Render();
    }
    return *s.frame;
}

void ScreenBuffer::Render() {
    State& s = Current();
    // The texture is reused while the size holds, so a reference from Frame sees later redraws but
    // dangles after a resize or Reset.
    if (!s.frame || s.frame->width() != Screen::width() || s.frame->height() != Screen::height()) {
        s.frame = std::make_unique<Texture2D>(Screen::width(), Screen::height());
        s.frame->SetPath("Screen");
    }
    CanvasRenderer::Render(*s.frame);
    s.frameCount = Time::frameCount();
}

void ScreenBuffer::Reset() { Current() = State{}; }

}  // namespace engine
