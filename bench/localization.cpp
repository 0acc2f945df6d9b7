// Localization: the parse and flatten that LoadData does for one language's five files,
// per key, against yaml-cpp's own parse of the same texts (target ratio <= 1.5); and a full
// language switch (LoadData of the other language, every live text re-applying on each
// of the five reads) with 200 localized texts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <yaml-cpp/yaml.h>

#include "bench/BenchWorld.h"
#include "bench/RatioReporter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/event/EventPool.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"
#include "game/Scripts/AppFramework/Localization/LocalizationText.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerSetting.h"
#include "tests/support/GameAssets.h"

namespace {

using framework::Localization;
using Tallmoor::LocalizationHelper;

const std::filesystem::path ASSETS = testing_support::GameAssetsDir();
const char* const LANGUAGE = "English";

// Derives privately from BenchWorld, so a local variable of this type sets the world up and takes
// it down with the benchmark's scope.
class World : BenchWorld {
public:
    // Two roots are given: the game's assets, and an overlay folder whose path comes from the
    // build.
    World() : BenchWorld("localization") { engine::AssetDatabase::SetRoots({ASSETS, TALLMOOR_ASSET_OVERLAY_DIR}); }
    // Until every read is answered and its event dispatched.
    static void Settle() {
        // Waits for both, because an answered read can still have its event in the queue. The
        // limit of 20 frames keeps a read that gets no answer from hanging the benchmark; the
        // caller has to check afterwards whether the reads are done.
        for (int i = 0; i < 20 && (Localization::PendingReadCount() > 0 || framework::EventPool::QueuedCount() > 0);
             ++i) {
            engine::Engine::Step(1.0f / 60);
        }
    }
};

// Reads the files outside the engine, in binary mode so that the bytes stay as they are. A file
// that cannot be opened gives an empty text, so the result still has one entry for each file.
std::vector<std::string> DictionaryTexts(const std::string& language) {
    std::vector<std::string> texts;
    for (const auto& file : LocalizationHelper::DictionaryFiles(language)) {
        std::ifstream in(ASSETS / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

// Adds up the files one by one, so a key found in two of them counts twice.
std::size_t KeyCount(const std::vector<std::string>& texts) {
    std::size_t keys = 0;
    for (const auto& text : texts) keys += LocalizationHelper::Flatten(text).size();
    return keys;
}

void PerKey(benchmark::State& state, std::size_t keys) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys));
    state.counters["keys"] = static_cast<double>(keys);
    // The two flags together give the time for one key: the rate is keys times iterations over the
    // elapsed time, and kInvert turns it round. With 1000 keys and 2 ms an iteration it shows 2
    // us.
    state.counters["per_key"] = benchmark::Counter(
        static_cast<double>(keys), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParseDataOfOneLanguage(benchmark::State& state) {
    World world;
    const auto texts = DictionaryTexts(LANGUAGE);
    const std::size_t keys = KeyCount(texts);
    for (auto _ : state) {
        // Each iteration fills an empty dictionary, as a language load does. Without this, the
        // second round would meet the keys of the first.
        Localization::RemoveAllRawStrings();
        for (const auto& text : texts) LocalizationHelper::Instance().ParseData(text, {});
    }
    // The dictionary still holds the last iteration's keys, so a count that differs from the
    // flattened total shows that some were not stored.
    if (Localization::DictionaryCount() != keys) state.SkipWithError("a key was refused");
    PerKey(state, keys);
}
BENCHMARK(BM_ParseDataOfOneLanguage);

// Needs no World, since it only calls yaml-cpp. It divides by the same key count as the benchmark
// above, which makes the two per_key figures comparable.
void BM_YamlLoadAlone(benchmark::State& state) {
    const auto texts = DictionaryTexts(LANGUAGE);
    const std::size_t keys = KeyCount(texts);
    for (auto _ : state) {
        for (const auto& text : texts) {
            YAML::Node root = YAML::Load(text);
            benchmark::DoNotOptimize(root);
        }
    }
    PerKey(state, keys);
}
BENCHMARK(BM_YamlLoadAlone);

void BM_LanguageSwitchWith200Texts(benchmark::State& state) {
    World world;
    // The language is chosen before the fonts and the data are loaded, so that both loads start
    // from it.
    Tallmoor::PlayerSetting::LANGUAGE->Value(LANGUAGE);
    LocalizationHelper::LoadFonts();
    LocalizationHelper::LoadData();
    World::Settle();
    for (int i = 0; i < 3; ++i) engine::Engine::Step(1.0f / 60);  // the language fonts

    // Collected in file order, with the keys only; the labels take their paths from here.
    std::vector<std::string> keys;
    for (const auto& text : DictionaryTexts(LANGUAGE)) {
        for (const auto& [key, value] : LocalizationHelper::Flatten(text)) keys.push_back(key);
    }
    std::vector<engine::Text*> labels;
    for (int i = 0; i < 200; ++i) {
        auto* go = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Label" + std::to_string(i));
        auto* label = go->AddComponent<engine::Text>();
        // The remainder reuses keys from the start when there are fewer than 200. At least one key
        // must exist, or the division has a zero divisor.
        go->AddComponent<Tallmoor::LocalizationText>()->SetPath(keys[static_cast<std::size_t>(i) % keys.size()]);
        labels.push_back(label);
    }

    // German comes first because English is already loaded, so the first timed iteration is a real
    // change too.
    const char* const languages[] = {"German", LANGUAGE};
    int next = 0;
    for (auto _ : state) {
        Tallmoor::PlayerSetting::LANGUAGE->Value(languages[next]);
        LocalizationHelper::LoadData();
        // The frames that answer the reads and dispatch their events are part of the timed switch.
        World::Settle();
        next = 1 - next;
    }
    // The last switch went to languages[1 - next].
    const std::string expected = Localization::GetRawString(keys[0]);
    if (labels[0]->text() != expected || Localization::PendingReadCount() != 0)
        state.SkipWithError("texts not re-applied");
    // An item here is one language switch, not one text.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LanguageSwitchWith200Texts)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    // Both benchmarks handle the same texts in an iteration, so the ratio of their times is also
    // the ratio per key.
    reporter.PrintRatio("BM_ParseDataOfOneLanguage", "BM_YamlLoadAlone", "<= 1.5");
    benchmark::Shutdown();
    return 0;
}
