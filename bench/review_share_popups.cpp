// The rating prompt and the share card: opening each cold (a fresh world, the template
// loaded and built, one frame for the load to land) and from the pool (open and close).
// The share card opens with a small level root, so each opening builds its still copy.
#include <benchmark/benchmark.h>

#include <any>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchWorld.h"
#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "framework/ui/UI.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "tests/support/GameAssets.h"

namespace {

using Tallmoor::UIFormHelper;

// BenchWorld is a private base, so its constructor has finished before the set-up below starts and
// its destructor runs after it. A World on the stack or in a unique_ptr therefore marks the span
// in which forms may be opened.
class World : BenchWorld {
public:
    // Sets the Track flag directly instead of calling Setup(). The form groups come last, once the
    // asset roots and the screen size are set.
    World() : BenchWorld("popups") {
        device::Phone::Install();
        engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
        engine::Screen::SetResolution(1080, 1920);
        Tallmoor::Track::Inst()->setup = true;
        Tallmoor::PlayerPrefs::PRIVACY->Value(true);
        UIFormHelper::CreateGroups();
    }
    // Runs one frame with zero elapsed time, then empties the phone's call log and the SDK's event
    // record, which would otherwise grow with the number of openings.
    static void Drain() {
        engine::Engine::Step(0);
        device::Phone::ClearCalls();
        device::Sdk::ClearTrackedEvents();
    }
};

// A board with a few parts, as a small level template's root.
std::any LevelArgument() {
    auto* go = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Level");
    go->AddComponent<engine::Image>();
    for (int i = 0; i < 8; ++i) {
        engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Part", go->transform())
            ->AddComponent<engine::Image>();
    }
    // std::any matches the exact type, so a reader of this argument has to ask for a
    // Tallmoor::GameLevel pointer.
    return std::any(go->AddComponent<Tallmoor::GameLevel>());
}

// Creates scene objects for the share form, so a World must exist before the call; other names get
// an empty std::any.
std::any Argument(const std::string& name) { return name == "UIForm_Share" ? LevelArgument() : std::any(); }

void BM_OpenCold(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        state.PauseTiming();
        // Built while the timer is paused and held by pointer, so that it can also be torn down
        // untimed before the next iteration builds its own.
        auto world = std::make_unique<World>();
        std::any argument = Argument(name);
        state.ResumeTiming();
        UIFormHelper::OpenUIForm(name, argument);
        // Steps until the form is found, five frames at most. A form that lands in the first frame
        // costs one step, and these steps are part of the measured time.
        for (int frame = 0; frame < 5 && !UIFormHelper::GetUIForm(name); ++frame) engine::Engine::Step(1.0f / 60);
        state.PauseTiming();
        // Asked before the reset, because the answer has to come from the world in which the form
        // was opened.
        const bool opened = UIFormHelper::GetUIForm(name) != nullptr;
        world.reset();
        if (!opened) {
            state.SkipWithError("the form did not open");
            break;
        }
        state.ResumeTiming();
    }
}

void BM_OpenPooled(benchmark::State& state, const std::string& name) {
    World world;
    // One argument serves all the openings, so the level is built once, outside the timing.
    std::any argument = Argument(name);
    UIFormHelper::OpenUIForm(name, argument);
    engine::Engine::Step(1.0f / 60);
    if (!UIFormHelper::GetUIForm(name)) return state.SkipWithError("the form did not open");
    framework::UI::CloseAllLoadedUIForms();
    World::Drain();
    int n = 0;
    for (auto _ : state) {
        UIFormHelper::OpenUIForm(name, argument);
        UIFormHelper::CloseUIForm(name);
        // Drains after openings 64, 128 and so on: often enough to bound the records, seldom
        // enough that pausing the timer disturbs the result little.
        if (++n % 64 == 0) {
            state.PauseTiming();
            World::Drain();
            state.ResumeTiming();
        }
    }
}

BENCHMARK_CAPTURE(BM_OpenCold, Review, std::string("UIForm_Review"));
BENCHMARK_CAPTURE(BM_OpenPooled, Review, std::string("UIForm_Review"));
BENCHMARK_CAPTURE(BM_OpenCold, Share, std::string("UIForm_Share"));
BENCHMARK_CAPTURE(BM_OpenPooled, Share, std::string("UIForm_Share"));

}  // namespace

BENCHMARK_MAIN();
