// One ZK analytics event with 6 parameters through Track, the facade and the bridge to the
// simulated SDK, against building the event's JSON text alone (the same 9 members), and
// the simulated SDK's own part (the bridge call with the finished text: the phone's call
// log and the SDK's event record). Ratios are printed after the runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "bench/BenchWorld.h"
#include "bench/RatioReporter.h"
#include "device/Phone.h"
#include "device/sdk/Sdk.h"
#include "engine/android/JavaClass.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/sdk/facade/NativeInterface.h"
#include "game/sdk/facade/Ombrix.h"

namespace {

Ombrix::TrackParameters SixParameters() {
    return {{"time_cost", 37.25f}, {"flags", "{\n  \"bulbs\": 1,\n  \"isTips\": false\n}"},
            {"level", 12},         {"isReward", true},
            {"mode", "theater"},   {"bulbs", std::int64_t{3}}};
}

class World : BenchWorld {
public:
    World() : BenchWorld("track") {
        device::Phone::Install();
        Tallmoor::Track* track = Tallmoor::Track::Inst();
        track->Setup();
        track->SetZorvikGlobalArgs("剧院界面", "Theater_12", 12);
    }
};

void BM_ZorvikEventThroughTheFacade(benchmark::State& state) {
    World world;
    Tallmoor::Track* track = Tallmoor::Track::Inst();
    Ombrix::TrackParameters parameters = SixParameters();
    for (auto _ : state) {
        // The context members are written into the same map again each time.
        track->ZorvikEvent("progre_completed", parameters);
    }
    state.counters["events_received"] = static_cast<double>(device::Sdk::TrackedEvents().size());
}
BENCHMARK(BM_ZorvikEventThroughTheFacade);

void BM_JsonTextAlone(benchmark::State& state) {
    Ombrix::TrackParameters parameters = SixParameters();
    parameters["area_id"] = "剧院界面";
    parameters["scene_id"] = "Theater_12";
    parameters["pos"] = 12;
    for (auto _ : state) {
        std::string text = Ombrix::ToParameterText(parameters);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_JsonTextAlone);

void BM_SimulatedSdkCallAlone(benchmark::State& state) {
    World world;
    Ombrix::TrackParameters parameters = SixParameters();
    parameters["area_id"] = "剧院界面";
    parameters["scene_id"] = "Theater_12";
    parameters["pos"] = 12;
    const std::string text = Ombrix::ToParameterText(parameters);
    const engine::android::JavaObject sdk = engine::android::JavaClass(Ombrix::NativeInterface::ENGINE_SDK_CLASS).New();
    const std::string method = "trackEvent";
    for (auto _ : state) {
        std::vector<engine::android::JavaValue> args;
        args.reserve(3);
        args.emplace_back("ZK");
        args.emplace_back("progre_completed");
        args.emplace_back(text);
        sdk.CallValue(method, std::move(args));
    }
}
BENCHMARK(BM_SimulatedSdkCallAlone);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    const double facade = reporter.Time("BM_ZorvikEventThroughTheFacade");
    const double json = reporter.Time("BM_JsonTextAlone");
    const double sdk = reporter.Time("BM_SimulatedSdkCallAlone");
    if (facade > 0 && json > 0) {
        reporter.PrintRatio("BM_ZorvikEventThroughTheFacade", "BM_JsonTextAlone", "<= 2");
        if (sdk > 0) {
            std::printf("without the simulated SDK's own part: (facade - sdk) / json = %.2f\n", (facade - sdk) / json);
        }
    }
    benchmark::Shutdown();
    return 0;
}
