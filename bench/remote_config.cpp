// RemoteConfigManager::LoadDataAsync of a 40-member configuration over the game's own
// setting tables: the parameter read through the bridge, the JSON read, the key-ending
// search through every node, the invariant number reading, and one node set (change event
// and committed store write) per member. The members are the last 40 single-value nodes
// built, the slowest to find. Two cases: every member a change, and every member a name
// no node ends with (the read and the search alone, each one warning).
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "device/Phone.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Engine.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeBase.h"
#include "game/Scripts/SingleManager/RemoteConfigManager.h"
#include "game/sdk/facade/Ombrix.h"

#include <nlohmann/json.hpp>

namespace {

using Tallmoor::SettingNodeBase;

constexpr std::size_t kMembers = 40;

class World : BenchWorld {
public:
    World() : BenchWorld("remote-config") {
        device::Phone::Install();
        Ombrix::Ombrix::Instance();
        // The tables as at start-up.
        (void)Tallmoor::PlayerPrefs::LIGHT->Value();
        (void)Tallmoor::PlayerSetting::MUSIC->Value();
        (void)Tallmoor::ProjectSetting::LIGHT_VALUE_TIPS->Value();
    }
};

// The value text of `node` for round `round`, a change every round.
std::string ValueFor(const SettingNodeBase& node, int round) {
    const std::type_info& type = node.ValueType();
    if (type == typeid(bool)) return round % 2 ? "true" : "False";
    if (type == typeid(float)) return round % 2 ? "0.75" : "1,234.5";
    if (type == typeid(std::string)) return round % 2 ? "a,b,c" : "c,b,a";
    return std::to_string(100 + round % 2);
}

std::vector<const SettingNodeBase*> LastScalarNodes() {
    std::vector<const SettingNodeBase*> nodes;
    const auto& all = SettingNodeBase::NODES;
    for (auto it = all.rbegin(); it != all.rend() && nodes.size() < kMembers; ++it) {
        const std::type_info& type = (*it)->ValueType();
        if (type == typeid(bool) || type == typeid(std::int32_t) || type == typeid(std::int64_t) ||
            type == typeid(float) || type == typeid(std::string))
            nodes.push_back(*it);
    }
    return nodes;
}

void Serve(const std::string& config) {
    device::Phone::Edit([&](device::PhoneScript& s) { s.sdk.onlineParams["adConfiguration"] = config; });
}

void BM_LoadDataAsync40Changes(benchmark::State& state) {
    World world;
    const auto nodes = LastScalarNodes();
    std::vector<std::string> configs;
    for (int round = 0; round < 2; ++round) {
        engine::Json config = engine::Json::object();
        for (const SettingNodeBase* node : nodes) config[node->originalKey] = ValueFor(*node, round);
        configs.push_back(config.dump());
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Serve(configs[round++ % 2]);
        state.ResumeTiming();
        Tallmoor::RemoteConfigManager::Inst()->LoadDataAsync({});
        state.PauseTiming();
        engine::Engine::Step(1.0f / 60.0f);  // delivers the queued change events
        state.ResumeTiming();
    }
    state.counters["members"] = static_cast<double>(nodes.size());
    state.counters["per_member"] = benchmark::Counter(
        static_cast<double>(nodes.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadDataAsync40UnknownNames(benchmark::State& state) {
    World world;
    engine::Json config = engine::Json::object();
    for (std::size_t i = 0; i < kMembers; ++i) config["no_such_node_" + std::to_string(i)] = "1";
    Serve(config.dump());
    for (auto _ : state) Tallmoor::RemoteConfigManager::Inst()->LoadDataAsync({});
    state.counters["nodes"] = static_cast<double>(SettingNodeBase::NODES.size());
}

BENCHMARK(BM_LoadDataAsync40Changes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadDataAsync40UnknownNames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
