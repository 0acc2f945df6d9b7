#pragma once
// The engine's activity class and what the game reaches through the activity: the package
// manager with the installed package, and the audio service.
namespace device {

void InstallActivityClasses();

}  // namespace device
