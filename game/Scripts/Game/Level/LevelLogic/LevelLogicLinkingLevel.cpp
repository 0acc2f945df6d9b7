#include "game/Scripts/Game/Level/LevelLogic/LevelLogicLinkingLevel.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(LevelLogicLinkingLevel, "Tallmoor.LevelLogicLinkingLevel")

void LevelLogicLinkingLevel::Data::Bind(engine::RecordBuilder<Data>& b) { b.Field("list", &Data::list); }

void LevelLogicLinkingLevel::Bind(engine::TypeBuilder<LevelLogicLinkingLevel>& b) {
    b.Field("list", &LevelLogicLinkingLevel::list).Field("linkAllList", &LevelLogicLinkingLevel::linkAllList);
}

void LevelLogicLinkingLevel::Awake() {
    const engine::Ref<LevelLogicLinkingLevel> self(this);
    for (std::size_t g = 0; g < list.size(); ++g) {
        for (const auto& toggle : list[g].list) {
            if (!toggle) continue;
            const std::uint64_t token = toggle->onValueChanged.AddListener([self, toggle, g](bool value) {
                if (LevelLogicLinkingLevel* level = self.Get()) level->OnToggle(toggle, g, value);
            });
            listening_.emplace_back(toggle, token);
        }
    }
}

void LevelLogicLinkingLevel::OnDestroy() {
    for (auto& [toggle, token] : listening_)
        if (toggle) toggle->onValueChanged.RemoveListener(token);
    listening_.clear();
}

bool LevelLogicLinkingLevel::AllEmpty() const {
    return std::all_of(list.begin(), list.end(), [](const Data& d) { return d.list.empty(); });
}

void LevelLogicLinkingLevel::OnToggle(const engine::Ref<LevelLogicLinkingToggle>& toggle, std::size_t group,
                                      bool value) {
    // Switching off neither cancels nor changes the selection.
    if (!value || !toggle || group >= list.size()) return;
    // A notice of "on" that arrives after an earlier listener of the same change switched
    // the toggle off again is stale.
    if (!toggle->isOn()) return;
    const engine::Ref<LevelLogicLinkingToggle> last = lastToggle_;
    if (!last || last == toggle) {
        lastToggle_ = toggle;
        return;
    }
    auto& members = list[group].list;
    if (std::find(members.begin(), members.end(), last) == members.end()) {
        // Different groups: the new one becomes the selection. Set first, so the old
        // one's own change (which does nothing) already sees the new selection.
        lastToggle_ = toggle;
        last->SetIsOn(false);
        return;
    }
    // A match. The state is settled before any listener runs, so a listener that switches
    // toggles on or off meets a consistent puzzle.
    std::erase_if(members, [&](const auto& m) { return m == last || m == toggle; });
    lastToggle_ = nullptr;
    const bool allLinked = AllEmpty();
    const engine::Ref<LevelLogicLinkingLevel> self(this);
    if (LevelLogicLinkingToggle* l = last.Get()) l->linkEvent.Invoke();
    if (LevelLogicLinkingToggle* t = toggle.Get()) t->linkEvent.Invoke();
    if (allLinked && self) self->linkAllList.Invoke();
}

}  // namespace Tallmoor
