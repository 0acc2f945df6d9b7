#pragma once
// A state of the procedure machine. A procedure derives this, overrides the steps it
// needs (each override runs the base's step first) and changes the machine's state with
// ChangeState<T>(procedureOwner) from any of its steps or from a callback it set up.
//
//   OnInit     once, when the machine is made
//   OnEnter    the machine entered this procedure
//   OnUpdate   every frame while current (scaled and real seconds)
//   OnLeave    the machine leaves it; isShutdown when the machine is shut down
//   OnDestroy  once, when the machine is shut down
#include <typeindex>

namespace framework {

class ProcedureOwner;

class ProcedureBase {
public:
    ProcedureBase() = default;
    ProcedureBase(const ProcedureBase&) = delete;
    ProcedureBase& operator=(const ProcedureBase&) = delete;
    virtual ~ProcedureBase() = default;

protected:
    virtual void OnInit(ProcedureOwner& procedureOwner);
    virtual void OnEnter(ProcedureOwner& procedureOwner);
    virtual void OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds);
    virtual void OnLeave(ProcedureOwner& procedureOwner, bool isShutdown);
    virtual void OnDestroy(ProcedureOwner& procedureOwner);

    template <class T>
    void ChangeState(ProcedureOwner& procedureOwner);

private:
    friend class ProcedureOwner;
    static void ChangeState(ProcedureOwner& procedureOwner, std::type_index type);
};

template <class T>
void ProcedureBase::ChangeState(ProcedureOwner& procedureOwner) {
    ChangeState(procedureOwner, typeid(T));
}

}  // namespace framework
