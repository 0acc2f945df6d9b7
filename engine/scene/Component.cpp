/*
 * Connects a component to its game object and to the two subsystems that drive it. SetEnabled
 * turns a flag change into World notifications, and the coroutine methods hand over to
 * RoutineScheduler with this behaviour as the owner.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_REGISTER(Component, "engine.Component")
ENGINE_REGISTER(Behaviour, "engine.Behaviour")

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

std::string Component::GetName() const { return gameObject_ ? gameObject_->name() : std::string(); }

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is already stored, so on an inactive object the change is kept without notifying
    // World.
    if (!IsAlive() || destroying_ || !gameObject() || !gameObject()->activeInHierarchy()) return;
    if (value) {
        if (!awoken_) World::Wake(*this);
        // Wake may have changed the state, so it is read again; enableNotified_ prevents a second
        // enable notice.
        if (enabled_ && !enableNotified_ && gameObject()->activeInHierarchy()) World::NotifyEnable(*this);
    } else if (enableNotified_) {
        World::NotifyDisable(*this);
    }
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!routine.Valid()) return {};
    // enabled_ is not tested: a disabled behaviour on an active object can still start routines.
    if (!IsAlive() || destroying_ || !gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + GetName() + "' is inactive!");
        return {};
    }
    return Coroutine(RoutineScheduler::Start(*this, std::move(routine)));
}

void Behaviour::StopCoroutine(const Coroutine& routine) { RoutineScheduler::Stop(routine.State()); }

void Behaviour::StopAllCoroutines() { RoutineScheduler::StopAll(*this); }

void Behaviour::Bind(TypeBuilder<Behaviour>& b) {
    b.Field("enabled", &Behaviour::enabled_);
    b.Method("set_enabled", &Behaviour::SetEnabled);
}

}  // namespace engine
