/*
 * Registers an error mark's name and position so that authored data can fill them.
 */
#include "game/Scripts/Game/Level/ErrorNode.h"

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

void ErrorNode::Bind(engine::RecordBuilder<ErrorNode>& b) {
    b.Field("name", &ErrorNode::name);
    b.Field("position", &ErrorNode::position);
}

}  // namespace Tallmoor
