#pragma once
// A "new" marker: shows one set of objects until its key has been clicked once, and
// another set from then on. Clicked keys are remembered across runs in
// PlayerPrefs::NODE_CLICK_CHECK and never forgotten; a marker shows a change the next
// time it is enabled.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/widgets/Button.h"

namespace Tallmoor {

class NodeClickCheck : public engine::MonoBehaviour {
    ENGINE_OBJECT(NodeClickCheck, engine::MonoBehaviour)
public:
    // Authored.
    std::string key;
    engine::Ref<engine::Button> button;
    std::vector<engine::Ref<engine::GameObject>> showIfEmpty;
    std::vector<engine::Ref<engine::GameObject>> showIfExists;

    // Whether `key` was clicked (exact, case-sensitive).
    static bool IsExists(const std::string& key);
    // Records `key` once and saves; no setting change event.
    static void Click(const std::string& key);

    bool IsExists() const { return IsExists(key); }
    void Click();
    // Shows showIfEmpty while the key is unclicked, showIfExists once it is.
    void UpdateData();

    static void Bind(engine::TypeBuilder<NodeClickCheck>& b);

protected:
    void Start() override;
    void OnEnable() override { UpdateData(); }
    void OnDestroy() override;

private:
    std::uint64_t clickToken_ = 0;
};

}  // namespace Tallmoor
