// The studio tools on their hot paths: one event through the bus to 10 listeners against
// 10 direct std::function calls, and MonoSingle<T>::Inst() on a live instance against a
// plain static pointer read. Ratios are printed after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/RatioReporter.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "game/tools/EventManager.h"
#include "game/tools/MonoSingle.h"

namespace {

constexpr int LISTENERS = 10;

// With a value of 1 and ten listeners, one pass adds 10 to `total`, whether it goes through the
// bus or the direct calls.
struct PingEvent : Tallmoor::Event {
    int value = 1;
};

// Written by both event benchmarks, so that the handlers have an effect which the compiler has to
// keep.
long total = 0;

// Both sides of the comparison end in the same OnPing, so the difference between them is the cost
// of the dispatch.
class PingListener : public Tallmoor::IListener {
public:
    void DeclareHandlers(Tallmoor::EventHandlers& h) override { h.Add(&PingListener::OnPing); }
    void OnPing(PingEvent& e) { total += e.value; }
};

}  // namespace

class BenchSingle : public Tallmoor::MonoSingle<BenchSingle> {
    ENGINE_OBJECT(BenchSingle, Tallmoor::MonoSingle<BenchSingle>)
};
ENGINE_REGISTER(BenchSingle, "Bench.BenchSingle")

namespace {

void BM_BusCall(benchmark::State& state) {
    ResetBenchWorld();
    std::vector<std::unique_ptr<PingListener>> listeners;
    for (int i = 0; i < LISTENERS; ++i) {
        // Each listener has its own heap allocation, so the raw pointer given to the bus stays
        // valid when the vector grows.
        listeners.push_back(std::make_unique<PingListener>());
        Tallmoor::EventManager::Inst()->AddListener(listeners.back().get());
    }
    // Fetched once, which keeps the cost of Inst() out of the loop.
    Tallmoor::EventManager& bus = *Tallmoor::EventManager::Inst();
    PingEvent event;
    for (auto _ : state) {
        bus.Call(event);
        // Makes the compiler treat memory as read and changed here, so the additions cannot be
        // merged across iterations.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_BusCall);

void BM_DirectCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PingListener>> listeners;
    std::vector<std::function<void(PingEvent&)>> direct;
    for (int i = 0; i < LISTENERS; ++i) {
        listeners.push_back(std::make_unique<PingListener>());
        PingListener* l = listeners.back().get();
        // Captures the pointer by value; capturing the loop's local by reference would leave it
        // dangling after the iteration.
        direct.emplace_back([l](PingEvent& e) { l->OnPing(e); });
    }
    PingEvent event;
    for (auto _ : state) {
        for (const auto& fn : direct) fn(event);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_DirectCalls);

void BM_MonoSingleInst(benchmark::State& state) {
    ResetBenchWorld();
    // The first call is made ahead of the loop so that the timing sees an instance that already
    // exists.
    BenchSingle::Inst();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BenchSingle::Inst());
    }
}
BENCHMARK(BM_MonoSingleInst);

// The pointer itself is volatile, not what it points to, so each iteration performs a real load.
BenchSingle* volatile plainInst = nullptr;

void BM_StaticPointer(benchmark::State& state) {
    // Supplies a non-null address only; the loop reads the pointer's value and never follows it.
    static BenchSingle* target = reinterpret_cast<BenchSingle*>(&total);
    plainInst = target;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plainInst);
    }
}
BENCHMARK(BM_StaticPointer);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    // Results are looked up by name, so these strings must follow any renaming of the benchmark
    // functions. The ratios can be printed only once the runs are over.
    reporter.PrintRatio("BM_BusCall", "BM_DirectCalls");
    reporter.PrintRatio("BM_MonoSingleInst", "BM_StaticPointer");
    benchmark::Shutdown();
    return 0;
}
