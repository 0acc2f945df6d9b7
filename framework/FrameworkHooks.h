#pragma once
// The framework's share of every frame and of a world reset, added in one step after the
// engine's (the order of a frame is written in engine/core/Engine.h). Idempotent.
namespace framework {

void InstallFrameworkHooks();

}  // namespace framework
