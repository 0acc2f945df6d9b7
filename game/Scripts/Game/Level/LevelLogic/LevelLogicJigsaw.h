#pragma once
// A jigsaw piece on the canvas. A piece waits for the neighbours in its list, each at an
// offset; the player drags a piece with everything joined to it, and a release that finds
// a neighbour near its place glides the neighbour's group there and merges the groups.
// Groups only grow; a group in which nobody waits any more is complete.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/InspectorEvent.h"
#include "engine/ui/events/EventInterfaces.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicJigsaw : public LevelLogicBase,
                         public engine::IPointerDownHandler,
                         public engine::IDragHandler,
                         public engine::IPointerUpHandler {
    ENGINE_OBJECT(LevelLogicJigsaw, LevelLogicBase)
public:
    struct LinkNode {
        engine::Ref<LevelLogicJigsaw> target;
        // The neighbour's position relative to this piece's; authored in local units, held
        // in screen pixels from creation on.
        engine::Vector2 position;
        static void Bind(engine::RecordBuilder<LinkNode>& b);
    };
    // Every piece of a group holds the same list, in joining order.
    using Group = std::vector<engine::Ref<LevelLogicJigsaw>>;

    std::vector<LinkNode> needList;
    // Screen pixels: a neighbour closer than this to its place joins on release.
    float threshold = 5;
    // Screen pixels per second of a joining group's glide.
    float speed = 20;
    // Higher is drawn on top within a group.
    std::int32_t showPriority = 1;
    engine::InspectorEvent<> linkEvent;
    engine::InspectorEvent<> successEvent;

    // Brings this piece's group to the top of the shared parent, ordered by priority.
    void SetSiblingIndex();
    // Drops every neighbour at the offset "x, y" (whole screen pixels).
    void DeleteNode(const std::string& offset);

    const Group& linkList() const { return *linkList_; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    static void Bind(engine::TypeBuilder<LevelLogicJigsaw>& b);

protected:
    void Awake() override;

private:
    // One join at most; false when no neighbour is near its place.
    bool TryJoin();
    void Glide(const Group& moving, engine::Vector3 movement, float distance, float pieceSpeed);
    void TestCompletion();

    std::shared_ptr<Group> linkList_ = std::make_shared<Group>();
};

}  // namespace Tallmoor
