// Opening the settings, language and privacy popups: cold (a new instance from the
// template, landing at the next frame; the language popup builds its rows) and pooled
// (an instance waiting in the pool, refocused at once). Each cycle ends with the close.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchWorld.h"
#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/ui/UI.h"
#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "game/Scripts/SingleManager/Track.h"
#include "tests/support/GameAssets.h"

namespace {

using Tallmoor::UIFormHelper;

class World : BenchWorld {
public:
    // The language is fixed before the fonts and the localization data are loaded, so that a run
    // does not depend on a saved choice.
    World() : BenchWorld("settings-popups") {
        device::Phone::Install();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        Tallmoor::Track::Inst()->setup = true;
        Tallmoor::PlayerPrefs::PRIVACY->Value(true);
        Tallmoor::PlayerSetting::LANGUAGE->Value(std::string("English"));
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        UIFormHelper::CreateGroups();
        Tallmoor::LocalizationHelper::LoadFonts();
        Tallmoor::LocalizationHelper::LoadData();
        // Ten frames pass here so that work left over from the set-up does not fall into the first
        // timed opening.
        for (int i = 0; i < 10; ++i) engine::Engine::Step(1.0f / 60);
    }
    // Static, so the loops can call it without touching their World object. The zero-time step
    // lets queued work run without moving the clock.
    static void Drain() {
        engine::Engine::Step(0);
        device::Phone::ClearCalls();
        device::Sdk::ClearTrackedEvents();
    }
};

// Shares one world between iterations; the zero pool capacity is what makes each opening build a
// new instance. The time covers the open, one frame and the close.
void Cold(benchmark::State& state, const std::string& name) {
    World world;
    // Nothing kept in the pool: every close releases the instance.
    framework::UI::SetInstanceCapacity(0);
    for (auto _ : state) {
        UIFormHelper::OpenUIForm(name);
        engine::Engine::Step(1.0f / 60);
        // The form has exactly one frame to land. If it has not, the run is marked as failed, and
        // the break is needed because SkipWithError does not leave the loop by itself.
        if (!UIFormHelper::GetUIForm(name)) {
            state.SkipWithError("the form did not open");
            break;
        }
        UIFormHelper::CloseUIForm(name);
        state.PauseTiming();
        World::Drain();
        state.ResumeTiming();
    }
    // One item is one open and close cycle, so the report also shows cycles per second.
    state.SetItemsProcessed(state.iterations());
}

// The first open, with its frame and close, happens before the timing and leaves an instance in
// the pool. The loop then needs no frame between open and close.
void Pooled(benchmark::State& state, const std::string& name) {
    World world;
    UIFormHelper::OpenUIForm(name);
    engine::Engine::Step(1.0f / 60);
    UIFormHelper::CloseUIForm(name);
    World::Drain();
    int n = 0;
    for (auto _ : state) {
        UIFormHelper::OpenUIForm(name);
        UIFormHelper::CloseUIForm(name);
        // Drains untimed after cycles 256, 512 and so on, so the records stay bounded while the
        // cost of pausing is spread over many cycles.
        if (++n % 256 == 0) {
            state.PauseTiming();
            World::Drain();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// The second argument becomes part of the benchmark's name, as in Cold/Settings, and the string is
// passed on as `name`.
BENCHMARK_CAPTURE(Cold, Settings, std::string("UIForm_Settings"));
BENCHMARK_CAPTURE(Cold, Language, std::string("UIForm_Language"));
BENCHMARK_CAPTURE(Cold, Privacy, std::string("UIForm_Privacy"));
BENCHMARK_CAPTURE(Pooled, Settings, std::string("UIForm_Settings"));
BENCHMARK_CAPTURE(Pooled, Language, std::string("UIForm_Language"));
BENCHMARK_CAPTURE(Pooled, Privacy, std::string("UIForm_Privacy"));

}  // namespace

BENCHMARK_MAIN();
