#pragma once
// Messages the Java side sends to a named game object by method name. They may come
// from any thread and are delivered on the main thread at the start of the next frame.
#include <string>

namespace engine::android {

void SendMessage(std::string gameObjectName, std::string methodName, std::string message);

}  // namespace engine::android
