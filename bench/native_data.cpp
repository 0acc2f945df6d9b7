// A list of 1,000 records through the record buffer: encoding it and decoding it, against a
// plain memcpy of the same encoded bytes. Ratios are printed after the runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/NativeDataReader.h"
#include "game/sdk/core/NativeDataWriter.h"

namespace {

using Fernvale::Bytes;
using Fernvale::NativeDataReader;
using Fernvale::NativeDataWriter;

constexpr int RECORDS = 1000;

// The shape of a typical native record: a few numbers, a flag and two short texts.
struct Entry : Fernvale::INativeData {
    // Reads in exactly the order in which Writer writes. A field added, removed or moved in one
    // has to change in the other, or the fields after it would be taken from the wrong bytes.
    void Reader(NativeDataReader& reader) override {
        id = reader.ReadInt();
        name = reader.ReadString();
        url = reader.ReadString();
        weight = reader.ReadFloat();
        enabled = reader.ReadBoolean();
        stamp = reader.ReadLong();
    }
    // Write is chosen by the field's type, so changing a type here also changes what is written
    // and needs the matching Read call in Reader.
    void Writer(NativeDataWriter& writer) const override {
        writer.Write(id);
        writer.WriteString(name);
        writer.WriteString(url);
        writer.Write(weight);
        writer.Write(enabled);
        writer.Write(stamp);
    }
    std::int32_t id = 0;
    Fernvale::NullableString name;
    Fernvale::NullableString url;
    float weight = 0;
    bool enabled = false;
    // Needs 64 bits: the values from MakeRecords start at 1.7 trillion, far beyond a 32-bit
    // integer.
    std::int64_t stamp = 0;
};

// Gives the same records on each call, so the three benchmarks work on equal data. The texts grow
// with the index, from "entry_0" to "entry_999", so the records differ in length.
std::vector<std::shared_ptr<Entry>> MakeRecords() {
    std::vector<std::shared_ptr<Entry>> records;
    for (int i = 0; i < RECORDS; ++i) {
        auto entry = std::make_shared<Entry>();
        entry->id = i;
        entry->name = "entry_" + std::to_string(i);
        entry->url = "https://example.invalid/pictures/" + std::to_string(i) + ".png";
        // Steps of a quarter up to 249.75, which a float holds exactly.
        entry->weight = static_cast<float>(i) * 0.25f;
        entry->enabled = i % 2 == 0;
        entry->stamp = 1'700'000'000'000LL + i;
        records.push_back(entry);
    }
    return records;
}

// Uses a new writer each time, so the timed encoding includes building up its buffer.
Bytes Encode(const std::vector<std::shared_ptr<Entry>>& records) {
    NativeDataWriter writer;
    writer.WriteNativeDataList(records);
    return writer.Data();
}

void BM_EncodeRecordList(benchmark::State& state) {
    // Built once outside the loop, so creating the objects and their strings is not timed.
    const auto records = MakeRecords();
    for (auto _ : state) {
        Bytes bytes = Encode(records);
        benchmark::DoNotOptimize(bytes.data());
    }
    // One more encoding after the timed loop, only to report the size that the other two
    // benchmarks work on.
    state.counters["bytes"] = static_cast<double>(Encode(records).size());
}
BENCHMARK(BM_EncodeRecordList);

void BM_DecodeRecordList(benchmark::State& state) {
    // Declared outside the loop, so the bytes stay alive while each reader works on them.
    const Bytes bytes = Encode(MakeRecords());
    for (auto _ : state) {
        // A new reader starts at the beginning of the bytes; one shared between iterations would
        // carry on from where the last list ended.
        NativeDataReader reader(bytes);
        auto records = reader.ReadNativeDataList<Entry>();
        benchmark::DoNotOptimize(records->data());
    }
}
BENCHMARK(BM_DecodeRecordList);

void BM_MemcpySameBytes(benchmark::State& state) {
    const Bytes bytes = Encode(MakeRecords());
    for (auto _ : state) {
        // A fresh buffer each time, as the codec's result is.
        Bytes copy(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as observed, so that it cannot drop the memcpy
        // as unused work.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpySameBytes);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    // Both ratios have the same memcpy as their base, so they can also be compared with each
    // other: how many plain copies an encoding costs, and how many a decoding.
    reporter.PrintRatio("BM_EncodeRecordList", "BM_MemcpySameBytes");
    reporter.PrintRatio("BM_DecodeRecordList", "BM_MemcpySameBytes");
    benchmark::Shutdown();
    return 0;
}
