/*
 * Carries out a load agent's steps with direct calls to the asset database and reports the outcome
 * by raising events. A step ends in one completion or one error, raised before the step returns,
 * so a handler may start the next step from inside the previous one. The object that ReadFile
 * reports is what LoadAsset later takes as its resource, to use as it is, to open as a bundle or
 * to pass over for a load by name. Only the handler lists outlast a step, so nothing needs
 * resetting between loads.
 */
#include "framework/resource/DefaultLoadResourceAgentHelper.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"

namespace framework {
namespace {

// A status outside the four cases leaves the switch and counts as AssetError, so an unknown result
// is never taken for a success.
LoadResourceStatus StatusOf(engine::AssetStatus status) {
    switch (status) {
        case engine::AssetStatus::Success: return LoadResourceStatus::Success;
        case engine::AssetStatus::NotExist: return LoadResourceStatus::NotExist;
        case engine::AssetStatus::TypeError: return LoadResourceStatus::TypeError;
        case engine::AssetStatus::AssetError: return LoadResourceStatus::AssetError;
    }
    return LoadResourceStatus::AssetError;
}

std::string OutsideRoot(const std::string& fullPath) {
    return "'" + fullPath + "' is not a file under the asset folder " + engine::AssetDatabase::Root().generic_string() +
           ".";
}

}  // namespace

ENGINE_REGISTER(DefaultLoadResourceAgentHelper, "framework.DefaultLoadResourceAgentHelper")

void DefaultLoadResourceAgentHelper::AddHandler(LoadResourceAgentHelperEvent event, EventHandler handler) {
    // at throws std::out_of_range when the event's value is 5 or more, as there are five lists,
    // one per event value.
    lists_.at(static_cast<std::size_t>(event)).Add(std::move(handler));
}

bool DefaultLoadResourceAgentHelper::RemoveHandler(LoadResourceAgentHelperEvent event, const EventHandler& handler) {
    return lists_.at(static_cast<std::size_t>(event)).Remove(handler);
}

std::size_t DefaultLoadResourceAgentHelper::HandlerCount(LoadResourceAgentHelperEvent event) const {
    return lists_.at(static_cast<std::size_t>(event)).Count();
}

void DefaultLoadResourceAgentHelper::ReadFile(const std::string& fullPath) {
    const std::string path = engine::AssetDatabase::AssetPathOf(fullPath);
    // An empty asset path means the file is not under the asset folder, so the database is not
    // asked to load it.
    if (path.empty()) return RaiseError(LoadResourceStatus::NotExist, OutsideRoot(fullPath));
    // No type is given here, since a file read does not know which one is wanted; LoadAsset
    // compares the object with the asked type later.
    const engine::AssetResult r = engine::AssetDatabase::LoadAsset(path);
    if (!r) return RaiseError(StatusOf(r.status), r.message);
    RaiseReadFileComplete(r.asset);
}

void DefaultLoadResourceAgentHelper::ReadBytes(const std::string& fullPath) {
    const std::string path = engine::AssetDatabase::AssetPathOf(fullPath);
    if (path.empty()) return RaiseError(LoadResourceStatus::NotExist, OutsideRoot(fullPath));
    engine::AssetBytes file = engine::AssetDatabase::ReadBytes(path);
    if (!file.ok) return RaiseError(StatusOf(file.status), file.message);
    // `file` is not const, so that its bytes can be moved into the event and a large file is not
    // copied.
    RaiseReadBytesComplete(std::move(file.bytes));
}

// The order of the attempts decides the result: the bundle's content, the resource itself, a load
// by name, then an error. The first attempt that applies ends the step, even when it fails.
void DefaultLoadResourceAgentHelper::LoadAsset(engine::Object* resource, const std::string& assetName,
                                               const engine::TypeInfo& assetType) {
    // A pack's bundle: the asset is taken out of it (a bundle is an asset too, so this
    // comes first unless the bundle itself is asked for).
    auto* bundle = dynamic_cast<engine::AssetBundle*>(resource);
    // `bundle` is null for a null resource as well as for one of another class. An asset that the
    // bundle can not give is an error at once; the loaders below are not tried.
    if (bundle && !assetType.IsA(engine::TypeOf<engine::AssetBundle>())) {
        const engine::AssetResult r = bundle->LoadAsset(assetName, assetType);
        if (!r) return RaiseError(StatusOf(r.status), r.message);
        return RaiseLoadComplete(r.asset);
    }
    if (resource && resource->GetType().IsA(assetType)) return RaiseLoadComplete(resource);
    // Reached when there is no resource or it is of another type than the one asked for. The file
    // is then loaded again by assetName with the asked type's loader, and `resource` is left
    // aside.
    if (engine::AssetDatabase::HasLoader(assetType)) {
        const engine::AssetResult r = engine::AssetDatabase::LoadAsset(assetName, assetType);
        if (!r) return RaiseError(StatusOf(r.status), r.message);
        return RaiseLoadComplete(r.asset);
    }
    // Also keeps the message below from calling GetType on null.
    if (!resource) return RaiseError(LoadResourceStatus::NotExist, "Asset '" + assetName + "' was not read.");
    RaiseError(LoadResourceStatus::TypeError,
               "Asset '" + assetName + "' is a " + resource->GetType().Name() + ", not a " + assetType.Name() + ".");
}

// For a derived helper that spreads a load over several frames; the steps here finish at once and
// raise no update.
void DefaultLoadResourceAgentHelper::RaiseUpdate(LoadResourceProgress type, float progress) {
    const auto e = LoadResourceAgentHelperUpdateEventArgs::Create(type, progress);
    lists_[static_cast<std::size_t>(LoadResourceAgentHelperEvent::Update)].Raise(this, *e);
}

// The sender is the address of the DefaultLoadResourceAgentHelper itself. Its
// ILoadResourceAgentHelper part can sit at another address, so a handler must cast the bare
// pointer back to the same class.
void DefaultLoadResourceAgentHelper::RaiseReadFileComplete(engine::Object* resource) {
    const auto e = LoadResourceAgentHelperReadFileCompleteEventArgs::Create(resource);
    lists_[static_cast<std::size_t>(LoadResourceAgentHelperEvent::ReadFileComplete)].Raise(this, *e);
}

void DefaultLoadResourceAgentHelper::RaiseReadBytesComplete(std::string bytes) {
    const auto e = LoadResourceAgentHelperReadBytesCompleteEventArgs::Create(std::move(bytes));
    lists_[static_cast<std::size_t>(LoadResourceAgentHelperEvent::ReadBytesComplete)].Raise(this, *e);
}

void DefaultLoadResourceAgentHelper::RaiseLoadComplete(engine::Object* asset) {
    const auto e = LoadResourceAgentHelperLoadCompleteEventArgs::Create(asset);
    lists_[static_cast<std::size_t>(LoadResourceAgentHelperEvent::LoadComplete)].Raise(this, *e);
}

// Raising an error does not stop the step by itself: each caller returns with it or ends on it, so
// no completion follows.
void DefaultLoadResourceAgentHelper::RaiseError(LoadResourceStatus status, std::string errorMessage) {
    const auto e = LoadResourceAgentHelperErrorEventArgs::Create(status, std::move(errorMessage));
    lists_[static_cast<std::size_t>(LoadResourceAgentHelperEvent::Error)].Raise(this, *e);
}

}  // namespace framework
