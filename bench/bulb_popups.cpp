// Opening the bulb popups (shop, bulbs-for-video, extra reward, daily gift) from their
// templates in a fresh world (cold: the template read, built and set up, one frame for
// the load to land), and again from the pool (open and close of a form already loaded).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchWorld.h"
#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "framework/ui/UI.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "tests/support/GameAssets.h"

namespace {

using Tallmoor::UIFormHelper;

// Times opening one popup in two states, with the form's name supplied by each registered capture.
// The cold case builds and destroys a World in every iteration, so no loaded form carries over to
// the next. The pooled case keeps one World, loads the form once before the loop and then times
// open and close pairs. The BenchWorld base resets the engine before World installs the phone, the
// asset roots and the form groups.
class World : BenchWorld {
public:
    World() : BenchWorld("bulb-popups") {
        device::Phone::Install();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        Tallmoor::Track::Inst()->setup = true;
        Tallmoor::PlayerPrefs::PRIVACY->Value(true);
        UIFormHelper::CreateGroups();
    }
    // Runs a frame with a zero time step, then empties the recorded phone calls and tracked events
    // so that they do not pile up over a long run.
    static void Drain() {
        engine::Engine::Step(0);
        device::Phone::ClearCalls();
        device::Sdk::ClearTrackedEvents();
    }
};

void BM_OpenCold(benchmark::State& state, const char* form) {
    bool opened = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        UIFormHelper::OpenUIForm(form);
        engine::Engine::Step(1.0f / 60);
        engine::Engine::Step(1.0f / 60);
        state.PauseTiming();
        // Once false this stays false, so one failed opening in any iteration marks the whole
        // benchmark as failed.
        opened = opened && UIFormHelper::GetUIForm(form);
        // Destroyed by hand while the clock is paused; left to the end of the scope, the teardown
        // would fall after ResumeTiming and be measured.
        world.reset();
        state.ResumeTiming();
    }
    if (!opened) state.SkipWithError("the form did not open");
}

void BM_OpenPooled(benchmark::State& state, const char* form) {
    World world;
    UIFormHelper::OpenUIForm(form);
    engine::Engine::Step(1.0f / 60);
    framework::UI::CloseAllLoadedUIForms();
    World::Drain();
    int n = 0;
    for (auto _ : state) {
        UIFormHelper::OpenUIForm(form);
        UIFormHelper::CloseUIForm(form);
        // Drains after pairs 256, 512 and so on, with the clock paused, which keeps the cost of
        // pausing itself rare.
        if (++n % 256 == 0) {
            state.PauseTiming();
            World::Drain();
            state.ResumeTiming();
        }
    }
}

BENCHMARK_CAPTURE(BM_OpenCold, Shop, "UIForm_Shop");
BENCHMARK_CAPTURE(BM_OpenCold, Ads, "UIForm_Ads");
BENCHMARK_CAPTURE(BM_OpenCold, AdditionalRewards, "UIForm_AdditionalRewards");
BENCHMARK_CAPTURE(BM_OpenCold, Gift, "UIForm_Gift");
BENCHMARK_CAPTURE(BM_OpenPooled, Shop, "UIForm_Shop");
BENCHMARK_CAPTURE(BM_OpenPooled, Ads, "UIForm_Ads");
BENCHMARK_CAPTURE(BM_OpenPooled, AdditionalRewards, "UIForm_AdditionalRewards");
BENCHMARK_CAPTURE(BM_OpenPooled, Gift, "UIForm_Gift");

}  // namespace

BENCHMARK_MAIN();
