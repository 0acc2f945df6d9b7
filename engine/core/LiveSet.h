#pragma once
// The live members of one kind of behaviour, for a module that advances them all once per
// frame (audio sources, animations, animators): a member joins when enabled, leaves when
// disabled or destroyed, and a world reset forgets them all.
//
//   LiveSet<Animator>& Live();             // one static set per kind
//   void Animator::OnEnable() { Live().Add(this); }
//   void Animator::UpdateAll(float dt) { Live().ForEachLive([dt](Animator& a) { a.Advance(dt); }); }
#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class LiveSet {
public:
    // Once: a member already in the set stays where it is.
    void Add(T* member) {
        if (std::none_of(items_.begin(), items_.end(), [member](const Ref<T>& r) { return r.Get() == member; }))
            items_.emplace_back(member);
    }
    // Also drops members destroyed since the last pass.
    void Remove(const T* member) {
        std::erase_if(items_, [member](const Ref<T>& r) { return !r || r.Get() == member; });
    }

    // Calls `fn` on every member that is active and enabled, in joining order, over the
    // members at the start of the pass: one that joins during it waits for the next pass,
    // one that is disabled or destroyed during it is skipped. The pass reuses its buffer,
    // so an idle frame allocates nothing.
    template <class F>
    void ForEachLive(F&& fn) {
        std::vector<Ref<T>> pass;
        pass.swap(spare_);  // a pass inside a pass gets a buffer of its own
        pass.assign(items_.begin(), items_.end());
        for (const Ref<T>& ref : pass) {
            T* member = ref.Get();
            if (member && member->isActiveAndEnabled()) fn(*member);
        }
        pass.clear();
        if (pass.capacity() > spare_.capacity()) spare_.swap(pass);
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    }

    // The members that are active and enabled now.
    std::vector<T*> AllLive() const {
        std::vector<T*> out;
        for (const Ref<T>& ref : items_) {
            if (T* member = ref.Get(); member && member->isActiveAndEnabled()) out.push_back(member);
        }
        return out;
    }

    void Clear() { items_.clear(); }

private:
    std::vector<Ref<T>> items_;
    std::vector<Ref<T>> spare_;
};

}  // namespace engine
