#pragma once
// The maker's SDK on the phone: the native SDK object, its extension and policy classes,
// and the attribution SDK. Every call is logged with the phone; answers come from the
// script's sdk part.
namespace device {

void InstallSdkClasses();

}  // namespace device
