#pragma once
// How the form layer turns a loaded form asset into a form and lets it go again.
#include <any>

#include "engine/assets/Asset.h"

namespace framework {

class UIForm;
class UIGroup;

class IUIFormHelper {
public:
    virtual ~IUIFormHelper() = default;
    // A new instance of the asset; nullptr when it cannot be made.
    virtual engine::Object* InstantiateUIForm(engine::Asset* uiFormAsset) = 0;
    // Places an instance (new or reused) in the group and gives its host form; nullptr
    // refuses it and the opening fails.
    virtual UIForm* CreateUIForm(engine::Object* uiFormInstance, UIGroup& uiGroup, const std::any& userData) = 0;
    // The instance leaves the pool for good: destroy it and give the asset back.
    virtual void ReleaseUIForm(engine::Asset* uiFormAsset, engine::Object* uiFormInstance) = 0;
};

}  // namespace framework
