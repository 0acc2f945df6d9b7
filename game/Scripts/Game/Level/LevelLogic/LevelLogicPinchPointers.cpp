/*
 * Tracks up to two pointers by id and gives the distance between them once both slots are filled.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicPinchPointers.h"

namespace Tallmoor {

// Both slots are searched for the id before an empty one is filled; otherwise a pointer in the
// second slot would be entered twice once the first is freed.
void LevelLogicPinchPointers::Set(int id, engine::Vector2 position) {
    for (Slot& s : slots_) {
        if (!IsEmpty(s) && s.first == id) {
            s.second = position;
            return;
        }
    }
    for (Slot& s : slots_) {
        if (IsEmpty(s)) {
            s = {id, position};
            return;
        }
    }
}

void LevelLogicPinchPointers::Remove(int id) {
    for (Slot& s : slots_) {
        if (!IsEmpty(s) && s.first == id) s = {};
    }
}

float LevelLogicPinchPointers::Length() const {
    if (HasEmpty()) return -1;
    return engine::Vector2::Distance(slots_[0].second, slots_[1].second);
}

}  // namespace Tallmoor
