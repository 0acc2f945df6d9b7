#pragma once
// The procedure machine: the list of procedures, the current one and how long it has
// been current. A change of state is immediate on the main thread: the current
// procedure's OnLeave, then the new one's OnEnter, before ChangeState returns (a change
// asked inside OnEnter therefore runs inside it, and the rest of that OnEnter runs with
// the new procedure current). A change asked inside an OnLeave waits until the change
// under way has entered its procedure, and runs right after. A change asked from another
// thread is posted to the main thread and made at the start of the next frame.
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/procedure/ProcedureBase.h"

namespace framework {

class ProcedureOwner {
public:
    ProcedureOwner() = default;
    ProcedureOwner(const ProcedureOwner&) = delete;
    ProcedureOwner& operator=(const ProcedureOwner&) = delete;

    bool IsRunning() const { return current_ != nullptr; }
    ProcedureBase* CurrentState() const { return current_; }
    // Scaled seconds since the current procedure was entered.
    float CurrentStateTime() const { return currentStateTime_; }
    int StateCount() const { return static_cast<int>(states_.size()); }

    template <class T>
    bool HasState() const {
        return Find(typeid(T)) != nullptr;
    }
    template <class T>
    T* GetState() const {
        return static_cast<T*>(Find(typeid(T)));
    }

private:
    friend class ProcedureBase;
    friend class Procedure;

    // Replaces the machine (the old one is shut down first) and runs every OnInit in order.
    // A null entry or a second procedure of the same class is dropped with a warning.
    void Initialize(std::vector<std::unique_ptr<ProcedureBase>> states);
    bool Start(std::type_index type);
    void ChangeState(std::type_index type);
    void Update(float elapseSeconds, float realElapseSeconds);
    // OnLeave(isShutdown) of the current one, then every OnDestroy; the machine is empty after.
    void Shutdown();

    ProcedureBase* Find(std::type_index type) const;

    std::vector<std::unique_ptr<ProcedureBase>> states_;
    ProcedureBase* current_ = nullptr;
    float currentStateTime_ = 0;
    bool leaving_ = false;
    bool shuttingDown_ = false;
    ProcedureBase* pending_ = nullptr;  // asked for during a leave step
};

}  // namespace framework
