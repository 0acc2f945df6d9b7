// Looking up one file among 1,000 in a file package: the name to its body's view. Opening
// the package (reading and checking its index) is measured apart.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/sdk/core/FilePackageTextAsset.h"

namespace {

using Package = Fernvale::FilePackageTextAsset;
constexpr int FILES = 1000;

std::string Name(int i) { return "Assets/ResourcesBundle/Localization/file_" + std::to_string(i) + ".json"; }

std::vector<std::uint8_t> Blob() {
    std::vector<Package::FileHandle> files;
    for (int i = 0; i < FILES; ++i) files.push_back({Name(i), std::vector<std::uint8_t>(64 + i % 256, 'x')});
    std::ostringstream out;
    Package::Writer(out, files);
    const std::string s = out.str();
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

void BM_FilePackageLookup(benchmark::State& state) {
    Package::Reader reader(Blob());
    reader.ReadHeader();
    const std::string name = Name(FILES / 2 + 7);
    for (auto _ : state) {
        auto view = reader.GetFile(name);
        benchmark::DoNotOptimize(view);
    }
}
BENCHMARK(BM_FilePackageLookup);

void BM_FilePackageOpen(benchmark::State& state) {
    const auto blob = Blob();
    for (auto _ : state) {
        Package::Reader reader(blob);
        reader.ReadHeader();
        benchmark::DoNotOptimize(reader);
    }
}
BENCHMARK(BM_FilePackageOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
