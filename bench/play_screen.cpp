// The main-line play screen on its real template: one 120 Hz frame while it hosts a level
// of 200 objects with the hint text typing and the gift counting down (game logic target:
// 1 % of the frame, 83 us), beside one frame of the same screen with nothing running; and
// the next road of the fixture main line, from the next tap to the next level hosted, in
// frames and CPU time.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/scene/Template.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/Scripts/Game/Level/GameLevelManager.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/UIForm/GameLevel/UIFormGameLevelLogic.h"
#include "game/tools/DelayGame.h"
#include "tests/support/GameAssets.h"

namespace {

using engine::Json;
using Tallmoor::GameLevel;
using Tallmoor::PlayerPrefs;
using Tallmoor::UIFormGameLevelLogic;

// About 8.33 ms of game time per step, so the 83 µs target is one hundredth of it.
constexpr float kFrame = 1.0f / 120.0f;
const std::filesystem::path SOURCE = std::filesystem::path(TALLMOOR_SOURCE_DIR);

// A level root and 199 image objects under it, in ten groups.
std::string LevelDocument() {
    // Nine groups of one image and 21 leaves make 9 × 22 = 198 objects; Marks brings that to 199
    // and the root to 200. Changing either loop bound changes the load that the 83 µs target is
    // stated for.
    Json groups = Json::array();
    for (int g = 0; g < 9; ++g) {
        Json leaves = Json::array();
        for (int l = 0; l < 21; ++l) {
            // Leaves sit on a 40 by 60 grid centred across: x runs from -400 (l = 0) to 400 (l =
            // 20), y from -300 to 180. At 36 units square they leave gaps and do not overlap.
            leaves.push_back(
                Json{{"name", "Leaf" + std::to_string(l)},
                     {"transform",
                      {{"type", "engine.RectTransform"},
                       {"fields", {{"anchoredPosition", {l * 40 - 400, g * 60 - 300}}, {"sizeDelta", {36, 36}}}}}},
                     {"components", Json::array({Json{{"type", "engine.Image"}}})}});
        }
        groups.push_back(Json{{"name", "Group" + std::to_string(g)},
                              {"transform", {{"type", "engine.RectTransform"}}},
                              {"components", Json::array({Json{{"type", "engine.Image"}}})},
                              {"children", leaves}});
    }
    groups.push_back(Json{{"name", "Marks"}, {"transform", {{"type", "engine.RectTransform"}}}});
    Json root{{"name", "BenchLevel"},
              {"transform", {{"type", "engine.RectTransform"}}},
              {"components",
               Json::array({Json{
                   {"type", "Tallmoor.GameLevel"},
                   {"fields",
                    {{"containsList", Json::array({Json{{"name", "goal"}}})}, {"originIndex", 7}, {"index", 7}}}}})},
              {"children", groups}};
    return Json{{"root", root}}.dump();
}

// The BenchWorld base is built first, then the asset roots are set, and the form groups are
// created after them. Keep that order when adding set-up here.
struct Screen : BenchWorld {
    explicit Screen(const std::string& name, bool fixtureLevels = false) : BenchWorld(name) {
        std::vector<std::filesystem::path> roots;
        if (fixtureLevels) roots.push_back(SOURCE / "tests/fixtures/playscreen");
        roots.push_back(SOURCE / "assets");
        roots.push_back(TALLMOOR_ASSET_OVERLAY_DIR);
        engine::AssetDatabase::SetRoots(roots);
        Tallmoor::UIFormHelper::CreateGroups();
        Tallmoor::DelayGame::Inst();
    }
    // Looked up afresh at every call; callers test the result for null before using it.
    static UIFormGameLevelLogic* Logic() { return Tallmoor::UIFormHelper::GetUIFormLogic<UIFormGameLevelLogic>(); }
};

// At 120 frames a second, one and a half seconds is 180 frames, longer than the 150 after which
// the benchmark sets the text again.
const char* const HINT = "A hint text long enough to type for the whole of one and a half seconds.";

void BM_PlayScreenFrameTypingAndCounting(benchmark::State& state) {
    Screen world("play_screen");
    std::optional<engine::Template> doc = engine::Template::Parse(LevelDocument(), "BenchLevel");
    engine::GameObject* holder = engine::GameObject::Create("Templates");
    // Switched off before the level is instantiated beneath it, so the template does not become
    // active in the scene by itself.
    holder->SetActive(false);
    auto* level = doc ? doc->Instantiate(holder->transform())->GetComponent<GameLevel>() : nullptr;
    if (!level) return state.SkipWithError("no level template");
    Tallmoor::UIFormHelper::OpenUIForm("UIForm_GameLevel", level);
    engine::Engine::Run(3, kFrame);
    UIFormGameLevelLogic* screen = Screen::Logic();
    // Without this check a form that failed to host the level would be timed as a very fast frame.
    if (!screen || !screen->gameLevel) return state.SkipWithError("the screen hosts no level");
    // Large enough that the cooldown cannot run out during the measurement.
    PlayerPrefs::GIFT_COOLDOWN->Value(1e9f);
    int frame = 0;
    for (auto _ : state) {
        // True on frame 0, so typing starts with the first timed frame, then again every 1.25 s.
        // The pause keeps the cost of SetText itself out of the figure.
        if (frame++ % 150 == 0) {
            state.PauseTiming();
            screen->tipsText.SetText(HINT);
            state.ResumeTiming();
        }
        engine::Engine::Step(kFrame);
    }
    state.counters["gift_left"] = PlayerPrefs::GIFT_COOLDOWN->Value();
}
BENCHMARK(BM_PlayScreenFrameTypingAndCounting)->Unit(benchmark::kMicrosecond);

void BM_PlayScreenFrameIdle(benchmark::State& state) {
    Screen world("play_screen_idle");
    std::optional<engine::Template> doc = engine::Template::Parse(LevelDocument(), "BenchLevel");
    engine::GameObject* holder = engine::GameObject::Create("Templates");
    holder->SetActive(false);
    auto* level = doc ? doc->Instantiate(holder->transform())->GetComponent<GameLevel>() : nullptr;
    if (!level) return state.SkipWithError("no level template");
    Tallmoor::UIFormHelper::OpenUIForm("UIForm_GameLevel", level);
    // Zeroed before the three settling frames, and no hint is set, so neither the countdown nor
    // the typing is at work in the timed frames.
    PlayerPrefs::GIFT_COOLDOWN->Value(0);
    engine::Engine::Run(3, kFrame);
    for (auto _ : state) engine::Engine::Step(kFrame);
}
BENCHMARK(BM_PlayScreenFrameIdle)->Unit(benchmark::kMicrosecond);

// One pass of the road: the next tap, then frames until the next level is hosted.
void BM_NextRoad(benchmark::State& state) {
    Screen world("next_road", true);
    auto* manager = Tallmoor::GameLevelManager::Inst();
    manager->Setup();
    // The extra-reward popup waits for the player; the road measured here is the straight one.
    Tallmoor::ProjectSetting::ADDITIONAL_REWARDS_INTERVAL->Value(1 << 30);
    double frames = 0;
    std::int64_t roads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        UIFormGameLevelLogic* screen = Screen::Logic();
        // The first pass has no screen and starts level 1. Counting from index 1, the timed roads
        // are 1 to 2 and 2 to 3; at 3 the run starts over.
        if (!screen || !screen->gameLevel || screen->gameLevel->index >= 3) {
            manager->StartLevel(1);
            engine::Engine::Run(3, kFrame);
            screen = Screen::Logic();
        }
        if (!screen || !screen->gameLevel) {
            state.SkipWithError("no level hosted");
            // SkipWithError does not leave the loop, so the break is needed before the null screen
            // is used below.
            break;
        }
        GameLevel* passed = screen->gameLevel.Get();
        // Copied before Pass, so the wait below compares numbers and does not depend on the passed
        // level still existing.
        const int index = passed->index;
        passed->Pass();
        // One long step carries the clock past the button's delay, and an ordinary frame follows,
        // both outside the timing.
        engine::Engine::Run(1, GameLevel::NEXT_BUTTON_DELAY + 0.01f);
        engine::Engine::Run(1, kFrame);
        state.ResumeTiming();
        screen->OnNextClick();
        int n = 0;
        // Tested before stepping, so a level hosted within the tap itself counts as 0 frames. The
        // level reference is checked on every pass because it may be empty between levels. The cap
        // of 600 frames, 5 s of game time, stops an endless wait.
        while (!(screen->gameLevel && screen->gameLevel->index == index + 1) && n < 600) {
            engine::Engine::Step(kFrame);
            ++n;
        }
        frames += n;
        ++roads;
    }
    // The mean over finished roads, or 0 if the loop stopped before the first. The reported time
    // is the processing cost of a road; this count divided by 120 is the wait in game seconds.
    state.counters["frames_to_next"] = roads ? frames / static_cast<double>(roads) : 0;
}
BENCHMARK(BM_NextRoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
