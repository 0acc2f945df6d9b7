#include "framework/procedure/Procedure.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace framework {
namespace {

[[maybe_unused]] const bool hooked = [] {
    engine::Engine::AddPhaseHook(engine::EnginePhase::BeforeUpdate, [] {
        Procedure::Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    });
    engine::Engine::AddResetHook([] { Procedure::Shutdown(); });
    return true;
}();

}  // namespace

ProcedureOwner& Procedure::Owner() {
    static ProcedureOwner owner;
    return owner;
}

void Procedure::Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures) {
    Owner().Initialize(std::move(procedures));
}

void Procedure::Update(float elapseSeconds, float realElapseSeconds) { Owner().Update(elapseSeconds, realElapseSeconds); }

void Procedure::Shutdown() { Owner().Shutdown(); }

}  // namespace framework
