#pragma once
// The asset database: the files under a list of root folders, loaded by asset path and
// kept until unloaded. "Assets/ResourcesBundle/Prefabs/UIForm/UIForm_Top.prefab" is the
// file <root>/Assets/ResourcesBundle/Prefabs/UIForm/UIForm_Top.prefab of the first root that
// has it. The first root holds the authored files; a later one is an overlay, such as the
// build folder's copied and generated assets (the fonts), read under the same asset paths.
//
// What a file becomes is chosen by a loader: first one registered for the requested type,
// then one registered for the file's extension (lower case), else the file is a TextAsset.
// Built in: ".prefab" gives a PrefabAsset. The other kinds plug in where they are defined:
//   AssetDatabase::RegisterLoader(".png", <Texture2D from LoadImage(bytes)>);
//   AssetDatabase::RegisterLoader(TypeOf<Sprite>(), <Sprite over the texture of the file>);
//   AssetDatabase::RegisterLoader(".ttf", <Font from LoadFromBytes(bytes)>);
//   AssetDatabase::RegisterLoader(".anim", <AnimationClip::Parse(bytes, path)>);
//   AssetDatabase::RegisterLoader(".controller", <the animator controller parse>);
// An asset made by a type's loader is kept apart from the file's own asset, so one
// picture can be both a texture and a sprite.
//
// Asynchronous loads never call back inside the call: the requests of a frame are served
// at the start of the next one, on the main thread (files here are small, and a frame
// that cannot tell when a worker finishes would make runs differ), higher priority first,
// equal priorities in request order. Requests made while they are served wait for the
// frame after.
//
// The database is also the templates' asset locator: from its first use in a world on,
// {"asset": path} fields load through it and an asset's path is what a saved template
// writes. Main thread only.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoader.h"

namespace engine {

// A synchronous load's answer. The asset stays owned by the database.
struct AssetResult {
    Asset* asset = nullptr;
    AssetStatus status = AssetStatus::Success;
    std::string message;
    explicit operator bool() const { return asset != nullptr; }
};

// A file's bytes, or why they could not be read.
struct AssetBytes {
    bool ok = false;
    std::string bytes;
    AssetStatus status = AssetStatus::Success;
    std::string message;
};

struct AssetLoadCallbacks {
    // `duration`: seconds of real time from the request to the answer.
    std::function<void(Asset* asset, float duration)> success;
    // Without a failure callback the message goes to the log as a warning.
    std::function<void(AssetStatus status, const std::string& message)> failure;
};

class AssetDatabase {
public:
    // The folder that holds "Assets/", alone; until set, Application::dataPath().
    static void SetRoot(std::filesystem::path root);
    // The folders searched in order for a file; the first is Root(). An empty list is
    // the default root alone.
    static void SetRoots(std::vector<std::filesystem::path> roots);
    // Adds a folder after the others (an installed asset pack); a folder already among
    // them stays where it is.
    static void AddRoot(std::filesystem::path root);
    static std::filesystem::path Root();
    static std::vector<std::filesystem::path> Roots();
    // <root>/<path> as a file path, in the first root that has the file (else in Root()).
    static std::string FullPath(std::string_view path);
    // The asset path of a file under one of the roots; empty for a file elsewhere.
    static std::string AssetPathOf(std::string_view fullPath);

    // Whether the file is there (loaded or not).
    static bool HasAsset(std::string_view path);
    // The loaded asset at `path` for `type`, without touching the file; nullptr if none.
    static Asset* FindLoaded(std::string_view path, const TypeInfo& type = TypeOf<Asset>());
    static std::size_t LoadedCount();

    // Loads now (tools, tests, template references); a loaded asset is returned as is.
    static AssetResult LoadAsset(std::string_view path, const TypeInfo& type = TypeOf<Asset>());
    template <class T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(LoadAsset(path, TypeOf<T>()).asset);
    }
    static void LoadAssetAsync(std::string path, const TypeInfo& type, int priority, AssetLoadCallbacks callbacks);
    static std::size_t PendingCount();
    // The raw file, not kept.
    static AssetBytes ReadBytes(std::string_view path);

    // Deletes the loaded assets of `path` (or that one asset); handles to them read empty.
    static bool UnloadAsset(std::string_view path);
    static bool UnloadAsset(const Asset* asset);
    // Deletes every loaded asset that no handle holds; returns how many went.
    static std::size_t UnloadUnused();

    // A later registration for the same extension or type replaces the earlier one.
    static void RegisterLoader(std::string extension, AssetLoader loader);
    static void RegisterLoader(const TypeInfo& type, AssetLoader loader);
    static bool HasLoader(const TypeInfo& type);

    // Unloads everything, drops pending requests and forgets the roots (fresh world).
    // Loaders stay.
    static void Reset();
};

}  // namespace engine
