#pragma once
// The game's load agent helper: a bundle file whose asset pack is on the device is read
// from the pack, frame by frame, with progress updates; every other file the default way.
// The pack of a file is its name before the first "." in lower case
// (".../gamelevel_a51_a100.Level_51.prefab" belongs to "gamelevel_a51_a100").
#include <memory>
#include <string>

#include "engine/android/AssetPacks.h"
#include "engine/routine/Routine.h"
#include "framework/resource/DefaultLoadResourceAgentHelper.h"

namespace Tallmoor {

class LoadResourceAgentHelper : public framework::DefaultLoadResourceAgentHelper {
    ENGINE_OBJECT(LoadResourceAgentHelper, framework::DefaultLoadResourceAgentHelper)
public:
    // A pack read that has not finished after this much real time is reported as failed.
    static constexpr float PACK_READ_TIMEOUT = 60.0f;

    static std::string PackNameOf(const std::string& fullPath);

    void AddHandler(framework::LoadResourceAgentHelperEvent event, framework::EventHandler handler) override;
    bool RemoveHandler(framework::LoadResourceAgentHelperEvent event, const framework::EventHandler& handler) override;

    void ReadFile(const std::string& fullPath) override;

private:
    engine::Routine WaitForBundle(std::shared_ptr<engine::android::AssetBundleRequest> request);
    framework::EventHandlerList& OwnList(framework::LoadResourceAgentHelperEvent event);

    // The helper's own copies of the three lists it raises for a pack read.
    framework::EventHandlerList updateHandlers_;
    framework::EventHandlerList readFileCompleteHandlers_;
    framework::EventHandlerList errorHandlers_;
    framework::EventHandlerList unused_;
};

}  // namespace Tallmoor
