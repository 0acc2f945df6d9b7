/*
 * Swaps the sprite of the object's image to match a language name. Awake completes the list once
 * with the sprite on show at that moment, so it has to run before a Trigger changes that sprite;
 * Trigger then looks the name up and applies the entry's sprite and its native size.
 */
#include "game/Scripts/AppFramework/Localization/LocalizationImage.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace Tallmoor {

ENGINE_REGISTER(LocalizationImage, "Tallmoor.LocalizationImage")

void LocalizationImage::Bind(engine::TypeBuilder<LocalizationImage>& b) {
    b.Field("dataList", &LocalizationImage::dataList_);
}

void LocalizationImage::Awake() {
    LocalizationBase::Awake();
    auto* image = gameObject()->GetComponent<engine::Image>();
    engine::Sprite* shown = image ? image->sprite() : nullptr;
    for (Language language : AllLanguages()) {
        const bool authored =
            std::any_of(dataList_.begin(), dataList_.end(), [language](const Data& d) { return d.target == language; });
        if (!authored) dataList_.push_back(Data{language, engine::Ref<engine::Sprite>(shown)});
    }
}

void LocalizationImage::Trigger(const std::string& language) {
    auto it = std::find_if(dataList_.begin(), dataList_.end(),
                           [&language](const Data& d) { return ToString(d.target) == language; });
    // A name that no entry carries leaves the image as it is; with duplicate entries the first one
    // wins.
    if (it == dataList_.end()) return;
    auto* image = gameObject()->GetComponent<engine::Image>();
    if (!image) return;
    image->SetSprite(it->image.Get());
    image->SetNativeSize();
}

void LocalizationImage::Data::Bind(engine::RecordBuilder<Data>& b) {
    b.Field("target", &Data::target).Field("image", &Data::image);
}

}  // namespace Tallmoor
