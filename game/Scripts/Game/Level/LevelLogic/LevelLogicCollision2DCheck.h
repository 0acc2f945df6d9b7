#pragma once
// Turns 2D contacts on its object into events: per authored group of other colliders, an
// enter, a stay at most once per interval of game time, and an exit. Solid contacts and
// trigger overlaps are handled alike. The interval is kept per group, not per collider.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/events/InspectorEvent.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact2DHandlers.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicCollision2DCheck : public LevelLogicBase,
                                   public engine::ITrigger2DHandler,
                                   public engine::ICollision2DHandler {
    ENGINE_OBJECT(LevelLogicCollision2DCheck, LevelLogicBase)
public:
    struct Node {
        std::vector<engine::Ref<engine::Collider2D>> colliders;
        engine::InspectorEvent<> onEnter;
        engine::InspectorEvent<> onStay;
        engine::InspectorEvent<> onExit;
        static void Bind(engine::RecordBuilder<Node>& b);
    };

    // Seconds of game time between two stay events of one group; 0: every physics step.
    float intervalTime = 0;
    std::vector<Node> nodes;

    void OnTriggerEnter2D(engine::Collider2D* other) override { Enter(other); }
    void OnTriggerStay2D(engine::Collider2D* other) override { Stay(other); }
    void OnTriggerExit2D(engine::Collider2D* other) override { Exit(other); }
    void OnCollisionEnter2D(const engine::Collision2D& c) override { Enter(c.collider); }
    void OnCollisionStay2D(const engine::Collision2D& c) override { Stay(c.collider); }
    void OnCollisionExit2D(const engine::Collision2D& c) override { Exit(c.collider); }

    static void Bind(engine::TypeBuilder<LevelLogicCollision2DCheck>& b);

private:
    void Enter(engine::Collider2D* other);
    void Stay(engine::Collider2D* other);
    void Exit(engine::Collider2D* other);
    // The groups that watch `other`, by index: listeners may change the list.
    std::vector<std::size_t> GroupsOf(const engine::Collider2D* other) const;

    // Per group, the game time after which its next stay may be raised.
    std::unordered_map<std::size_t, float> times_;
};

}  // namespace Tallmoor
