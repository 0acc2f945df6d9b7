#include "framework/FrameworkHooks.h"

#include "engine/EngineHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "framework/event/EventPool.h"
#include "framework/procedure/Procedure.h"
#include "framework/reference/ReferencePool.h"
#include "framework/resource/Resource.h"
#include "framework/ui/UI.h"

namespace framework {

void InstallFrameworkHooks() {
    engine::InstallEngineHooks();
    static bool installed = false;
    if (installed) return;
    installed = true;

    using engine::Engine;
    using engine::EnginePhase;
    using engine::HookPriority;
    using engine::Time;
    // Before the updates, in this order: finished loads call back (a form that finished
    // loading opens now), then queued events reach their handlers (the load callbacks'
    // too), then the forms update seeing this frame's tweens, loads and events, then the
    // procedure, which reads what the forms did.
    Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::Resource, "Resource.Update",
                         [] { Resource::Update(); });
    Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::EventPool, "EventPool.Update",
                         [] { EventPool::Update(); });
    Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::Forms, "UI.Update",
                         [] { UI::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::Procedure, "Procedure.Update",
                         [] { Procedure::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });

    // The procedure leaves first (it may close forms and fire events), then the loads and
    // the forms go; the event pool after them, so nothing they queued outlives the world;
    // the reference pool last, as everything above gives its objects back to it.
    Engine::AddResetHook([] {
        Procedure::Shutdown();
        Resource::Reset();
        UI::Reset();
        EventPool::Reset();
        ReferencePool::Clear();
    });
}

}  // namespace framework
