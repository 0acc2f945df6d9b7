#pragma once
// The resource module: assets by name ("Assets/ResourcesBundle/...") with a priority,
// answered on the main thread on a later frame than the request, never inside it.
//
// Loads wait in one queue, higher priority first and equal priorities in request order.
// Each frame, before the updates, the load agents take what was asked on earlier frames:
// an agent gives its helper the file's full path (<asset root>/<name>) to read and then
// the name and type to take out of what was read. The default helper reads through the
// engine's asset database at once; a helper of another type set with
// SetLoadResourceAgentHelper may take frames (an asset pack's bundle), and keeps its agent
// until it answers. The agents' helpers are components on persistent objects under
// "Resource".
//
// Every successful load counts once on its asset; UnloadAsset takes one count back and
// the last one unloads the asset from the database (handles to it read empty).
#include <any>
#include <cstddef>
#include <functional>
#include <string>

#include "engine/assets/Asset.h"
#include "framework/resource/LoadAssetCallbacks.h"

namespace framework {

class Resource {
public:
    static constexpr int DEFAULT_AGENT_COUNT = 3;

    // Calls `callback` on the next frame, once the module is ready.
    static void InitResources(std::function<void()> callback);

    static void LoadAsset(const std::string& assetName, int priority, LoadAssetCallbacks callbacks,
                          std::any userData = {});
    static void LoadAsset(const std::string& assetName, const engine::TypeInfo& assetType, int priority,
                          LoadAssetCallbacks callbacks, std::any userData = {});
    // One count back on an asset a load gave; a warning for anything else.
    static void UnloadAsset(engine::Object* asset);
    // Whether the asset's file is there.
    static bool HasAsset(const std::string& assetName);

    // The helper type the agents are made with (a registered component type that derives
    // ILoadResourceAgentHelper, usually DefaultLoadResourceAgentHelper), and how many
    // agents serve at once. Refused with a warning while a load is with an agent.
    static bool SetLoadResourceAgentHelper(const engine::TypeInfo& helperType, int agentCount = DEFAULT_AGENT_COUNT);

    // Loads not yet with an agent, and with one.
    static std::size_t WaitingTaskCount();
    static std::size_t LoadingTaskCount();

    // The module's frame: the engine calls it before the updates.
    static void Update();
    // Drops every load without an answer and forgets the helper type (fresh world).
    static void Reset();
};

}  // namespace framework
