// One setting-node set with its save (change event queued, value written, store saved), and
// the bare store set + save under it, against a plain preferences file: the same keys in
// one JSON document rewritten at each save as the phone's own preference file commits
// (temp file written and synced, renamed over the original). Durability "process" is SQLite
// WAL + synchronous NORMAL; "power loss" is synchronous FULL, and the plain file then also
// syncs its folder. Each case reports p50, p99, p99.9 and the slowest save.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/event/EventPool.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeInt.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using Clock = std::chrono::steady_clock;

constexpr int WARMUP = 50;

struct Figures {
    double p50 = 0;
    double p99 = 0;
    double p999 = 0;
    double max = 0;
};
// (store, durability, keys) -> figures, for the ratio table after the run.
std::map<std::tuple<std::string, int, int>, Figures> results;

fs::path& Root() {
    static fs::path root;
    return root;
}

fs::path FreshFolder(const std::string& name) {
    fs::path p = Root() / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::string Key(int i) { return "player_prefs.key_" + std::to_string(i); }

// The same mixed content for both stores: ints, floats, flags and short texts.
template <class Sink>
void Fill(int keys, Sink&& sink) {
    for (int i = 0; i < keys; ++i) {
        switch (i % 4) {
            case 0: sink(Key(i), nlohmann::json(i * 7)); break;
            case 1: sink(Key(i), nlohmann::json(static_cast<float>(i) * 0.25f)); break;
            case 2: sink(Key(i), nlohmann::json(i % 3 == 0)); break;
            default: sink(Key(i), nlohmann::json("{\"value\":[" + std::to_string(i) + ",1,2,3]}")); break;
        }
    }
}

// Times each iteration of `once`, then runs `after` outside the timed part.
template <class Once, class After>
std::vector<double> TimeEach(benchmark::State& state, Once& once, After&& after) {
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        auto t0 = Clock::now();
        once();
        auto t1 = Clock::now();
        double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        micros.push_back(s * 1e6);
        after();
    }
    return micros;
}

// The store holds the mixed keys, saved once.
void FillStore(int keys) {
    Fill(keys, [](const std::string& k, const nlohmann::json& v) {
        if (v.is_boolean())
            PlayerPrefs::SetBool(k, v.get<bool>());
        else if (v.is_number_integer())
            PlayerPrefs::SetInt(k, v.get<int>());
        else if (v.is_number_float())
            PlayerPrefs::SetFloat(k, v.get<float>());
        else
            PlayerPrefs::SetString(k, v.get<std::string>());
    });
    PlayerPrefs::Save();
}

Figures Report(benchmark::State& state, std::vector<double>& micros) {
    Figures f;
    if (micros.empty()) return f;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
    };
    f.p50 = at(0.5);
    f.p99 = at(0.99);
    f.p999 = at(0.999);
    f.max = micros.back();
    state.counters["p50_us"] = f.p50;
    state.counters["p99_us"] = f.p99;
    state.counters["p99.9_us"] = f.p999;
    state.counters["max_us"] = f.max;
    return f;
}

void BM_SqliteSetAndSave(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const bool powerLoss = state.range(1) != 0;
    PlayerPrefs::SetDurability(powerLoss ? PlayerPrefs::Durability::PowerLoss : PlayerPrefs::Durability::Process);
    fs::path folder = FreshFolder("sqlite-" + std::to_string(keys) + "-" + std::to_string(powerLoss));
    if (!PlayerPrefs::Open(folder)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    FillStore(keys);
    std::int32_t counter = 0;
    auto once = [&] {
        ++counter;
        PlayerPrefs::SetInt(Key((counter * 4) % keys), counter);
        if (!PlayerPrefs::Save()) state.SkipWithError("save failed");
    };
    for (int i = 0; i < WARMUP; ++i) once();

    std::vector<double> micros = TimeEach(state, once, [] {});
    PlayerPrefs::Close();
    PlayerPrefs::SetDurability(PlayerPrefs::Durability::Process);
    results[{"sqlite", powerLoss, keys}] = Report(state, micros);
}

// The game's path: a setting node's set queues its change event, assigns, writes and saves.
void BM_SettingNodeSetAndSave(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const bool powerLoss = state.range(1) != 0;
    PlayerPrefs::SetDurability(powerLoss ? PlayerPrefs::Durability::PowerLoss : PlayerPrefs::Durability::Process);
    fs::path folder = FreshFolder("node-" + std::to_string(keys) + "-" + std::to_string(powerLoss));
    if (!PlayerPrefs::Open(folder)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    FillStore(keys);
    // Nodes over the int keys (every fourth key), as a holder table would build them.
    std::vector<std::unique_ptr<Tallmoor::SettingNodeInt>> nodes;
    for (int i = 0; i < keys; i += 4) {
        nodes.push_back(std::make_unique<Tallmoor::SettingNodeInt>("player_prefs", "key_" + std::to_string(i), 0));
    }
    std::int32_t counter = 0;
    auto once = [&] {
        ++counter;
        nodes[static_cast<std::size_t>(counter) % nodes.size()]->Value(counter);
    };
    for (int i = 0; i < WARMUP; ++i) once();
    framework::EventPool::Update();

    std::vector<double> micros = TimeEach(state, once, [&] {
        // The frame's dispatch returns the event to its pool; not part of the set.
        if (counter % 64 == 0) framework::EventPool::Update();
    });
    framework::EventPool::Update();
    nodes.clear();
    PlayerPrefs::Close();
    PlayerPrefs::SetDurability(PlayerPrefs::Durability::Process);
    results[{"node", powerLoss, keys}] = Report(state, micros);
}

// The plain file: serialize the whole document, write and sync a temp file, rename it over;
// at power-loss durability the rename is synced too.
bool WriteJson(const fs::path& folder, const nlohmann::json& doc, bool powerLoss) {
    const std::string text = doc.dump();
    const fs::path tmp = folder / "prefs.json.tmp";
    const fs::path dst = folder / "prefs.json";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), dst.c_str()) == 0;
    if (ok && powerLoss) {
        int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) ::close(dir);
    }
    return ok;
}

void BM_JsonFileSetAndSave(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const bool powerLoss = state.range(1) != 0;
    fs::path folder = FreshFolder("json-" + std::to_string(keys) + "-" + std::to_string(powerLoss));
    nlohmann::json doc = nlohmann::json::object();
    Fill(keys, [&](const std::string& k, const nlohmann::json& v) { doc[k] = v; });
    WriteJson(folder, doc, powerLoss);
    int counter = 0;
    auto once = [&] {
        ++counter;
        doc[Key((counter * 4) % keys)] = counter;
        if (!WriteJson(folder, doc, powerLoss)) state.SkipWithError("write failed");
    };
    for (int i = 0; i < WARMUP; ++i) once();

    std::vector<double> micros = TimeEach(state, once, [] {});
    results[{"json", powerLoss, keys}] = Report(state, micros);
}

// Fixed counts: 20,000 saves give a p99.9 of twenty saves and take the log through many
// checkpoints; every save that syncs takes milliseconds, so those runs stay shorter.
constexpr int SAVES = 20000;
constexpr int SYNCED_SAVES = 2000;
template <int Saves, int PowerLoss>
void Args(benchmark::internal::Benchmark* b) {
    for (int keys : {50, 300, 3000}) b->Args({keys, PowerLoss});
    b->ArgNames({"keys", "powerloss"})->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(Saves);
}

BENCHMARK(BM_SettingNodeSetAndSave)->Apply(Args<SAVES, 0>);
BENCHMARK(BM_SqliteSetAndSave)->Apply(Args<SAVES, 0>);
BENCHMARK(BM_JsonFileSetAndSave)->Apply(Args<SYNCED_SAVES, 0>);
BENCHMARK(BM_SettingNodeSetAndSave)->Apply(Args<SYNCED_SAVES, 1>);
BENCHMARK(BM_SqliteSetAndSave)->Apply(Args<SYNCED_SAVES, 1>);
BENCHMARK(BM_JsonFileSetAndSave)->Apply(Args<SYNCED_SAVES, 1>);

void PrintRatios() {
    for (const char* store : {"node", "sqlite"}) {
        std::printf("\n%s, microseconds (JSON file / this = ratio)\n",
                    std::string(store) == "node" ? "Setting-node set with its save" : "Store SetInt + Save");
        std::printf("%-11s %6s %10s %10s %7s %10s %10s %7s %10s %10s\n", "durability", "keys", "p50", "json p50",
                    "ratio", "p99", "json p99", "ratio", "p99.9", "max");
        for (int powerLoss : {0, 1}) {
            for (int keys : {50, 300, 3000}) {
                auto s = results.find({store, powerLoss, keys});
                auto j = results.find({"json", powerLoss, keys});
                if (s == results.end() || j == results.end()) continue;
                std::printf("%-11s %6d %10.1f %10.1f %6.1fx %10.1f %10.1f %6.1fx %10.1f %10.1f\n",
                            powerLoss ? "power loss" : "process", keys, s->second.p50, j->second.p50,
                            j->second.p50 / s->second.p50, s->second.p99, j->second.p99, j->second.p99 / s->second.p99,
                            s->second.p999, s->second.max);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Root() = MakeBenchFolder("prefs");
    if (Root().empty()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return 0;
}
