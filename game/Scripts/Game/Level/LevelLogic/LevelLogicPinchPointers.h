#pragma once
// The two fingers of a pinch: two slots of (pointer id, screen position). A slot holding
// id 0 at (0, 0) counts as empty, so a first touch reported exactly at the screen's
// corner takes no slot.
#include <array>
#include <utility>

#include "engine/core/Math.h"

namespace Tallmoor {

class LevelLogicPinchPointers {
public:
    // Updates the slot of `id`, else fills the first empty slot; a third pointer is ignored.
    void Set(int id, engine::Vector2 position);
    void Remove(int id);
    // The distance between the two slots in screen pixels; -1 while one is empty.
    float Length() const;
    bool HasEmpty() const { return IsEmpty(slots_[0]) || IsEmpty(slots_[1]); }

private:
    using Slot = std::pair<int, engine::Vector2>;
    static bool IsEmpty(const Slot& s) { return s.first == 0 && s.second.SqrMagnitude() < 1e-10f; }

    std::array<Slot, 2> slots_{};
};

}  // namespace Tallmoor
