/*
 * Queues a message for a named game object and delivers it on the main thread.
 */
#include "engine/android/NativeMessage.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/scene/World.h"

namespace engine::android {

void SendMessage(std::string gameObjectName, std::string methodName, std::string message) {
    // The task owns its strings, so the sender may return before delivery. The object is looked up
    // only when the task runs, so it needs to exist then, not at sending.
    MainThread::Post([name = std::move(gameObjectName), method = std::move(methodName), text = std::move(message)] {
        GameObject* target = GameObject::Find(name);
        if (!target) {
            Log::Warning("Native message " + method + " dropped: no active object named '" + name + "'");
            return;
        }
        target->SendMessage(method, Argument::String(text));
    });
}

}  // namespace engine::android
