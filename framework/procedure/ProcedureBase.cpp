/*
 * The steps do nothing by default, and the untemplated ChangeState reaches the machine's private
 * ChangeState through friendship, which a derived procedure does not inherit.
 */
#include "framework/procedure/ProcedureBase.h"

#include "framework/procedure/ProcedureOwner.h"

namespace framework {

void ProcedureBase::OnInit(ProcedureOwner&) {}
void ProcedureBase::OnEnter(ProcedureOwner&) {}
void ProcedureBase::OnUpdate(ProcedureOwner&, float, float) {}
void ProcedureBase::OnLeave(ProcedureOwner&, bool) {}
void ProcedureBase::OnDestroy(ProcedureOwner&) {}

void ProcedureBase::ChangeState(ProcedureOwner& procedureOwner, std::type_index type) {
    procedureOwner.ChangeState(type);
}

}  // namespace framework
