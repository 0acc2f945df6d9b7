#include "engine/core/Application.h"

#include "engine/scene/World.h"

namespace engine {

void Application::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    World::SendApplicationQuit();
}

void Application::SendPause(bool paused) {
    paused_ = paused;
    World::SendApplicationPause(paused);
}

void Application::SendFocus(bool focused) {
    focused_ = focused;
    World::SendApplicationFocus(focused);
}

void Application::Reset() {
    focused_ = true;
    paused_ = false;
    quitRequested_ = false;
}

}  // namespace engine
