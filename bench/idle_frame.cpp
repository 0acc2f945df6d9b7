// An idle frame with every layer installed and nothing queued, loading or playing: its
// time, and the allocations it makes (counted by this program's operator new), for the
// queued event pool's dispatch on its own and for the whole frame. The target is none.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "engine/core/Engine.h"
#include "framework/event/EventPool.h"

namespace {

std::atomic<long long> allocations{0};

constexpr float kDt = 1.0f / 60.0f;

void ReportAllocations(benchmark::State& state, long long before) {
    const auto per = static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["allocs_per_iteration"] = per;
}

void BM_EventPoolIdleUpdate(benchmark::State& state) {
    BenchWorld world("idle-pool");
    framework::EventPool::Update();
    const long long before = allocations.load();
    for (auto _ : state) framework::EventPool::Update();
    ReportAllocations(state, before);
}
BENCHMARK(BM_EventPoolIdleUpdate);

void BM_IdleFrame(benchmark::State& state) {
    BenchWorld world("idle-frame");
    for (int i = 0; i < 3; ++i) engine::Engine::Step(kDt);  // settle first-use buffers
    const long long before = allocations.load();
    for (auto _ : state) engine::Engine::Step(kDt);
    ReportAllocations(state, before);
}
BENCHMARK(BM_IdleFrame);

}  // namespace

namespace {
// Out of line, so that the compiler does not pair an inlined new with free.
[[gnu::noinline]] void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

BENCHMARK_MAIN();
