#pragma once
// One named pass condition of a level root: where its tick shows, its hint (one view or
// several at once) and the authored event run when it is met. Shared by both roots and
// both play screens.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/events/InspectorEvent.h"
#include "engine/scene/Transform.h"
#include "game/Scripts/Game/Level/LevelTips/LevelTipsType.h"

namespace Tallmoor {

class ContainsNode {
public:
    // Where the success tick is shown: local coordinates of the play screen's mark layer;
    // (0, 0) puts it at the pointer.
    struct TickData {
        bool show = true;
        engine::Vector2 position;

        static void Bind(engine::RecordBuilder<TickData>& b);
    };

    // One hint view: its kind, its points (fixed, or the positions of scene objects) and,
    // with enableEvent, events[0] run when it starts and events[1] when it ends.
    class TipsData {
    public:
        LevelTipsType type = LevelTipsType::EMPTY;
        bool useTrans = false;
        bool enableEvent = false;
        std::vector<engine::InspectorEvent<>> events;

        // With useTrans the world x and y of each transform, in order ((0, 0) for one that
        // is missing or destroyed); otherwise the fixed points.
        std::vector<engine::Vector2> Position() const;
        // Replaces the fixed points; ignored with useTrans.
        void SetPosition(std::vector<engine::Vector2> value);
        const std::vector<engine::Ref<engine::Transform>>& Transforms() const { return transforms; }

        static void Bind(engine::RecordBuilder<TipsData>& b);

    private:
        std::vector<engine::Vector2> position;
        std::vector<engine::Ref<engine::Transform>> transforms;
    };

    // Sinks select conditions by exact, case-sensitive equality of this name.
    std::string name;
    TickData tick;
    // The hint is the whole tipsArray (at least one entry) instead of tips.
    bool multipleTips = false;
    TipsData tips;
    std::vector<TipsData> tipsArray;
    engine::InspectorEvent<> engineEvent;

    // The hint views this condition shows: tipsArray, or tips alone.
    std::vector<TipsData> Hints() const;

    static void Bind(engine::RecordBuilder<ContainsNode>& b);
};

}  // namespace Tallmoor
