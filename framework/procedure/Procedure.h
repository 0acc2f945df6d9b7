#pragma once
// The procedure machine of the program: a list of procedures, one of them current,
// updated every frame before the components' updates.
//
//   std::vector<std::unique_ptr<ProcedureBase>> list;
//   list.push_back(std::make_unique<ProcedureLaunch>());
//   list.push_back(std::make_unique<ProcedurePreload>());
//   Procedure::Initialize(std::move(list));
//   Procedure::StartProcedure<ProcedureLaunch>();
//
// How a change of state runs (immediate; inside OnLeave or off the main thread, later) is
// described in ProcedureOwner.h. A world reset shuts the machine down: the current
// procedure leaves with isShutdown true and every procedure's OnDestroy runs.
#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/procedure/ProcedureBase.h"
#include "framework/procedure/ProcedureOwner.h"

namespace framework {

class Procedure {
public:
    static void Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures);
    // Enters T; a warning when T is not in the list or the machine already runs.
    template <class T>
    static bool StartProcedure() {
        return Owner().Start(typeid(T));
    }
    // nullptr before the start.
    static ProcedureBase* CurrentProcedure() { return Owner().CurrentState(); }
    static float CurrentProcedureTime() { return Owner().CurrentStateTime(); }
    template <class T>
    static bool HasProcedure() {
        return Owner().HasState<T>();
    }
    template <class T>
    static T* GetProcedure() {
        return Owner().GetState<T>();
    }
    static ProcedureOwner& Owner();

    // The machine's frame: the engine calls it before the updates.
    static void Update(float elapseSeconds, float realElapseSeconds);
    static void Shutdown();
};

}  // namespace framework
