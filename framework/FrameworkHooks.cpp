// The framework's share of the engine frame and of a world reset.
#include "engine/core/Engine.h"
#include "framework/event/EventPool.h"
#include "framework/reference/ReferencePool.h"

namespace framework {
namespace {

[[maybe_unused]] const bool hooked = [] {
    // Before the updates, so that components see this frame's events in their Update.
    engine::Engine::AddPhaseHook(engine::EnginePhase::BeforeUpdate, [] { EventPool::Update(); });
    // The event pool first: its queued events go back to the reference pool, which is
    // emptied after.
    engine::Engine::AddResetHook([] {
        EventPool::Reset();
        ReferencePool::Clear();
    });
    return true;
}();

}  // namespace
}  // namespace framework
