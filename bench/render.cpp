// The software renderer on a typical screen: the exit popup (a dimmed screen, a panel,
// its buttons and four texts in the default font) opened through the form layer, at the
// phone's 1080x1920, drawn once per iteration (what a screen capture or a host screenshot
// costs). TALLMOOR_BENCH_PICTURE=<file.png> writes the picture once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchWorld.h"
#include "device/Phone.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Font.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/scene/World.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "tests/support/GameAssets.h"

namespace {

using Tallmoor::UIFormHelper;

void BM_RenderExitPopup(benchmark::State& state) {
    BenchWorld world("render");
    device::Phone::Install();
    // Run from the build folder (the source path is relative to it); the fonts come from the
    // build's overlay.
    engine::AssetDatabase::SetRoots(testing_support::GameAssetRoots());
    Tallmoor::Track::Inst()->setup = true;
    Tallmoor::PlayerPrefs::PRIVACY->Value(true);
    UIFormHelper::CreateGroups();
    UIFormHelper::OpenUIForm("UIForm_ExitSure");
    for (int i = 0; i < 3; ++i) engine::Engine::Step(1.0f / 60);
    const auto loaded = engine::AssetDatabase::LoadAsset("Assets/ResourcesBundle/Fonts/CurrentFont.ttf",
                                                         engine::TypeOf<engine::Font>());
    auto* font = static_cast<engine::Font*>(loaded.asset);
    int texts = 0;
    for (engine::Text* text : engine::World::FindObjectsOfType<engine::Text>()) {
        if (!text->font()) text->SetFont(font);
        if (text->text().empty())
            text->SetText(++texts == 1 ? "Leave the game?" : "Your progress is saved; come back soon");
    }
    if (!font || !font->isLoaded()) state.SkipWithError(("no default font: " + loaded.message).c_str());
    if (UIFormHelper::GetAllUIForm().size() != 1) state.SkipWithError("the form did not open");
    if (const char* file = std::getenv("TALLMOOR_BENCH_PICTURE")) {
        const auto png = engine::ScreenBuffer::Frame().EncodeToPNG();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    for (auto _ : state) {
        engine::ScreenBuffer::Render();
        benchmark::DoNotOptimize(engine::ScreenBuffer::Frame().pixels().data());
    }
    state.counters["texts"] = static_cast<double>(engine::World::FindObjectsOfType<engine::Text>().size());
    state.counters["pixels"] = static_cast<double>(engine::Screen::width()) * engine::Screen::height();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderExitPopup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
