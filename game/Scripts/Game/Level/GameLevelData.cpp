/*
 * Turns a list entry's path into a GameLevel template and answers everyone who waits for it.
 * LoadPrefab queues the callback, then answers at once, joins the load in flight or starts a new
 * one. The resource system replies through OnLoaded or OnFailed, and both end in Answer. Template
 * and asset are kept as one pair, so they are released or handed over together.
 */
#include "game/Scripts/Game/Level/GameLevelData.h"

#include <stdexcept>
#include <utility>

#include "engine/assets/PrefabAsset.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/resource/Resource.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

namespace {

constexpr const char* LOAD_FAILED = "加载关卡失败";

// Loaded templates wait here, inactive, so that they never wake and only their copies play.
engine::Transform* TemplateHolder() {
    static engine::Ref<engine::GameObject> holder;
    // Also true after the holder was destroyed, in which case a new one is made.
    if (!holder) {
        engine::GameObject* made = engine::GameObject::Create("GameLevelTemplates");
        made->SetActive(false);
        engine::DontDestroyOnLoad(made);
        holder = engine::Ref<engine::GameObject>(made);
    }
    return holder->transform();
}

}  // namespace

void GameLevelData::Loaded::Release() {
    // The template goes before the asset it was built from. Both references are empty afterwards,
    // so a second Release does nothing.
    if (GameLevel* level = prefab.Get()) engine::Destroy(level->gameObject());
    if (engine::Asset* held = asset.Get()) framework::Resource::UnloadAsset(held);
    prefab.Reset();
    asset.Reset();
}

GameLevelData::GameLevelData(std::string path, std::string name, bool useGyro, std::int32_t originIndex)
    : path(std::move(path)), name(std::move(name)), useGyro(useGyro), originIndex(originIndex) {}

GameLevel* GameLevelData::Prefab() const { return loaded.prefab.Get(); }

void GameLevelData::DisplayIndex(std::int32_t value) {
    displayIndex = value;
    if (GameLevel* level = Prefab()) level->index = value;
}

void GameLevelData::LoadPrefab(LevelCallback callback, int priority) {
    // Queued before the checks, so that Answer serves a loaded template, a load in flight and a
    // new load alike.
    if (callback) Callback.Add(std::move(callback));
    if (Prefab()) {
        Answer(Prefab());
        return;
    }
    if (IsLoading()) return;
    std::weak_ptr<GameLevelData> self = weak_from_this();
    // Without an owning shared pointer the reply could never find this entry and its waiters would
    // wait for ever.
    if (self.expired()) throw std::logic_error("GameLevelData::LoadPrefab: the entry is not held by a shared pointer");
    framework::LoadAssetCallbacks callbacks{
        [self](const std::string& assetName, engine::Asset* asset, float, const std::any&) {
            if (auto entry = self.lock()) entry->OnLoaded(assetName, asset);
        },
        [self](const std::string& assetName, framework::LoadResourceStatus status, const std::string& message,
               const std::any&) {
            if (auto entry = self.lock()) entry->OnFailed(assetName, framework::ToString(status), message);
        }};
    // Set before the request: a reply arriving during LoadAsset clears this mark, and setting it
    // afterwards would leave the entry loading for ever.
    loadCallback = callbacks;
    framework::Resource::LoadAsset(path, engine::TypeOf<engine::PrefabAsset>(), priority, std::move(callbacks));
}

void GameLevelData::OnLoaded(const std::string& assetName, engine::Asset* asset) {
    auto* prefab = dynamic_cast<engine::PrefabAsset*>(asset);
    engine::GameObject* root = prefab ? engine::Instantiate(prefab, TemplateHolder()) : nullptr;
    GameLevel* level = root ? root->GetComponent<GameLevel>() : nullptr;
    if (!level) {
        // Not a level template: as good as a failed load, and nothing of it is kept.
        if (root) engine::Destroy(root);
        if (asset) framework::Resource::UnloadAsset(asset);
        OnFailed(assetName, "NotALevel", "the template has no GameLevel at its root");
        return;
    }
    // "Level12(Clone)" becomes "Level12"; a name without the suffix stays whole, as rfind then
    // returns npos. GameLevelManager::Skip stores this name.
    root->SetName(root->name().substr(0, root->name().rfind("(Clone)")));
    level->originIndex = originIndex;
    // The display number may have been set before there was a template to carry it.
    level->index = displayIndex;
    loaded.prefab = engine::Ref<GameLevel>(level);
    loaded.asset = engine::Ref<engine::Asset>(asset);
    Answer(level);
}

void GameLevelData::OnFailed(const std::string& assetName, const std::string& status, const std::string& message) {
    Logger::Warn(LOAD_FAILED, assetName, status, message);
    Answer(Prefab());
}

void GameLevelData::Answer(GameLevel* level) {
    const Multicast<void(GameLevel*)> waiting = Callback;
    Callback.Clear();
    loadCallback.reset();
    waiting(level);
}

void GameLevelData::UnloadAsset() { TakeLoaded().Release(); }

GameLevelData::Loaded GameLevelData::TakeLoaded() { return std::exchange(loaded, Loaded{}); }

void GameLevelData::Bind(engine::RecordBuilder<GameLevelData>& b) {
    b.Field("path", &GameLevelData::path);
    b.Field("name", &GameLevelData::name);
    b.Field("useGyro", &GameLevelData::useGyro);
    // displayIndex is not registered, because GameLevelManager::Setup derives it from the order of
    // the list.
    b.Field("originIndex", &GameLevelData::originIndex);
}

}  // namespace Tallmoor
