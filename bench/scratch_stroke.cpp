// A scratch stroke over a 1024 x 1024 picture: the time of one brush stamp (radius 50, in
// erase mode, laid on fresh pixels along rows 10 pixels apart as a drag lays them) and of
// reading the completed share. No target is set for either.
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicImageDraw.h"

namespace {

constexpr int SIDE = 1024;
constexpr float SPACING = 10;

// Owns the texture, while the scene objects are reached through the plain pointer `drawing`. The
// texture lives as long as the Picture and is handed to each canvas that Make builds.
struct Picture {
    std::unique_ptr<engine::Texture2D> texture = std::make_unique<engine::Texture2D>(SIDE, SIDE);
    Tallmoor::LevelLogicImageDraw* drawing = nullptr;

    Picture() {
        for (auto& p : texture->pixels()) p = {90, 160, 220, 255};
        Make();
    }
    // Builds the canvas, the picture under it and the drawing component, then steps one frame.
    // Needs a world to be in place, which is why the benchmarks declare BenchWorld first.
    void Make() {
        auto* canvas = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* go =
            engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Picture", canvas->transform());
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetSizeDelta({SIDE, SIDE});
        // Half of SIDE puts the position at (512, 512); the stamps below walk from 0 towards 1024
        // on both axes.
        rt->SetPosition({SIDE / 2.0f, SIDE / 2.0f, 0});
        go->AddComponent<engine::RawImage>()->SetTexture(texture.get());
        drawing = go->AddComponent<Tallmoor::LevelLogicImageDraw>();
        // Selects erasing rather than drawing, and is set before the frame that runs the set-up.
        drawing->draw = false;
        engine::Engine::Step(1.0f / 60.0f);  // its set-up
    }
    // The picture's parent is the canvas, so destroying it removes the whole tree at once.
    // `drawing` is invalid from there until Make assigns the new component.
    void Remake() {
        engine::DestroyImmediate(drawing->transform()->parent()->gameObject());
        Make();
    }
};

void BM_ScratchStamp(benchmark::State& state) {
    BenchWorld world("scratch-stamp");
    Picture picture;
    float x = 0, y = 0;
    for (auto _ : state) {
        picture.drawing->ErasePoint({x, y});
        // x takes 0, 10, ... 1020 and wraps at 1030, giving 103 stamps a row. With 103 rows, a
        // picture lasts 10,609 stamps before it is rebuilt.
        x += SPACING;
        if (x > SIDE) {
            x = 0;
            y += SPACING;
            if (y > SIDE) {
                // The rebuild is kept out of the timing, which should hold stamps alone.
                state.PauseTiming();
                picture.Remake();
                y = 0;
                state.ResumeTiming();
            }
        }
    }
    state.counters["share_at_end"] = picture.drawing->eraseLength() / picture.drawing->textureLength();
}
BENCHMARK(BM_ScratchStamp);

void BM_ScratchCompletedShare(benchmark::State& state) {
    BenchWorld world("scratch-share");
    Picture picture;
    // Steps of 20 give 52 positions on each axis, so 2,704 stamps are laid before the timing
    // starts.
    for (float y = 0; y <= SIDE; y += 2 * SPACING)
        for (float x = 0; x <= SIDE; x += 2 * SPACING) picture.drawing->ErasePoint({x, y});
    // DoNotOptimize keeps the compiler from dropping a call whose result is otherwise unused.
    for (auto _ : state) benchmark::DoNotOptimize(picture.drawing->IsCompleted());
    state.counters["share"] = picture.drawing->eraseLength() / picture.drawing->textureLength();
}
BENCHMARK(BM_ScratchCompletedShare);

}  // namespace

BENCHMARK_MAIN();
