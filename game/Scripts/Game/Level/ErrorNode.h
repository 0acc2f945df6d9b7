#pragma once
// A named position of the error cross, in the local coordinates of the play screen's mark
// layer; (0, 0) puts it at the pointer. Several entries may share a name.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Tallmoor {

struct ErrorNode {
    std::string name;
    engine::Vector2 position;

    static void Bind(engine::RecordBuilder<ErrorNode>& b);
};

}  // namespace Tallmoor
