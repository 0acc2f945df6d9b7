#pragma once
// One entry of the main-line level list: where its template is, its name, whether it needs
// a gyroscope, its fixed origin number and its display number. It loads its own template
// once however many ask while the load runs, and releases it again.
//
// A loaded template is built once under an inactive holder, so it never wakes; the play
// screen copies it. Entries live in shared pointers (the manager's list), so an answer that
// arrives after its entry is gone is dropped. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "framework/resource/LoadAssetCallbacks.h"
#include "game/tools/Multicast.h"

namespace Tallmoor {

class GameLevel;

class GameLevelData : public std::enable_shared_from_this<GameLevelData> {
public:
    using LevelCallback = std::function<void(GameLevel*)>;

    // What a load gave: the template and the asset it was built from. Releasing it unloads
    // the asset and destroys the template.
    struct Loaded {
        engine::Ref<GameLevel> prefab;
        engine::Ref<engine::Asset> asset;
        void Release();
    };

    GameLevelData() = default;
    GameLevelData(std::string path, std::string name, bool useGyro, std::int32_t originIndex);

    const std::string& Path() const { return path; }
    const std::string& Name() const { return name; }
    bool UseGyro() const { return useGyro; }
    std::int32_t OriginIndex() const { return originIndex; }
    // None until loaded and after release.
    GameLevel* Prefab() const;
    std::int32_t DisplayIndex() const { return displayIndex; }
    // Also renumbers the loaded template.
    void DisplayIndex(std::int32_t value);
    bool IsLoading() const { return loadCallback.has_value(); }

    // `callback` (none adds nothing) waits for the template; a load starts only when none is
    // loaded or in flight. A failed load answers every waiter with none, and the next call
    // loads again. With the template already loaded the callback is answered at once.
    void LoadPrefab(LevelCallback callback, int priority);
    void UnloadAsset();
    // Hands the loaded template over (the entry reads as not loaded); empty when none is.
    Loaded TakeLoaded();

    static void Bind(engine::RecordBuilder<GameLevelData>& b);

private:
    void OnLoaded(const std::string& assetName, engine::Asset* asset);
    void OnFailed(const std::string& assetName, const std::string& status, const std::string& message);
    // Every waiter once, in the order added; the waiters and the in-flight mark are cleared
    // first, so a waiter may ask again.
    void Answer(GameLevel* level);

    std::string path;
    std::string name;
    bool useGyro = false;
    std::int32_t originIndex = 0;
    std::int32_t displayIndex = 0;
    // Set while a load is in flight.
    std::optional<framework::LoadAssetCallbacks> loadCallback;
    Multicast<void(GameLevel*)> Callback;
    Loaded loaded;
};

}  // namespace Tallmoor
