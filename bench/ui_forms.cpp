// The form layer as the game drives it: a pooled form's open, cover, reveal and close per
// cycle (two forms of one group from the pool, with the stack, the bus events and the
// "all_page" analytics through Track to the simulated SDK), the bare open and close of one
// pooled form, and one frame with 10 forms open.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchWorld.h"
#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/ui/UI.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormChangeEvent.h"
#include "game/tools/EventManager.h"
#include "tests/support/GameAssets.h"

namespace {

using Tallmoor::UIFormHelper;

const char* const A = "UIForm_SelectLevel";  // both in "Base"
const char* const C = "UIForm_CasualList";

class World : BenchWorld {
public:
    World() : BenchWorld("forms") {
        device::Phone::Install();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        Tallmoor::Track::Inst()->setup = true;
        Tallmoor::PlayerPrefs::PRIVACY->Value(true);
        // One listener of the change event, as the audio manager will be.
        Tallmoor::EventManager::Inst()->AddListener<Tallmoor::UIFormChangeEvent>([](Tallmoor::Event&) {});
        UIFormHelper::CreateGroups();
    }
    // Loads the forms once and closes them, so that they wait in the pool.
    static void Pool(const std::vector<std::string>& names) {
        for (const auto& name : names) UIFormHelper::OpenUIForm(name);
        engine::Engine::Step(1.0f / 60);
        framework::UI::CloseAllLoadedUIForms();
        Drain();
    }
    // What piles up between frames: queued framework events and the phone's records.
    static void Drain() {
        engine::Engine::Step(0);
        device::Phone::ClearCalls();
        device::Sdk::ClearTrackedEvents();
    }
};

void BM_PooledOpenCoverRevealClose(benchmark::State& state) {
    World world;
    World::Pool({A, C});
    int n = 0;
    for (auto _ : state) {
        UIFormHelper::OpenUIForm(A);
        UIFormHelper::OpenUIForm(C);   // covers A
        UIFormHelper::CloseUIForm(C);  // reveals A
        UIFormHelper::CloseUIForm(A);
        if (++n % 256 == 0) {
            state.PauseTiming();
            World::Drain();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PooledOpenCoverRevealClose);

void BM_PooledOpenClose(benchmark::State& state) {
    World world;
    World::Pool({A});
    int n = 0;
    for (auto _ : state) {
        UIFormHelper::OpenUIForm(A);
        UIFormHelper::CloseUIForm(A);
        if (++n % 256 == 0) {
            state.PauseTiming();
            World::Drain();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PooledOpenClose);

void BM_FrameWithTenOpenForms(benchmark::State& state) {
    World world;
    const std::vector<std::string> forms{
        "UIForm_BackGround", "UIForm_SelectLevel", "UIForm_Top",     "UIForm_Navigation", "UIForm_AdditionalRewards",
        "UIForm_Settings",   "UIForm_Gift",        "UIForm_Message", "UIForm_Loading",    "UIForm_Test"};
    for (const auto& name : forms) UIFormHelper::OpenUIForm(name);
    World::Drain();
    World::Drain();
    if (UIFormHelper::GetAllUIForm().size() != forms.size()) state.SkipWithError("the forms did not open");
    for (auto _ : state) engine::Engine::Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithTenOpenForms);

}  // namespace

BENCHMARK_MAIN();
