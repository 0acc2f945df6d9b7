/*
 * Carries the details of a failed opening through the event pool. Create takes an object from the
 * reference pool and fills in every field, and Clear puts each one back to its default, so a
 * reused object brings nothing over from an earlier failure.
 */
#pragma once
// A form could not be opened (its asset did not load, or it could not be made).
#include <any>
#include <string>

#include "framework/event/GameEventArgs.h"
#include "framework/reference/ReferencePool.h"

namespace framework {

class OpenUIFormFailureEventArgs : public GameEventArgs {
public:
    int Id() const override { return EventId<OpenUIFormFailureEventArgs>(); }
    // A field added below has to be reset here and set in Create as well.
    void Clear() override {
        serialId = 0;
        uiFormAssetName.clear();
        uiGroupName.clear();
        pauseCoveredUIForm = false;
        errorMessage.clear();
        userData.reset();
    }
    // The strings and the argument come by value and are moved in, so temporaries are not copied.
    static Pooled<OpenUIFormFailureEventArgs> Create(int serialId, std::string uiFormAssetName, std::string uiGroupName,
                                                     bool pauseCoveredUIForm, std::string errorMessage,
                                                     std::any userData) {
        auto e = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
        e->serialId = serialId;
        e->uiFormAssetName = std::move(uiFormAssetName);
        e->uiGroupName = std::move(uiGroupName);
        e->pauseCoveredUIForm = pauseCoveredUIForm;
        e->errorMessage = std::move(errorMessage);
        e->userData = std::move(userData);
        return e;
    }

    int serialId = 0;
    std::string uiFormAssetName;
    std::string uiGroupName;
    bool pauseCoveredUIForm = false;
    std::string errorMessage;
    std::any userData;
};

}  // namespace framework
