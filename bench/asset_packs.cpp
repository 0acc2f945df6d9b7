// One frame with all eight asset packs downloading and the progress box open: eight
// download monitors (each reading its request's state and progress), the progress box's
// routine writing its text, the network poll and the timer. The simulated phone's own
// step (advancing the eight requests) is timed apart and left out of "game_us", as the
// store's service is not game logic; each frame is timed whole too.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/OnDemand/OnDemandManager.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormMsgBoxLogic.h"
#include "game/tools/DelayGame.h"
#include "tests/support/GameAssets.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tallmoor::OnDemandManager;

constexpr float kDt = 1.0f / 60.0f;
// 100 s of frames: every download keeps moving and none reaches the 120 s limit.
constexpr int kFrames = 6000;

struct Marks {
    Clock::time_point phoneStart;
    Clock::time_point phoneEnd;
};
Marks marks;

void HookMarks() {
    static const bool hooked = [] {
        using engine::Engine;
        using engine::EnginePhase;
        using engine::HookPriority;
        Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::AssetPacks - 1, "Bench.PhoneStart",
                             [] { marks.phoneStart = Clock::now(); });
        Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::AssetPacks + 1, "Bench.PhoneEnd",
                             [] { marks.phoneEnd = Clock::now(); });
        return true;
    }();
    (void)hooked;
}

class World : BenchWorld {
public:
    explicit World(bool downloading) : BenchWorld("packs") {
        HookMarks();
        device::PhoneScript script;
        // Each pack creeps up by 0.00015 a frame: a change every few frames, never done.
        std::vector<float> progress;
        for (int i = 1; i <= kFrames + 100; ++i) progress.push_back(0.00015f * static_cast<float>(i));
        for (auto& [name, pack] : script.assetPacks.packs) {
            pack.present = !downloading;
            pack.download.progress = progress;
            pack.download.finishes = false;
        }
        device::Phone::Install(script);
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        Tallmoor::Track::Inst()->setup = true;
        Tallmoor::PlayerPrefs::PRIVACY->Value(true);
        Tallmoor::PlayerPrefs::GAME_LEVEL_PROGRESS->Value(30);  // the story and difference packs may download
        framework::Localization::AddRawString(OnDemandManager::DOWNLOADING_KEY, "Downloading {0}");
        framework::Localization::AddRawString(OnDemandManager::SURE_KEY, "OK");
        Tallmoor::UIFormHelper::CreateGroups();
        Tallmoor::DelayGame::Inst();
        manager = OnDemandManager::Inst();
        manager->Setup();
        if (downloading) {
            manager->ForceRedownload("gamelevel_a51_a100", true, false);
            manager->ShowDownloadProgress("gamelevel_a51_a100", {});
        }
        // The box lands within a few frames.
        for (int i = 0; i < 120 && !Ready(downloading).empty(); ++i) engine::Engine::Step(kDt);
        device::Phone::ClearCalls();
        device::Sdk::ClearTrackedEvents();
    }
    // Empty when every pack is (or is not) downloading and the box is open; else what is not.
    std::string Ready(bool downloading) const {
        for (const auto& name : manager->packageNames) {
            if (manager->IsPackageDownloading(name) != std::optional<bool>(downloading))
                return name + (downloading ? " is not downloading" : " is downloading");
        }
        if (downloading && !Tallmoor::UIFormHelper::GetUIFormLogic<Tallmoor::UIFormMsgBoxLogic>())
            return "the progress box is not open";
        return {};
    }

    OnDemandManager* manager = nullptr;
};

void RunFrames(benchmark::State& state, bool downloading) {
    World world(downloading);
    if (const std::string why = world.Ready(downloading); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    double phone = 0;
    for (auto _ : state) {
        engine::Engine::Step(kDt);
        phone += std::chrono::duration<double, std::micro>(marks.phoneEnd - marks.phoneStart).count();
    }
    if (const std::string why = world.Ready(downloading); !why.empty())
        state.SkipWithError(("after the run " + why).c_str());
    const double frames = static_cast<double>(state.iterations());
    state.counters["phone_us"] = phone / frames;
}

// The same frame with the eight packs installed: the frame's cost without the packs' work.
void BM_FrameAllPacksPresent(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_FrameAllPacksPresent)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_FrameEightDownloadsAndProgressBox(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_FrameEightDownloadsAndProgressBox)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
