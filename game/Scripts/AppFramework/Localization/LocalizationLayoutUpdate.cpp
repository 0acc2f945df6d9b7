/*
 * On every Trigger, whatever the language, lays the object's rectangle out again before the call
 * returns; an object whose transform is no RectTransform is skipped.
 */
#include "game/Scripts/AppFramework/Localization/LocalizationLayoutUpdate.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Tallmoor {

ENGINE_REGISTER(LocalizationLayoutUpdate, "Tallmoor.LocalizationLayoutUpdate")

void LocalizationLayoutUpdate::Trigger(const std::string&) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(gameObject()->transform())) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
}

}  // namespace Tallmoor
