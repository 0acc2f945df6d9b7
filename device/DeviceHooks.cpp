#include "device/DeviceHooks.h"

#include "device/assetpacks/AssetPackService.h"
#include "device/sdk/Sdk.h"
#include "engine/EngineHooks.h"
#include "engine/core/Engine.h"

namespace device {

void InstallDeviceHooks() {
    engine::InstallEngineHooks();
    static bool installed = false;
    if (installed) return;
    installed = true;

    using engine::Engine;
    using engine::EnginePhase;
    using engine::HookPriority;
    // First before the updates: what the SDK's thread hands over lands in this frame, for
    // the framework and the scripts alike. Both answer nothing while the SDK is idle.
    Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::Sdk, "Sdk.RunQueuedWork",
                         [] { Sdk::RunQueuedWork(); });
    // Then the pack service: what a download reports this frame, the game reads in its updates.
    Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::AssetPacks, "AssetPacks.Step",
                         [] { AssetPackService::Step(); });
    Engine::AddPhaseHook(EnginePhase::EndOfFrame, HookPriority::SdkThreads, "Sdk.JoinThreads",
                         [] { Sdk::JoinThreads(); });
    // A fresh world forgets what the SDK still owed the old one (results, ad events), so
    // none of it reaches objects of the next world.
    Engine::AddResetHook([] {
        Sdk::Reset();
        AssetPackService::Reset();
    });
}

}  // namespace device
