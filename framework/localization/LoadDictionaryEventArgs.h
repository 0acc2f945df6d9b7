/*
 * Two pooled events that report how the read of a dictionary ended, each carrying the asset name
 * and the caller's userData. Create takes an object from the reference pool and fills it; the
 * caller then hands it to the event pool. Handlers subscribe under the EventId of the class they
 * want.
 */
#pragma once
// A dictionary file read and parsed (success) or not (failure), on the event pool.
#include <any>
#include <string>

#include "framework/event/GameEventArgs.h"
#include "framework/reference/ReferencePool.h"

namespace framework {

class LoadDictionarySuccessEventArgs : public GameEventArgs {
public:
    int Id() const override { return EventId<LoadDictionarySuccessEventArgs>(); }
    // Empties each field, so a reused object shows nothing of its previous event and does not keep
    // the caller's userData alive.
    void Clear() override {
        dictionaryAssetName.clear();
        duration = 0;
        userData.reset();
    }
    static Pooled<LoadDictionarySuccessEventArgs> Create(std::string dictionaryAssetName, float duration,
                                                         std::any userData) {
        auto e = ReferencePool::Acquire<LoadDictionarySuccessEventArgs>();
        // The arguments come by value and are moved in, so a caller that passes temporaries pays
        // for no copy.
        e->dictionaryAssetName = std::move(dictionaryAssetName);
        e->duration = duration;
        e->userData = std::move(userData);
        return e;
    }

    std::string dictionaryAssetName;
    float duration = 0;
    std::any userData;
};

class LoadDictionaryFailureEventArgs : public GameEventArgs {
public:
    int Id() const override { return EventId<LoadDictionaryFailureEventArgs>(); }
    // Has to cover every field of the class: a field added later must be emptied here as well.
    void Clear() override {
        dictionaryAssetName.clear();
        errorMessage.clear();
        userData.reset();
    }
    static Pooled<LoadDictionaryFailureEventArgs> Create(std::string dictionaryAssetName, std::string errorMessage,
                                                         std::any userData) {
        auto e = ReferencePool::Acquire<LoadDictionaryFailureEventArgs>();
        e->dictionaryAssetName = std::move(dictionaryAssetName);
        e->errorMessage = std::move(errorMessage);
        e->userData = std::move(userData);
        return e;
    }

    std::string dictionaryAssetName;
    std::string errorMessage;
    std::any userData;
};

}  // namespace framework
