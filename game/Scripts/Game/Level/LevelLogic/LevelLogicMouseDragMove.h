#pragma once
// Lets the player drag its object (and its followers) across the level. The first drag
// event of any held pointer starts the drag: shown and hidden objects swap, the object may
// move under another parent, and dragStartEvent carries its transform. Every drag event
// moves the object and its followers by the pointer's movement (times speed after the
// first, in local units, axis locks applied). Releasing the last held pointer ends it:
// the objects swap back, dragEndEvent carries the transform, and by default the object
// returns to its start. A drag whose component or object stops being live ends there, as
// if released, so a level never waits for a release that cannot come.
#include <set>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/events/InspectorEvent.h"
#include "engine/ui/events/EventInterfaces.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

class LevelLogicMouseDragMove : public LevelLogicBase,
                                public engine::IPointerDownHandler,
                                public engine::IDragHandler,
                                public engine::IPointerUpHandler {
    ENGINE_OBJECT(LevelLogicMouseDragMove, LevelLogicBase)
public:
    // Axis locks: x keeps the object from moving horizontally, y vertically.
    struct Bridle {
        bool x = false;
        bool y = false;
        static void Bind(engine::RecordBuilder<Bridle>& b) { b.Field("x", &Bridle::x).Field("y", &Bridle::y); }
    };

    std::vector<engine::Ref<engine::GameObject>> showObjects;
    std::vector<engine::Ref<engine::GameObject>> hideObjects;
    engine::Ref<engine::Transform> parent;
    engine::Vector2 offset{0, 100};  // local units as authored; screen pixels after creation
    float speed = 1;
    bool revertLocation = true;
    bool dragCenter = false;
    engine::InspectorEvent<engine::Transform*> dragStartEvent;
    engine::InspectorEvent<engine::Transform*> dragEndEvent;
    // Authored relative to the start in local units; screen points after creation. The
    // drag itself is not confined to it.
    std::vector<engine::Vector2> dragRange;
    Bridle bridle;
    std::vector<engine::Ref<engine::Transform>> followList;

    engine::Vector2 initialPosition;
    engine::Ref<engine::Transform> initialParent;
    std::vector<engine::Ref<engine::Transform>> followOffsets;
    std::set<int> pointerId;
    bool dragging = false;

    // Back under the first parent at the start position; the followers move back by the
    // object's own displacement.
    void Revert();

    // Even-odd test by a vertical ray going up from the point; on a vertex or an edge is
    // inside. False for an empty polygon.
    static bool CheckIsPtInPoly(engine::Vector2 point, const std::vector<engine::Vector2>& points);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    static void Bind(engine::TypeBuilder<LevelLogicMouseDragMove>& b);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void EndDrag();
    bool hadInitialParent_ = false;
};

}  // namespace Tallmoor
