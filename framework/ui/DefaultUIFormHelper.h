#pragma once
// The form helper used unless another is set: instantiates prefabs, places the instance
// under its group's root keeping its local placement, and adds the host form when the
// prefab has none.
#include "framework/ui/IUIFormHelper.h"

namespace framework {

class DefaultUIFormHelper : public IUIFormHelper {
public:
    engine::Object* InstantiateUIForm(engine::Asset* uiFormAsset) override;
    UIForm* CreateUIForm(engine::Object* uiFormInstance, UIGroup& uiGroup, const std::any& userData) override;
    void ReleaseUIForm(engine::Asset* uiFormAsset, engine::Object* uiFormInstance) override;
};

}  // namespace framework
