#pragma once
// The app's own Java classes: the helper the game calls for dialogs, messages, sharing,
// the store page and package installs, and the native logger.
namespace device {

void InstallAppClasses();

}  // namespace device
