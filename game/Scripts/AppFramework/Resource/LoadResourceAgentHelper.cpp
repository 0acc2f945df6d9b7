/*
 * Reads a resource file from a downloaded asset pack when there is one, and otherwise through the
 * default helper. ReadFile derives the pack name from the path, asks the pack service, and starts
 * WaitForBundle, which polls the request once a frame and reports progress and then either an
 * error or the finished bundle. Handlers for these events are kept twice, in the base and in this
 * class's own lists, because the pack route raises its events from the own lists.
 */
#include "game/Scripts/AppFramework/Resource/LoadResourceAgentHelper.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/util/Format.h"
#include "framework/resource/LoadResourceAgentHelperEventArgs.h"

namespace Tallmoor {

using framework::LoadResourceAgentHelperEvent;

ENGINE_REGISTER(LoadResourceAgentHelper, "Tallmoor.LoadResourceAgentHelper")

std::string LoadResourceAgentHelper::PackNameOf(const std::string& fullPath) {
    const auto slash = fullPath.rfind('/');
    std::string name = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    // Cuts at the first dot, not the last: "Data/UI/Main.v2.dat" gives "main". A file name that
    // starts with a dot gives an empty name, which ReadFile treats as no pack.
    if (const auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

framework::EventHandlerList& LoadResourceAgentHelper::OwnList(LoadResourceAgentHelperEvent event) {
    switch (event) {
        case LoadResourceAgentHelperEvent::Update: return updateHandlers_;
        case LoadResourceAgentHelperEvent::ReadFileComplete: return readFileCompleteHandlers_;
        case LoadResourceAgentHelperEvent::Error: return errorHandlers_;
        default: return unused_;
    }
}

void LoadResourceAgentHelper::AddHandler(LoadResourceAgentHelperEvent event, framework::EventHandler handler) {
    // The copy goes to the own list first, since the next line moves the handler away; unused_
    // marks events the pack route does not raise.
    if (&OwnList(event) != &unused_) OwnList(event).Add(handler);
    DefaultLoadResourceAgentHelper::AddHandler(event, std::move(handler));
}

bool LoadResourceAgentHelper::RemoveHandler(LoadResourceAgentHelperEvent event,
                                            const framework::EventHandler& handler) {
    if (&OwnList(event) != &unused_) OwnList(event).Remove(handler);
    return DefaultLoadResourceAgentHelper::RemoveHandler(event, handler);
}

void LoadResourceAgentHelper::ReadFile(const std::string& fullPath) {
    const std::string pack = PackNameOf(fullPath);
    bool downloaded = false;
    std::shared_ptr<engine::android::AssetBundleRequest> request;
    try {
        downloaded = !pack.empty() && engine::android::AssetPacks::IsPackDownloaded(pack);
        if (downloaded) request = engine::android::AssetPacks::LoadAssetBundleAsync(pack);
    } catch (const std::exception& e) {
        // The service refused: the pack counts as absent and the file is read as shipped.
        engine::Log::Warning("PAD: the pack service failed for " + pack + ": " + e.what());
        // The throw may come from LoadAssetBundleAsync, after the flag was set; without the reset
        // WaitForBundle would start with a null request.
        downloaded = false;
    }
    if (!downloaded) return DefaultLoadResourceAgentHelper::ReadFile(fullPath);
    StartCoroutine(WaitForBundle(std::move(request)));
}

// Taking the pointer by value keeps the request alive in the coroutine across frames.
engine::Routine LoadResourceAgentHelper::WaitForBundle(std::shared_ptr<engine::android::AssetBundleRequest> request) {
    using engine::android::AssetPackError;
    const double startedAt = engine::Time::realtimeSinceStartupAsDouble();
    AssetPackError error = AssetPackError::NoError;
    engine::AssetBundle* bundle = nullptr;
    try {
        while (!request->isDone()) {
            // A read the service never finishes must not hold the agent for ever.
            if (engine::Time::realtimeSinceStartupAsDouble() - startedAt >= PACK_READ_TIMEOUT) {
                error = AssetPackError::InternalError;
                break;
            }
            const auto e = framework::LoadResourceAgentHelperUpdateEventArgs::Create(
                framework::LoadResourceProgress::ReadResource, request->downloadProgress());
            updateHandlers_.Raise(this, *e);
            co_await engine::NextFrame();
        }
        // After a timeout the request is normally still not done, and InternalError stands.
        if (request->isDone()) {
            error = request->error();
            if (error == AssetPackError::NoError) bundle = request->assetBundle();
            if (error == AssetPackError::NoError && !bundle) error = AssetPackError::InternalError;
        }
    } catch (const std::exception&) {
        // A throw from an update handler lands here too and ends the read as a failure.
        error = AssetPackError::InternalError;
    }
    if (error != AssetPackError::NoError) {
        const auto e = framework::LoadResourceAgentHelperErrorEventArgs::Create(
            framework::LoadResourceStatus::TypeError, engine::Format("PAD LoadError: {0}", ToString(error)));
        errorHandlers_.Raise(this, *e);
        co_return;
    }
    // Raised outside the try block, so a throwing handler cannot bring an error event after the
    // complete event.
    const auto e = framework::LoadResourceAgentHelperReadFileCompleteEventArgs::Create(bundle);
    readFileCompleteHandlers_.Raise(this, *e);
}

}  // namespace Tallmoor
