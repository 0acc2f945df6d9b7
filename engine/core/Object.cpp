/*
 * Gives each object its own id and a shared life block, whose target the destructor clears so that
 * surviving handles read empty.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::int64_t> nextInstanceId{1};
}

Object::Object() : life_(std::make_shared<ObjectLife>()), instanceId_(nextInstanceId.fetch_add(1)) {
    life_->target = this;
}

// Runs after the derived destructors, so handles still find the object during those unless
// MarkDead came first.
Object::~Object() { life_->target = nullptr; }

}  // namespace engine
