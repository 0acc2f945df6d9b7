#pragma once
// A match-the-pairs puzzle: two toggles switched on one after the other match when they
// belong to the same group; both raise their link events and leave the group, and the
// match that empties every group raises the all-linked event.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/events/InspectorEvent.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicLinkingToggle.h"

namespace Tallmoor {

class LevelLogicLinkingLevel : public LevelLogicBase {
    ENGINE_OBJECT(LevelLogicLinkingLevel, LevelLogicBase)
public:
    // The toggles that match one another; matched ones are removed.
    struct Data {
        std::vector<engine::Ref<LevelLogicLinkingToggle>> list;
        static void Bind(engine::RecordBuilder<Data>& b);
    };

    std::vector<Data> list;
    engine::InspectorEvent<> linkAllList;

    // The toggle switched on last and not yet matched.
    LevelLogicLinkingToggle* lastToggle() const { return lastToggle_.Get(); }

    static void Bind(engine::TypeBuilder<LevelLogicLinkingLevel>& b);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnToggle(const engine::Ref<LevelLogicLinkingToggle>& toggle, std::size_t group, bool value);
    bool AllEmpty() const;

    engine::Ref<LevelLogicLinkingToggle> lastToggle_;
    std::vector<std::pair<engine::Ref<LevelLogicLinkingToggle>, std::uint64_t>> listening_;
};

}  // namespace Tallmoor
