// The main-line manager's share of the next road: StartNextLevel with the next template
// already preloaded (release of the passed template, "level_start", the play screen's
// refocus with the new template, the preload of the level after) plus the frame that serves
// that preload, over a list of 100 levels of 20 objects each; and a template's load alone
// (request, the frame that answers it, build under the template holder, release).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "bench/RatioReporter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Game/Level/GameLevelManager.h"
#include "game/Scripts/SingleManager/Track.h"

namespace {

using engine::Json;
using Tallmoor::GameLevelManager;

constexpr float kDt = 1.0f / 60.0f;
// Also the index at which BM_NextLevelPreloaded has to go back to level 1.
constexpr int kLevels = 100;
// Counts the root, so the loop below adds 19 parts to it.
constexpr int kObjectsPerLevel = 20;

// The folders are made first because an ofstream does not create them. The stream is a temporary,
// so the file is flushed and closed by the end of the statement and can be read as soon as this
// returns.
void Write(const std::filesystem::path& file, const Json& json) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json.dump(1);
}

// The list, the level templates and a play screen that only stands there.
void WriteAssets(const std::filesystem::path& root) {
    Json list = Json::array();
    // Levels count from 1, so the names run from GameLevel_1 to GameLevel_100 and originIndex
    // equals the number in the name.
    for (int i = 1; i <= kLevels; ++i) {
        const std::string name = "GameLevel_" + std::to_string(i);
        // The same relative path goes into the list entry and, joined to the root, decides where
        // the template is written; the list finds its templates through this match.
        const std::string path = "Assets/ResourcesBundle/Prefabs/GameLevel/" + name + ".prefab";
        list.push_back({{"path", path}, {"name", name}, {"useGyro", false}, {"originIndex", i}});
        Json children = Json::array();
        for (int c = 1; c < kObjectsPerLevel; ++c) {
            children.push_back({{"name", "Part" + std::to_string(c)},
                                {"transform", {{"fields", {{"localPosition", Json::array({c, -c, 0})}}}}}});
        }
        Write(root / path,
              {{"root",
                {{"name", name},
                 {"components", Json::array({{{"type", "Tallmoor.GameLevel"},
                                              {"fields", {{"containsList", Json::array({{{"name", "goal"}}})}}}}})},
                 {"children", children}}}});
    }
    Write(root / GameLevelManager::LIST_ASSET, {{"value", list}});
    Write(root / "Assets/ResourcesBundle/Prefabs/UIForm/UIForm_GameLevel.prefab",
          {{"root",
            {{"name", "UIForm_GameLevel"},
             {"transform", {{"type", "engine.RectTransform"}}},
             {"components", Json::array({{{"type", "Tallmoor.UIFormPlaceholderLogic"}}})}}}});
}

// Holds the world and the asset folder for one benchmark. The members are initialised in the order
// written, so the world and the folder exist before the constructor body writes any asset.
struct MainLine {
    std::unique_ptr<BenchWorld> world = std::make_unique<BenchWorld>("level-manager");
    std::filesystem::path assets = MakeBenchFolder("level-manager-assets");
    // Borrowed from GameLevelManager::Inst(); nothing here deletes it.
    GameLevelManager* manager = nullptr;

    // The order matters: the files are written before the asset root points at them, and the root
    // is set before Setup needs the level list.
    explicit MainLine(benchmark::State& state) {
        WriteAssets(assets);
        engine::AssetDatabase::SetRoot(assets);
        Tallmoor::UIFormHelper::CreateGroups();
        Tallmoor::Track::Inst()->setup = true;
        manager = GameLevelManager::Inst();
        manager->Setup();
        // The benchmarks rely on the exact length: one takes the entry at kLevels / 2, another
        // wraps at the last level.
        if (manager->levelList.size() != kLevels) state.SkipWithError("the level list did not load");
    }
    // The world goes before the files it was using. The error_code overload reports a failed
    // removal through ec, where the other one would throw out of the destructor.
    ~MainLine() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }
    // Level 1 hosted, level 2 preloaded.
    void Restart() {
        // The frames after the start serve the pending loads. Without them, the first
        // StartNextLevel could find level 2 not yet loaded.
        manager->StartLevel(1);
        for (int i = 0; i < 3; ++i) engine::Engine::Step(kDt);
    }
};

// An iteration is one StartNextLevel and one frame. That frame serves the preload of the level
// after, which is what lets the next iteration start at once again.
void BM_NextLevelPreloaded(benchmark::State& state) {
    MainLine line(state);
    line.Restart();
    for (auto _ : state) {
        // A false result means the template was not ready, and the time would then no longer be
        // that of a preloaded start.
        if (!line.manager->StartNextLevel()) state.SkipWithError("the next level did not start at once");
        engine::Engine::Step(kDt);
        // Level 100 has no successor. Starting from level 1, the 99th iteration gets here, and the
        // way back to level 1 is kept out of the timing.
        if (line.manager->CurrentLevel()->index == kLevels) {
            state.PauseTiming();
            line.Restart();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_NextLevelPreloaded)->Unit(benchmark::kMicrosecond);

void BM_TemplateLoadAndRelease(benchmark::State& state) {
    MainLine line(state);
    // The entry at position 50 of the list. No level is started in this benchmark, so the
    // manager's own preloads do not mix with this load.
    const std::shared_ptr<Tallmoor::GameLevelData>& entry = line.manager->levelList[kLevels / 2];
    for (auto _ : state) {
        // This is only the request; the step after it answers it, which is why Prefab() is checked
        // after the step.
        entry->LoadPrefab(nullptr, 0);
        engine::Engine::Step(kDt);
        if (!entry->Prefab()) state.SkipWithError("the template did not load");
        // The release gets a frame of its own, so the reported time holds two engine steps along
        // with the load.
        entry->UnloadAsset();
        engine::Engine::Step(kDt);
    }
}
BENCHMARK(BM_TemplateLoadAndRelease)->Unit(benchmark::kMicrosecond);

// The baseline for BM_NextLevelPreloaded: the same hosted level and the same step, without a level
// change.
void BM_FrameWithHostedLevel(benchmark::State& state) {
    MainLine line(state);
    line.Restart();
    for (auto _ : state) engine::Engine::Step(kDt);
}
BENCHMARK(BM_FrameWithHostedLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    // The times are in seconds, hence the factor 1e6 when they are printed as microseconds.
    const double next = reporter.Time("BM_NextLevelPreloaded");
    const double frame = reporter.Time("BM_FrameWithHostedLevel");
    // The line compares two benchmarks, so it is printed only if both have a time.
    if (next > 0 && frame > 0) {
        std::printf("next level (one frame): %.1f us, of which the frame itself %.1f us\n", next * 1e6, frame * 1e6);
    }
    benchmark::Shutdown();
    ResetBenchWorld();
    return 0;
}
