#pragma once
// The engine's share of every frame and of a world reset, added in one step (the order of
// a frame is written in engine/core/Engine.h). Idempotent: the second call does nothing.
namespace engine {

void InstallEngineHooks();

}  // namespace engine
