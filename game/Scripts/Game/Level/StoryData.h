#pragma once
// The saved progress of one story: its key, the 0-based chapter of the furthest level
// passed and that level's 1-based index in the chapter.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/TypeRegistry.h"
#include "engine/util/Format.h"

namespace Tallmoor {

struct StoryData {
    std::string key;
    std::int32_t listIndex = 0;
    std::int32_t levelIndex = 0;

    StoryData() = default;
    StoryData(std::string key, std::int32_t listIndex, std::int32_t levelIndex)
        : key(std::move(key)), listIndex(listIndex), levelIndex(levelIndex) {}

    std::string ToString() const { return engine::Format("{0}.{1}.{2}", key, listIndex, levelIndex); }

    static void Bind(engine::RecordBuilder<StoryData>& b);

    friend bool operator==(const StoryData&, const StoryData&) = default;
};

}  // namespace Tallmoor
