// A main-line level as the play screen hosts it: the copy of a loaded template of 200
// objects with 400 components (transforms not counted) and 300 authored listeners, per
// instantiate, against the build of the same level straight from its document's text (parse
// included); and one frame of the live level with nothing happening, beside one frame of an
// empty world.
#include <cstdio>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "bench/RatioReporter.h"
#include "engine/core/Engine.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/tools/DelayGame.h"

namespace {

using engine::Json;

constexpr float kDt = 1.0f / 60.0f;
// Gates name their condition as nextId % kConditions, so a gate's name has an entry in the list
// whatever the id.
constexpr int kConditions = 20;
constexpr int kGroups = 9;
constexpr int kLeavesPerGroup = 21;  // 1 root + 9 groups + 189 leaves + "Marks" = 200 objects
// Fills the listener total up to 300. The 20 conditions have 3 each (60), the pass event and the
// start trigger 1 each, and the gates of the 199 objects below the root 1 each, which makes 261;
// 39 delays add the rest.
constexpr int kDelayListeners = 39;

// Filled while the document is built and compared with the promised totals in FreshLevelWorld.
// LevelDocument sets it back to zero.
int counts[3] = {0, 0, 0};  // objects, components, listeners

// Counts on each call, so the result has to go into the document exactly once or the total no
// longer describes it.
Json Listener(int target, const char* method, const std::string& arg) {
    ++counts[2];
    return Json{{"target", {{"ref", target}}}, {"method", method}, {"mode", "string"}, {"arg", arg}};
}
Json ListenerNone(int target, const char* method) {
    ++counts[2];
    return Json{{"target", {{"ref", target}}}, {"method", method}, {"mode", "none"}};
}

// Two relays per object: a gate that meets a condition, and a delay (the first 39 report
// an error).
Json Relays(int& nextId, int& delaysWired) {
    // Stays an empty list once 39 delays are wired; later objects still get the delay component,
    // but with nothing to call.
    Json delay = Json::array();
    if (delaysWired < kDelayListeners) {
        ++delaysWired;
        // The remainder runs through e1 to e9 and then e0, which are the ten names in the level's
        // errorList.
        delay.push_back(Listener(1, "Error", "e" + std::to_string(delaysWired % 10)));
    }
    counts[1] += 2;
    // Taken before the ids below advance: the first object has nextId 10 and meets c10, the next
    // has 12 and meets c12.
    const std::string cond = "c" + std::to_string(nextId % kConditions);
    // A braced list is evaluated from left to right, so the gate gets the first id and the delay
    // the one after it.
    return Json::array({Json{{"id", nextId++},
                             {"type", "Tallmoor.LevelLogicTrigger"},
                             {"fields", {{"invokeEvent", Json::array({Listener(1, "Finish", cond)})}}}},
                        Json{{"id", nextId++},
                             {"type", "Tallmoor.LevelLogicTriggerDelay"},
                             {"fields", {{"time", 1.5}, {"delayEvent", delay}}}}});
}

Json Object(const std::string& name, int& nextId, int& delaysWired) {
    ++counts[0];
    // The position uses nextId before Relays moves it on by two, so it has to be built first. The
    // first object sits at (10, -10, 0) and owns components 10 and 11.
    Json o{{"name", name}, {"transform", {{"fields", {{"localPosition", Json::array({nextId, -nextId, 0})}}}}}};
    o["components"] = Relays(nextId, delaysWired);
    return o;
}

// Returns the same text on each call, since the counters and both running numbers start afresh.
// BM_BuildLevelFromDocument relies on that when it asks for the text a second time.
std::string LevelDocument() {
    counts[0] = counts[1] = counts[2] = 0;
    // Ids 1 to 3 are used by the root: 2 is the object, 1 its GameLevel component and 3 its start
    // trigger. Listeners throughout the document target 1.
    int nextId = 10;
    int delaysWired = 0;
    Json conditions = Json::array();
    for (int i = 0; i < kConditions; ++i) {
        const std::string name = "c" + std::to_string(i);
        // Each condition holds three listeners, one in each of the two tips events and one in
        // engineEvent.
        conditions.push_back(Json{{"name", name},
                                  {"tick", {{"show", true}, {"position", Json::array({i, i})}}},
                                  {"tips",
                                   {{"type", 1},
                                    {"position", Json::array({Json::array({i, 0})})},
                                    {"enableEvent", true},
                                    {"events", Json::array({Json::array({ListenerNone(1, "HideTips")}),
                                                            Json::array({ListenerNone(1, "HideTips")})})}}},
                                  {"engineEvent", Json::array({Listener(1, "Error", "met " + name)})}});
    }
    Json errors = Json::array();
    for (int i = 0; i < 10; ++i)
        errors.push_back(Json{{"name", "e" + std::to_string(i)}, {"position", Json::array({i, -i})}});

    // The root is written out by hand and not through Object, so it and its two components are
    // counted here.
    ++counts[0];
    counts[1] += 2;
    Json root{
        {"id", 2},
        {"name", "BenchLevel"},
        {"components",
         Json::array(
             {Json{{"id", 1},
                   {"type", "Tallmoor.GameLevel"},
                   {"fields",
                    {{"containsList", conditions},
                     {"errorList", errors},
                     {"passEvent", Json::array({ListenerNone(1, "HideTips")})},
                     {"originIndex", 7},
                     {"index", 7}}}},
              Json{{"id", 3},
                   {"type", "Tallmoor.LevelLogicTriggerStart"},
                   {"fields", {{"invokeEvent", Json::array({Listener(1, "SetLevelDesc", "GameLevelDesc.7")})}}}}})}};
    Json groups = Json::array();
    for (int g = 0; g < kGroups; ++g) {
        // A group and its 21 leaves make 22 objects, so nine groups give 198; Marks and the root
        // bring that to 200.
        Json group = Object("Group" + std::to_string(g), nextId, delaysWired);
        Json leaves = Json::array();
        for (int l = 0; l < kLeavesPerGroup; ++l)
            leaves.push_back(Object("Leaf" + std::to_string(l), nextId, delaysWired));
        // push_back stores a copy, so the leaves must be in the group before it is added to the
        // list.
        group["children"] = leaves;
        groups.push_back(group);
    }
    groups.push_back(Object("Marks", nextId, delaysWired));
    root["children"] = groups;
    return Json{{"root", root}}.dump();
}

// Both pointers are borrowed from the world and end with it. A null templateRoot tells the
// benchmarks that the setup failed.
struct Level {
    engine::GameObject* templateRoot = nullptr;
    engine::Transform* container = nullptr;
};

// Starts from an empty world and leaves an inactive template and an active container for copies.
// The parsed document goes into the caller's variable, so it stays alive for the whole benchmark.
Level FreshLevelWorld(benchmark::State& state, std::optional<engine::Template>& doc) {
    ResetBenchWorld();
    Tallmoor::DelayGame::Inst();
    doc = engine::Template::Parse(LevelDocument(), "BenchLevel");
    // The counts are fresh here because LevelDocument ran in the line above. A change to the
    // constants that breaks the stated totals skips the benchmark and does not measure a different
    // level.
    if (!doc || counts[0] != 200 || counts[1] != 400 || counts[2] != 300) {
        state.SkipWithError("the level document is not 200 objects, 400 components, 300 listeners");
        return {};
    }
    engine::GameObject* holder = engine::GameObject::Create("Templates");
    // Under an inactive parent the template's components do not run, so only the copies made into
    // the container are live.
    holder->SetActive(false);
    Level level;
    level.templateRoot = doc->Instantiate(holder->transform());
    level.container = engine::GameObject::Create("LevelContainer")->transform();
    engine::Engine::Step(kDt);
    return level;
}

void BM_InstantiateLevelCopy(benchmark::State& state) {
    std::optional<engine::Template> doc;
    const Level level = FreshLevelWorld(state, doc);
    if (!level.templateRoot) return;
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(level.templateRoot, level.container);
        benchmark::DoNotOptimize(copy);
        // Destroying the copy is not part of the measurement, but it has to happen at once, or the
        // world would grow with each iteration.
        state.PauseTiming();
        engine::DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateLevelCopy)->Unit(benchmark::kMicrosecond);

// The baseline starts from the document's text, as a load does: its parse is part of the build.
void BM_BuildLevelFromDocument(benchmark::State& state) {
    std::optional<engine::Template> doc;
    const Level level = FreshLevelWorld(state, doc);
    if (!level.templateRoot) return;
    // Made before the loop, so that writing the JSON text is not timed; parsing it is.
    const std::string text = LevelDocument();
    for (auto _ : state) {
        std::optional<engine::Template> parsed = engine::Template::Parse(text, "BenchLevel");
        // SkipWithError does not leave the loop by itself, so the break is needed before parsed is
        // used.
        if (!parsed) {
            state.SkipWithError("the level document does not parse");
            break;
        }
        engine::GameObject* built = parsed->Instantiate(level.container);
        benchmark::DoNotOptimize(built);
        state.PauseTiming();
        engine::DestroyImmediate(built);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLevelFromDocument)->Unit(benchmark::kMicrosecond);

void BM_FrameWithLiveLevel(benchmark::State& state) {
    std::optional<engine::Template> doc;
    const Level level = FreshLevelWorld(state, doc);
    if (!level.templateRoot) return;
    // The world keeps the copy, so the pointer is not needed.
    engine::Instantiate(level.templateRoot, level.container);
    engine::Engine::Step(kDt);  // start steps
    for (auto _ : state) engine::Engine::Step(kDt);
}
BENCHMARK(BM_FrameWithLiveLevel)->Unit(benchmark::kMicrosecond);

// Creates DelayGame as the level benchmarks do, so that its cost is in both frames and the
// difference comes from the level's objects.
void BM_FrameEmptyWorld(benchmark::State& state) {
    ResetBenchWorld();
    Tallmoor::DelayGame::Inst();
    engine::Engine::Step(kDt);
    for (auto _ : state) engine::Engine::Step(kDt);
}
BENCHMARK(BM_FrameEmptyWorld)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    reporter.PrintRatio("BM_InstantiateLevelCopy", "BM_BuildLevelFromDocument");
    if (const double frame = reporter.Time("BM_FrameWithLiveLevel"); frame > 0) {
        // The frame budget: 1 % of a 120 Hz frame, 83 us.
        constexpr double FRAME_120HZ = 1.0 / 120;
        // The share is the time divided by 1/120 s: 83 us of 8333 us comes to about 1 %.
        std::printf("live level frame: %.1f us, %.3f %% of a 120 Hz frame (target < 1 %%, 83 us)\n", frame * 1e6,
                    frame / FRAME_120HZ * 100);
    }
    benchmark::Shutdown();
    // The benchmarks reset the world when they start and not when they end, so the last one's
    // world is still there to be cleared.
    ResetBenchWorld();
    return 0;
}
