/*
 * Binds the four padding sides under their own names, so a RectOffset can be read and written
 * field by field.
 */
#include "engine/ui/RectOffset.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

void RectOffset::Bind(RecordBuilder<RectOffset>& b) {
    b.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

}  // namespace engine
