#pragma once
// Keeps its rectangle over its parent minus every registered screen inset (the safe
// area's and any other side's, such as the banner's), laid out each time it is enabled.
#include "engine/scene/Component.h"

namespace Tallmoor {

class SetSafeRect : public engine::MonoBehaviour {
    ENGINE_OBJECT(SetSafeRect, engine::MonoBehaviour)
public:
    static void Bind(engine::TypeBuilder<SetSafeRect>&) {}

protected:
    void OnEnable() override;
};

}  // namespace Tallmoor
