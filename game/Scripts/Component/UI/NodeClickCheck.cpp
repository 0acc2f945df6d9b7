/*
 * Switches two sets of objects by whether a key stands in the saved list of clicked keys. A button
 * click goes through Click(), which records the key and then refreshes this marker's objects; the
 * static Click only records. The listener is added in Start and removed in OnDestroy.
 */
#include "game/Scripts/Component/UI/NodeClickCheck.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>

#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"

namespace Tallmoor {

ENGINE_REGISTER(NodeClickCheck, "Tallmoor.NodeClickCheck")

void NodeClickCheck::Bind(engine::TypeBuilder<NodeClickCheck>& b) {
    b.Field("key", &NodeClickCheck::key)
        .Field("button", &NodeClickCheck::button)
        .Field("showIfEmpty", &NodeClickCheck::showIfEmpty)
        .Field("showIfExists", &NodeClickCheck::showIfExists);
    // The cast picks the instance Click() over the static one that takes a key.
    b.Method("Click", static_cast<void (NodeClickCheck::*)()>(&NodeClickCheck::Click))
        .Method("UpdateData", &NodeClickCheck::UpdateData);
}

bool NodeClickCheck::IsExists(const std::string& key) {
    const auto& seen = PlayerPrefs::NODE_CLICK_CHECK->Value();
    return std::find(seen.begin(), seen.end(), key) != seen.end();
}

void NodeClickCheck::Click(const std::string& key) {
    // Keeps the list free of duplicates and spares a save when nothing would change.
    if (IsExists(key)) return;
    auto& node = PlayerPrefs::NODE_CLICK_CHECK.Get();
    node.Value().push_back(key);
    node.Save();
}

void NodeClickCheck::Click() {
    Click(key);
    // Must follow the recording, or the objects would still show the unclicked state.
    UpdateData();
}

void NodeClickCheck::UpdateData() {
    const bool seen = IsExists();
    for (const auto& object : showIfEmpty) {
        if (object) object->SetActive(!seen);
    }
    for (const auto& object : showIfExists) {
        if (object) object->SetActive(seen);
    }
}

void NodeClickCheck::Start() {
    if (!button) return;
    // The button may outlive this marker; the handle reads as empty then.
    clickToken_ = button->onClick.AddListener([self = engine::Ref<NodeClickCheck>(this)] {
        if (self) self->Click();
    });
}

void NodeClickCheck::OnDestroy() {
    // A token of 0 means that Start added no listener.
    if (clickToken_ != 0 && button) button->onClick.RemoveListener(clickToken_);
    clickToken_ = 0;
}

}  // namespace Tallmoor
