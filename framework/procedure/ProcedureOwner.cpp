/*
 * Runs the procedures as a state machine: Initialize fills the list, Start enters one of them,
 * then ChangeState moves between them while Update ticks the current one. Steps run through
 * Guarded, so one that throws is logged and the machine still finishes its own bookkeeping. A step
 * may call back into ChangeState, so leaving_, pending_ and shuttingDown_ tell a nested call what
 * is under way. None of this state is locked; ChangeState alone moves itself to the main thread.
 */
#include "framework/procedure/ProcedureOwner.h"

#include <cxxabi.h>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace framework {
namespace {

std::string TypeName(std::type_index type) {
    int status = 0;
    // The result comes from malloc, hence the free below; when demangling fails the raw name is
    // used and free gets null, which it accepts.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

// Swallows whatever the step throws so that the caller's next lines still run: after a failed
// OnLeave, leaving_ is put back and the next procedure is entered.
template <class F>
void Guarded(const char* step, const ProcedureBase* state, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what(), std::string("Procedure.") + step + " '" + TypeName(typeid(*state)) + "'");
    } catch (...) {
        engine::Log::Exception("unknown exception",
                               std::string("Procedure.") + step + " '" + TypeName(typeid(*state)) + "'");
    }
}

}  // namespace

// Matches the exact dynamic class, so asking for a base class of a listed procedure gives nullptr.
ProcedureBase* ProcedureOwner::Find(std::type_index type) const {
    for (const auto& s : states_) {
        const ProcedureBase& state = *s;
        if (std::type_index(typeid(state)) == type) return s.get();
    }
    return nullptr;
}

void ProcedureOwner::Initialize(std::vector<std::unique_ptr<ProcedureBase>> states) {
    Shutdown();
    for (auto& state : states) {
        if (!state) {
            engine::Log::Warning("Procedure list holds an empty entry; it is skipped.");
            continue;
        }
        const ProcedureBase& made = *state;
        const std::type_index type = typeid(made);
        if (Find(type)) {
            engine::Log::Warning("Procedure '" + TypeName(type) + "' is in the list twice; the second is dropped.");
            continue;
        }
        states_.push_back(std::move(state));
    }
    // By index: nothing may add to the list, but an init step runs game code.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        ProcedureBase* state = states_[i].get();
        Guarded("OnInit", state, [&] { state->OnInit(*this); });
    }
}

bool ProcedureOwner::Start(std::type_index type) {
    if (current_) {
        engine::Log::Warning("The procedure machine is running; it can not start again.");
        return false;
    }
    ProcedureBase* state = Find(type);
    if (!state) {
        engine::Log::Warning("Procedure '" + TypeName(type) +
                             "' is not in the procedure list; the machine stays stopped.");
        return false;
    }
    // Set before OnEnter, so that a ChangeState inside that step finds a started machine and is
    // not refused.
    current_ = state;
    currentStateTime_ = 0;
    Guarded("OnEnter", state, [&] { state->OnEnter(*this); });
    return true;
}

void ProcedureOwner::ChangeState(std::type_index type) {
    if (!engine::MainThread::IsMainThread()) {
        // The posted call goes through every check below with the machine as it is by then, not as
        // it was when the change was asked for.
        engine::MainThread::Post([this, type] { ChangeState(type); });
        return;
    }
    if (shuttingDown_) {
        engine::Log::Warning("The procedure machine is shutting down; no change to '" + TypeName(type) + "'.");
        return;
    }
    ProcedureBase* next = Find(type);
    if (!next) {
        engine::Log::Warning("Procedure '" + TypeName(type) + "' is not in the procedure list; the procedure stays.");
        return;
    }
    if (!current_) {
        engine::Log::Warning("The procedure machine has not started; no change to '" + TypeName(type) + "'.");
        return;
    }
    // Reached from inside an OnLeave. One slot holds the request, so a later one replaces an
    // earlier one.
    if (leaving_) {
        pending_ = next;
        return;
    }
    // With A current, take ChangeState(B) where A's OnLeave asks for C: A leaves, B enters,
    // pending_ is C, so B leaves and C enters. current_ is read again each round because an
    // OnEnter may have changed it.
    for (;;) {
        ProcedureBase* leaving = current_;
        leaving_ = true;
        Guarded("OnLeave", leaving, [&] { leaving->OnLeave(*this, false); });
        leaving_ = false;
        current_ = next;
        currentStateTime_ = 0;
        Guarded("OnEnter", next, [&] { next->OnEnter(*this); });
        if (!pending_) return;
        next = std::exchange(pending_, nullptr);
    }
}

void ProcedureOwner::Update(float elapseSeconds, float realElapseSeconds) {
    if (!current_ || shuttingDown_) return;
    // Added before the step, so the first OnUpdate after an entry already counts its frame: with a
    // 0.5 second frame it reads 0.5, not 0.
    currentStateTime_ += elapseSeconds;
    ProcedureBase* state = current_;
    Guarded("OnUpdate", state, [&] { state->OnUpdate(*this, elapseSeconds, realElapseSeconds); });
}

void ProcedureOwner::Shutdown() {
    if (states_.empty()) return;
    // The steps below run game code; while this is set, a change they ask for on the main thread
    // is refused and Update does nothing.
    shuttingDown_ = true;
    if (ProcedureBase* state = current_) Guarded("OnLeave", state, [&] { state->OnLeave(*this, true); });
    current_ = nullptr;
    pending_ = nullptr;
    for (const auto& s : states_) {
        ProcedureBase* state = s.get();
        Guarded("OnDestroy", state, [&] { state->OnDestroy(*this); });
    }
    // Freed only after every OnDestroy has run, so one procedure can still look up another in its
    // own OnDestroy.
    states_.clear();
    currentStateTime_ = 0;
    leaving_ = false;
    shuttingDown_ = false;
}

}  // namespace framework
