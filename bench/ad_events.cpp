// Ad events from the SDK's thread at 1,000 per second over 10 s of 60 fps frames: every
// event must reach the main loop, and the frame must stay cheap. Each frame is timed
// whole and in two parts: the SDK's part before the updates (its thread parsing the
// events and handing them over, which the simulated phone waits for) and the main loop's
// updates (the timer taking the handed-over events and running their work).
//
// Two mixes: "plain" events whose work is one analytics call (the cost of the hand-off
// itself), and a video's shown, revenue and closed events with the manager, the counters
// and the revenue sums (each setting change is one committed store write).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include "bench/BenchWorld.h"

#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/tools/DelayGame.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 600;  // 10 s
constexpr int kEventsPerSecond = 1000;

// Stamped by phase hooks around the SDK's own.
struct Marks {
    Clock::time_point sdkStart;
    Clock::time_point updateStart;
    Clock::time_point updateEnd;
};
Marks marks;

// Around the SDK's own hook: the SDK's part runs between the first two marks, and the
// main loop's part (the framework's hooks, the updates, the late hooks) between the last two.
void HookMarks() {
    static const bool hooked = [] {
        using engine::Engine;
        using engine::EnginePhase;
        using engine::HookPriority;
        Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::Sdk - 1, "Bench.SdkStart",
                             [] { marks.sdkStart = Clock::now(); });
        Engine::AddPhaseHook(EnginePhase::BeforeUpdate, HookPriority::Sdk + 1, "Bench.UpdateStart",
                             [] { marks.updateStart = Clock::now(); });
        Engine::AddPhaseHook(EnginePhase::AfterLateUpdate, HookPriority::Last, "Bench.UpdateEnd",
                             [] { marks.updateEnd = Clock::now(); });
        return true;
    }();
    (void)hooked;
}

class World : BenchWorld {
public:
    World() : BenchWorld("ads") {
        HookMarks();
        device::Phone::Install();
        Tallmoor::Track::Inst()->Setup();
        Tallmoor::DelayGame::Inst();
        Tallmoor::AdManager::Inst()->Setup();
        engine::Engine::Step(kDt);
        device::Sdk::ClearTrackedEvents();
    }
    ~World() { device::Sdk::JoinThreads(); }
};

std::string Event(const char* identifier, const char* type, double ecpm) {
    return device::Sdk::Payload(identifier, std::string(R"({"type":")") + type +
                                                R"(","networkName":"admob","adUnitId":"u","ecpm":)" +
                                                std::to_string(ecpm) + "}");
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

struct Times {
    std::vector<double> frame, sdk, update;  // microseconds

    void Report(benchmark::State& state) const {
        state.counters["frame_p50_us"] = Percentile(frame, 0.50);
        state.counters["frame_p99_us"] = Percentile(frame, 0.99);
        state.counters["frame_max_us"] = Percentile(frame, 1.0);
        state.counters["sdk_p50_us"] = Percentile(sdk, 0.50);
        state.counters["sdk_p99_us"] = Percentile(sdk, 0.99);
        state.counters["update_p50_us"] = Percentile(update, 0.50);
        state.counters["update_p99_us"] = Percentile(update, 0.99);
    }
};

// One iteration is the whole 10 s: `events` names the events in rotation; an empty list
// sends none. Each handed-over event leaves one analytics event named in `reported`.
void RunTenSeconds(benchmark::State& state, const std::vector<std::string>& events,
                   const std::vector<std::string>& reported) {
    World world;
    Times times;
    long long sent = 0;
    long long handled = 0;
    for (auto _ : state) {
        device::Sdk::ClearTrackedEvents();
        long long sentNow = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            // 16 or 17 a frame, 1,000 a second; delivered on the SDK's thread next frame.
            const long long due = static_cast<long long>(frame + 1) * kEventsPerSecond / 60;
            for (; !events.empty() && sentNow < due; ++sentNow) {
                device::Sdk::SendAdEvent(events[static_cast<std::size_t>(sentNow) % events.size()]);
            }
            const Clock::time_point start = Clock::now();
            engine::Engine::Step(kDt);
            const Clock::time_point end = Clock::now();
            times.frame.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            times.sdk.push_back(std::chrono::duration<double, std::micro>(marks.updateStart - marks.sdkStart).count());
            times.update.push_back(
                std::chrono::duration<double, std::micro>(marks.updateEnd - marks.updateStart).count());
        }
        state.PauseTiming();
        engine::Engine::Run(3, kDt);  // the last frame's events
        for (const auto& e : device::Sdk::TrackedEvents()) {
            handled += std::count(reported.begin(), reported.end(), e.key) > 0;
        }
        sent += sentNow;
        state.ResumeTiming();
    }
    times.Report(state);
    state.counters["events_sent"] = static_cast<double>(sent);
    state.counters["events_lost"] = static_cast<double>(sent - handled);
}

void BM_TenSeconds_NoAdEvents(benchmark::State& state) { RunTenSeconds(state, {}, {}); }
BENCHMARK(BM_TenSeconds_NoAdEvents)->Iterations(3)->Unit(benchmark::kMillisecond);

// Shown events of a kind the manager has not: the hand-off, the record and "ad_show".
void BM_TenSeconds_1000PlainEventsPerSecond(benchmark::State& state) {
    RunTenSeconds(state, {Event("OnAdShown", "SPLASH", 0)}, {"ad_show"});
}
BENCHMARK(BM_TenSeconds_1000PlainEventsPerSecond)->Iterations(3)->Unit(benchmark::kMillisecond);

// A video's shown, revenue and closed events in turn.
void BM_TenSeconds_1000VideoEventsPerSecond(benchmark::State& state) {
    RunTenSeconds(
        state, {Event("OnAdShown", "VIDEO", 0), Event("OnAdRevenue", "VIDEO", 0.0001), Event("OnAdClosed", "VIDEO", 0)},
        {"ad_show", "ad_revenue", "ad_ok"});
}
BENCHMARK(BM_TenSeconds_1000VideoEventsPerSecond)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
