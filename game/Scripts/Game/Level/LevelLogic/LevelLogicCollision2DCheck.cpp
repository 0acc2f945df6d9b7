/*
 * Sorts each contact into the authored groups that list its collider and raises those groups'
 * events. Enter, Stay and Exit share one pattern: take the matching indices first, then recheck
 * before each group that the component and the index still exist, because a listener may have
 * removed either. Enter and Stay also share times_, which spaces the stay events.
 */
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicCollision2DCheck.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicCollision2DCheck, "Tallmoor.LevelLogicCollision2DCheck")

void LevelLogicCollision2DCheck::Node::Bind(engine::RecordBuilder<Node>& b) {
    b.Field("colliders", &Node::colliders)
        .Field("onEnter", &Node::onEnter)
        .Field("onStay", &Node::onStay)
        .Field("onExit", &Node::onExit);
}

void LevelLogicCollision2DCheck::Bind(engine::TypeBuilder<LevelLogicCollision2DCheck>& b) {
    b.Field("intervalTime", &LevelLogicCollision2DCheck::intervalTime)
        .Field("nodes", &LevelLogicCollision2DCheck::nodes);
}

std::vector<std::size_t> LevelLogicCollision2DCheck::GroupsOf(const engine::Collider2D* other) const {
    std::vector<std::size_t> groups;
    if (!other) return groups;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto& cs = nodes[i].colliders;
        // A collider listed twice in one group yields that group once.
        if (std::any_of(cs.begin(), cs.end(), [other](const auto& c) { return c.Get() == other; })) groups.push_back(i);
    }
    return groups;
}

void LevelLogicCollision2DCheck::Enter(engine::Collider2D* other) {
    const engine::Ref<LevelLogicCollision2DCheck> self(this);
    for (const std::size_t g : GroupsOf(other)) {
        if (!self || g >= nodes.size()) return;
        // Invoke works on copies of its listeners, so a listener may change the groups.
        nodes[g].onEnter.Invoke();
        if (!self) return;
        // Any collider entering restarts the wait for its whole group, even while another is
        // already staying.
        times_[g] = engine::Time::time() + intervalTime;
    }
}

void LevelLogicCollision2DCheck::Stay(engine::Collider2D* other) {
    const engine::Ref<LevelLogicCollision2DCheck> self(this);
    const float now = engine::Time::time();
    for (const std::size_t g : GroupsOf(other)) {
        if (!self || g >= nodes.size()) return;
        // A group whose enter was never seen (it was listed after the contact began) has
        // no time yet: its stay passes.
        const auto due = times_.find(g);
        // With an interval of 0.5 and an enter at 10.0, a stay at 10.5 is still held back and the
        // first one after it passes. That one moves the time on, so a second collider of the group
        // is held in the same step.
        if (intervalTime != 0 && due != times_.end() && !(now > due->second)) continue;
        nodes[g].onStay.Invoke();
        if (!self) return;
        times_[g] = now + intervalTime;
    }
}

void LevelLogicCollision2DCheck::Exit(engine::Collider2D* other) {
    const engine::Ref<LevelLogicCollision2DCheck> self(this);
    for (const std::size_t g : GroupsOf(other)) {
        if (!self || g >= nodes.size()) return;
        nodes[g].onExit.Invoke();
    }
}

}  // namespace Tallmoor
