/*
 * Keeps A/B test groups across launches. InitAB must run before groups are requested: it fills
 * abSaveData from the stored JSON, and a later request finds its test there or draws a group
 * through Draw, adds it and calls SaveABData. Reading is all or nothing, since ReadStore builds
 * its own map and throws at the first bad record. The draws share one Source(), whose reset hook
 * also clears the store.
 */
#include "game/Scripts/AbTest/AbTestMgr.h"

#include <limits>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/core/Engine.h"
#include "engine/util/RandomSource.h"
#include "framework/setting/Setting.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

namespace {

engine::RandomSource& Source() {
    // The reference is bound to the unique_ptr, not to the object in it, so it stays valid when
    // the reset hook puts a new RandomSource there. The outer lambda runs once, so the hook is
    // added once.
    static std::unique_ptr<engine::RandomSource>& source = []() -> std::unique_ptr<engine::RandomSource>& {
        static std::unique_ptr<engine::RandomSource> instance = std::make_unique<engine::RandomSource>();
        engine::Engine::AddResetHook([] {
            instance = std::make_unique<engine::RandomSource>();
            AbTestMgr::abSaveData.clear();
            AbTestMgr::STARTUP_COUNT = 0;
        });
        return instance;
    }();
    return *source;
}

// The store's records; throws std::runtime_error naming what is wrong.
nlohmann::ordered_map<std::string, ABSaveInfo> ReadStore(const std::string& text) {
    const engine::Json json = engine::Json::parse(text);
    nlohmann::ordered_map<std::string, ABSaveInfo> map;
    if (json.is_null()) return map;
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    for (const auto& [name, record] : json.items()) {
        if (!record.is_object()) throw std::runtime_error("the record of '" + name + "' is not an object");
        // A missing field keeps its default: the record {} reads as value 0, not drawn on the
        // device.
        ABSaveInfo info;
        if (auto it = record.find("IsLocalValue"); it != record.end()) {
            if (!it->is_boolean()) throw std::runtime_error("IsLocalValue of '" + name + "' is not a bool");
            info.IsLocalValue = it->get<bool>();
        }
        if (auto it = record.find("ABValue"); it != record.end()) {
            // The parser keeps non-negative integers as unsigned, so the two kinds are compared
            // apart: 3000000000 fails the first test, -1 passes the second, and 1.0 is a float and
            // fails both.
            const bool fits =
                (it->is_number_unsigned() && it->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()) ||
                (it->is_number_integer() && !it->is_number_unsigned() &&
                 it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                 it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
            if (!fits) throw std::runtime_error("ABValue of '" + name + "' is not a 32-bit integer");
            info.ABValue = static_cast<std::int32_t>(it->get<std::int64_t>());
        }
        map[name] = info;
    }
    return map;
}

}  // namespace

void AbTestMgr::InitAB(std::int32_t startup_count) {
    Source();  // a fresh world forgets the store too
    STARTUP_COUNT = startup_count;
    abSaveData.clear();
    const std::string text = framework::Setting::GetString(SaveKey);
    if (text.empty()) return;
    try {
        abSaveData = ReadStore(text);
    } catch (const std::exception& e) {
        Logger::Warn(std::string("[AbTestMgr] The stored A/B groups cannot be read (") + e.what() +
                     "); every test draws its group again.");
        abSaveData.clear();
    }
}

void AbTestMgr::SaveABData() {
    engine::Json json = engine::Json::object();
    for (const auto& [name, info] : abSaveData) {
        json[name] = {{"IsLocalValue", info.IsLocalValue}, {"ABValue", info.ABValue}};
    }
    framework::Setting::SetString(SaveKey, json.dump());
    framework::Setting::Save();
}

void AbTestMgr::SeedRandomForTests(int seed) { Source().InitState(seed); }

std::size_t AbTestMgr::Draw(std::size_t count) {
    // For two groups this asks for Range(0, 2), whose result must stay below 2 to index VALUES.
    return static_cast<std::size_t>(Source().Range(0, static_cast<int>(count)));
}

}  // namespace Tallmoor
