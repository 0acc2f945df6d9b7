/*
 * Forwards the static calls to one shared machine, which is built on the first call to Owner and
 * lives until the program exits.
 */
#include "framework/procedure/Procedure.h"

#include <utility>

namespace framework {

ProcedureOwner& Procedure::Owner() {
    static ProcedureOwner owner;
    return owner;
}

void Procedure::Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures) {
    Owner().Initialize(std::move(procedures));
}

void Procedure::Update(float elapseSeconds, float realElapseSeconds) {
    Owner().Update(elapseSeconds, realElapseSeconds);
}

void Procedure::Shutdown() { Owner().Shutdown(); }

}  // namespace framework
