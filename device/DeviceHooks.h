#pragma once
// The simulated phone's share of every frame, added in one step after the engine's (the
// order of a frame is written in engine/core/Engine.h). Idempotent.
namespace device {

void InstallDeviceHooks();

}  // namespace device
