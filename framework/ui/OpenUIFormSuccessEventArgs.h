#pragma once
// A form opened: its host form, the load's duration (0 from the pool) and the argument.
#include <any>

#include "engine/core/Object.h"
#include "framework/event/GameEventArgs.h"
#include "framework/reference/ReferencePool.h"

namespace framework {

class UIForm;

class OpenUIFormSuccessEventArgs : public GameEventArgs {
public:
    int Id() const override { return EventId<OpenUIFormSuccessEventArgs>(); }
    void Clear() override {
        uiForm.Reset();
        duration = 0;
        userData.reset();
    }
    static Pooled<OpenUIFormSuccessEventArgs> Create(UIForm* form, float duration, std::any userData) {
        auto e = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
        e->uiForm = form;
        e->duration = duration;
        e->userData = std::move(userData);
        return e;
    }

    engine::Ref<UIForm> uiForm;
    float duration = 0;
    std::any userData;
};

}  // namespace framework
