#pragma once
// The steps a load agent hands to its helper, and the events the helper answers with.
// An agent serves one load at a time: ReadFile(fullPath), then, on read-file-complete,
// LoadAsset(resource, assetName, type), then load-complete; error at any step ends the
// load. A step may answer at once or on a later frame, with update events in between.
// Handlers get the helper as sender and the matching LoadResourceAgentHelper*EventArgs.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "framework/event/EventHandler.h"
#include "framework/resource/LoadResourceAgentHelperEventArgs.h"

namespace framework {

class ILoadResourceAgentHelper {
public:
    virtual ~ILoadResourceAgentHelper() = default;

    virtual void AddHandler(LoadResourceAgentHelperEvent event, EventHandler handler) = 0;
    virtual bool RemoveHandler(LoadResourceAgentHelperEvent event, const EventHandler& handler) = 0;

    // Reads the file at `fullPath` (a file path: <asset root>/<asset name>, or a bundle's).
    virtual void ReadFile(const std::string& fullPath) = 0;
    // Reads the raw bytes of the file at `fullPath`.
    virtual void ReadBytes(const std::string& fullPath) = 0;
    // Takes the asset named `assetName` of `assetType` out of what ReadFile gave.
    virtual void LoadAsset(engine::Object* resource, const std::string& assetName,
                           const engine::TypeInfo& assetType) = 0;
    // After each load, ready for the next one.
    virtual void Reset() = 0;
};

}  // namespace framework
