#pragma once
// android.os.Build, android.os.Build$VERSION and java.util.Locale.
namespace device {

void InstallSystemClasses();

}  // namespace device
