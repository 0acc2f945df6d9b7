#pragma once
// The local A/B store: each named test draws its group once per install, on the device, and
// keeps it under the raw preference "ABTestSave" as one JSON object, test name to record:
//   {"new_adcompare_20250826":{"IsLocalValue":true,"ABValue":1}}
//
//   AbTestMgr::InitAB(startCountBeforeThisLaunch);
//   auto group = AbTestMgr::RequestABLocal<AbTest20250826>("new_adcompare_20250826");
//
// A stored text that is not such an object is one warning and an empty store, so a broken
// entry cannot stop every later launch. Main loop only.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Scripts/AbTest/ABSaveInfo.h"

namespace Tallmoor {

// The values of a test's group enumeration, in declaration order; each enumeration used
// with RequestABLocal specialises it.
template <class T>
struct AbTestGroups;

class AbTestMgr {
public:
    static constexpr const char* SaveKey = "ABTestSave";

    // Test name to record, in the order the tests were first drawn.
    static inline nlohmann::ordered_map<std::string, ABSaveInfo> abSaveData;
    // The start count as it was before this launch counted itself.
    static inline std::int32_t STARTUP_COUNT = 0;

    static void InitAB(std::int32_t startup_count);

    // The stored group of the test, or one drawn uniformly now, stored and saved.
    template <class T>
    static T RequestABLocal(const std::string& name) {
        if (auto it = abSaveData.find(name); it != abSaveData.end()) return static_cast<T>(it->second.ABValue);
        const auto& values = AbTestGroups<T>::VALUES;
        const T value = values[Draw(values.size())];
        abSaveData[name] = ABSaveInfo{true, static_cast<std::int32_t>(value)};
        SaveABData();
        return value;
    }

    // Writes the store under SaveKey and saves the preference store at once.
    static void SaveABData();

    // Makes the draws repeatable.
    static void SeedRandomForTests(int seed);

private:
    // An index in [0, count).
    static std::size_t Draw(std::size_t count);
};

}  // namespace Tallmoor
