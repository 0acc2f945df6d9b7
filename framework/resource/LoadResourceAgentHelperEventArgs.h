/*
 * Carries a load agent helper's answers to its agent: progress, a file read, bytes read, an asset
 * taken out, or an error. Create draws an object from the reference pool and fills it, and Id
 * gives the number its subscribers are found by. Clear puts the fields back to their resting
 * values, so that a reused object brings nothing over from an earlier load.
 */
#pragma once
// What a load agent's helper reports to its agent. Each raise takes its arguments from the
// reference pool and gives them back right after, so a handler copies what it keeps.
#include <string>

#include "engine/core/Object.h"
#include "framework/event/GameEventArgs.h"
#include "framework/reference/ReferencePool.h"
#include "framework/resource/LoadResourceStatus.h"

namespace framework {

// The helper's events, as one subscribes to them.
enum class LoadResourceAgentHelperEvent { Update, ReadFileComplete, ReadBytesComplete, LoadComplete, Error };

// Two fields travel together here: progress is a share of the stage named by type, so a handler
// needs both to place it within the whole load.
class LoadResourceAgentHelperUpdateEventArgs : public GameEventArgs {
public:
    int Id() const override { return EventId<LoadResourceAgentHelperUpdateEventArgs>(); }
    void Clear() override {
        type = LoadResourceProgress::Unknown;
        progress = 0;
    }
    static Pooled<LoadResourceAgentHelperUpdateEventArgs> Create(LoadResourceProgress type, float progress) {
        auto e = ReferencePool::Acquire<LoadResourceAgentHelperUpdateEventArgs>();
        e->type = type;
        e->progress = progress;
        return e;
    }

    LoadResourceProgress type = LoadResourceProgress::Unknown;
    float progress = 0;  // 0 to 1
};

// A file was read; `resource` is what it holds (an asset, or a bundle of assets).
class LoadResourceAgentHelperReadFileCompleteEventArgs : public GameEventArgs {
public:
    int Id() const override { return EventId<LoadResourceAgentHelperReadFileCompleteEventArgs>(); }
    // Dropping the handle here keeps an object resting in the pool from referring to the last
    // file's content.
    void Clear() override { resource.Reset(); }
    static Pooled<LoadResourceAgentHelperReadFileCompleteEventArgs> Create(engine::Ref<engine::Object> resource) {
        auto e = ReferencePool::Acquire<LoadResourceAgentHelperReadFileCompleteEventArgs>();
        e->resource = std::move(resource);
        return e;
    }

    engine::Ref<engine::Object> resource;
};

class LoadResourceAgentHelperReadBytesCompleteEventArgs : public GameEventArgs {
public:
    int Id() const override { return EventId<LoadResourceAgentHelperReadBytesCompleteEventArgs>(); }
    void Clear() override { bytes.clear(); }
    static Pooled<LoadResourceAgentHelperReadBytesCompleteEventArgs> Create(std::string bytes) {
        auto e = ReferencePool::Acquire<LoadResourceAgentHelperReadBytesCompleteEventArgs>();
        // Moved rather than copied, since the bytes may be a whole file; the caller's string is
        // given up to the event.
        e->bytes = std::move(bytes);
        return e;
    }

    std::string bytes;
};

class LoadResourceAgentHelperLoadCompleteEventArgs : public GameEventArgs {
public:
    int Id() const override { return EventId<LoadResourceAgentHelperLoadCompleteEventArgs>(); }
    // As with the read event, a pooled object must not go on referring to an asset after its event
    // is over.
    void Clear() override { asset.Reset(); }
    static Pooled<LoadResourceAgentHelperLoadCompleteEventArgs> Create(engine::Ref<engine::Object> asset) {
        auto e = ReferencePool::Acquire<LoadResourceAgentHelperLoadCompleteEventArgs>();
        e->asset = std::move(asset);
        return e;
    }

    engine::Ref<engine::Object> asset;
};

class LoadResourceAgentHelperErrorEventArgs : public GameEventArgs {
public:
    int Id() const override { return EventId<LoadResourceAgentHelperErrorEventArgs>(); }
    void Clear() override {
        // Success is only the resting value; Create overwrites it with the status of the failure.
        status = LoadResourceStatus::Success;
        errorMessage.clear();
    }
    static Pooled<LoadResourceAgentHelperErrorEventArgs> Create(LoadResourceStatus status, std::string errorMessage) {
        auto e = ReferencePool::Acquire<LoadResourceAgentHelperErrorEventArgs>();
        e->status = status;
        e->errorMessage = std::move(errorMessage);
        return e;
    }

    LoadResourceStatus status = LoadResourceStatus::Success;
    std::string errorMessage;
};

}  // namespace framework
