#pragma once
// Rebuilds its own rectangle's layout whenever the texts may have changed.
#include <string>

#include "game/Scripts/AppFramework/Localization/LocalizationBase.h"

namespace Tallmoor {

class LocalizationLayoutUpdate : public LocalizationBase {
    ENGINE_OBJECT(LocalizationLayoutUpdate, LocalizationBase)
public:
    void Trigger(const std::string& language) override;
};

}  // namespace Tallmoor
