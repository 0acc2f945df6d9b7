#pragma once
// The sprite of the object's image per language, shown at its native size. Languages
// without an authored sprite keep the one the image had when the component was created.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/graphics/Sprite.h"
#include "game/Scripts/AppFramework/Localization/Language.h"
#include "game/Scripts/AppFramework/Localization/LocalizationBase.h"

namespace Tallmoor {

class LocalizationImage : public LocalizationBase {
    ENGINE_OBJECT(LocalizationImage, LocalizationBase)
public:
    struct Data {
        Language target = Language::English;
        engine::Ref<engine::Sprite> image;
        static void Bind(engine::RecordBuilder<Data>& b);
    };

    std::vector<Data>& dataList() { return dataList_; }
    void Trigger(const std::string& language) override;

    static void Bind(engine::TypeBuilder<LocalizationImage>& b);

protected:
    void Awake() override;

private:
    std::vector<Data> dataList_;
};

}  // namespace Tallmoor
