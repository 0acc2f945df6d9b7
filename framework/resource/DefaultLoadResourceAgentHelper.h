#pragma once
// The helper the resource module uses unless told otherwise: reads through the engine's
// asset database. A component, so that a derived helper can wait on frames in routines.
// A derived helper registers its type and is set with Resource::SetLoadResourceAgentHelper.
#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "framework/resource/EventHandlerList.h"
#include "framework/resource/ILoadResourceAgentHelper.h"

namespace framework {

class DefaultLoadResourceAgentHelper : public engine::Behaviour, public ILoadResourceAgentHelper {
    ENGINE_OBJECT(DefaultLoadResourceAgentHelper, engine::Behaviour)
public:
    void AddHandler(LoadResourceAgentHelperEvent event, EventHandler handler) override;
    bool RemoveHandler(LoadResourceAgentHelperEvent event, const EventHandler& handler) override;
    std::size_t HandlerCount(LoadResourceAgentHelperEvent event) const;

    // The asset at the file's asset path, loaded now; error NotExist for a file outside the
    // asset root or not there, AssetError for one that does not load.
    void ReadFile(const std::string& fullPath) override;
    void ReadBytes(const std::string& fullPath) override;
    // The resource itself when it is an asset of that type, the asset out of it when it is
    // an asset pack's bundle, else the type's own load of the file; TypeError when none fits.
    void LoadAsset(engine::Object* resource, const std::string& assetName, const engine::TypeInfo& assetType) override;
    void Reset() override {}

protected:
    // Raise the framework's lists of this helper.
    void RaiseUpdate(LoadResourceProgress type, float progress);
    void RaiseReadFileComplete(engine::Object* resource);
    void RaiseReadBytesComplete(std::string bytes);
    void RaiseLoadComplete(engine::Object* asset);
    void RaiseError(LoadResourceStatus status, std::string errorMessage);

private:
    std::array<EventHandlerList, 5> lists_;
};

}  // namespace framework
