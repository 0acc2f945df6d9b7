#pragma once
// A form closed. The serial id and asset name are the closed opening's; the host form
// itself may already be open again from the pool when this is heard.
#include <any>
#include <string>

#include "framework/event/GameEventArgs.h"
#include "framework/reference/ReferencePool.h"

namespace framework {

class CloseUIFormCompleteEventArgs : public GameEventArgs {
public:
    int Id() const override { return EventId<CloseUIFormCompleteEventArgs>(); }
    void Clear() override {
        serialId = 0;
        uiFormAssetName.clear();
        uiGroupName.clear();
        userData.reset();
    }
    static Pooled<CloseUIFormCompleteEventArgs> Create(int serialId, std::string uiFormAssetName,
                                                       std::string uiGroupName, std::any userData) {
        auto e = ReferencePool::Acquire<CloseUIFormCompleteEventArgs>();
        e->serialId = serialId;
        e->uiFormAssetName = std::move(uiFormAssetName);
        e->uiGroupName = std::move(uiGroupName);
        e->userData = std::move(userData);
        return e;
    }

    int serialId = 0;
    std::string uiFormAssetName;
    std::string uiGroupName;
    std::any userData;
};

}  // namespace framework
