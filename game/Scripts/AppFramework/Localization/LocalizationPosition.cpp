/*
 * Moves the object to the local position listed for a language name. Awake fills the gaps in the
 * authored list with the position at that moment, so later moves of the object do not change these
 * entries; Trigger picks the entry and combines it with the present position on the ignored axes.
 */
#include "game/Scripts/AppFramework/Localization/LocalizationPosition.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tallmoor {

ENGINE_REGISTER(LocalizationPosition, "Tallmoor.LocalizationPosition")

void LocalizationPosition::Bind(engine::TypeBuilder<LocalizationPosition>& b) {
    b.Field("dataList", &LocalizationPosition::dataList_).Field("ignoreAxis", &LocalizationPosition::ignoreAxis_);
}

void LocalizationPosition::Awake() {
    LocalizationBase::Awake();
    const engine::Vector3 current = gameObject()->transform()->localPosition();
    for (Language language : AllLanguages()) {
        const bool authored =
            std::any_of(dataList_.begin(), dataList_.end(), [language](const Data& d) { return d.target == language; });
        if (!authored) dataList_.push_back(Data{language, current});
    }
}

void LocalizationPosition::Trigger(const std::string& language) {
    auto it = std::find_if(dataList_.begin(), dataList_.end(),
                           [&language](const Data& d) { return ToString(d.target) == language; });
    if (it == dataList_.end()) return;
    engine::Transform* t = gameObject()->transform();
    const engine::Vector3 current = t->localPosition();
    engine::Vector3 next = it->localPosition;
    // An ignored axis takes the position at this moment, not the one from Awake: with y ignored,
    // an entry of (10, 20, 0) on an object now at (3, 5, 0) gives (10, 5, 0).
    if (ignoreAxis_.x) next.x = current.x;
    if (ignoreAxis_.y) next.y = current.y;
    if (ignoreAxis_.z) next.z = current.z;
    t->SetLocalPosition(next);
}

void LocalizationPosition::Data::Bind(engine::RecordBuilder<Data>& b) {
    b.Field("target", &Data::target).Field("localPosition", &Data::localPosition);
}

void LocalizationPosition::Axis::Bind(engine::RecordBuilder<Axis>& b) {
    b.Field("x", &Axis::x).Field("y", &Axis::y).Field("z", &Axis::z);
}

}  // namespace Tallmoor
