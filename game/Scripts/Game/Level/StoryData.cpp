/*
 * Registers the story key and both progress indexes with the record builder under their member
 * names.
 */
#include "game/Scripts/Game/Level/StoryData.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

void StoryData::Bind(engine::RecordBuilder<StoryData>& b) {
    b.Field("key", &StoryData::key);
    b.Field("listIndex", &StoryData::listIndex);
    b.Field("levelIndex", &StoryData::levelIndex);
}

}  // namespace Tallmoor
