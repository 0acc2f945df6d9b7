#pragma once
// A level template as a still picture (the share card, the story chapter list): a copy in
// which no level logic runs.
#include "engine/scene/GameObject.h"

namespace Tallmoor {

// Copies `original` inactive, removes every LevelLogicBase component from the copy before
// any of them wakes, then activates it. Placed as engine::Instantiate places a copy (under
// `parent` with the original's local values, or as a root of the active scene at the
// original's world placement). nullptr, with an error, when the original is none.
engine::GameObject* InstantiateStill(engine::GameObject* original, engine::Transform* parent = nullptr);

}  // namespace Tallmoor
