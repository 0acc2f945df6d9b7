/*
 * Turns a loaded prefab asset into a UI form under its group's root, and later gives both back.
 * The instance from InstantiateUIForm goes into CreateUIForm, and ReleaseUIForm ends the pair. The
 * first two log an error and return nullptr on unusable input.
 */
#include "framework/ui/DefaultUIFormHelper.h"

#include "engine/assets/PrefabAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/resource/Resource.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIGroup.h"

namespace framework {

engine::Object* DefaultUIFormHelper::InstantiateUIForm(engine::Asset* uiFormAsset) {
    auto* prefab = dynamic_cast<engine::PrefabAsset*>(uiFormAsset);
    if (!prefab) {
        engine::Log::Error("UI form asset '" + (uiFormAsset ? uiFormAsset->path() : std::string()) +
                           "' is not a prefab.");
        return nullptr;
    }
    return engine::Instantiate(prefab);
}

UIForm* DefaultUIFormHelper::CreateUIForm(engine::Object* uiFormInstance, UIGroup& uiGroup, const std::any&) {
    auto* go = dynamic_cast<engine::GameObject*>(uiFormInstance);
    if (!go) {
        engine::Log::Error("UI form instance is invalid.");
        return nullptr;
    }
    engine::GameObject* root = uiGroup.Root();
    if (!root) {
        engine::Log::Error("UI group '" + uiGroup.Name() + "' has no root object.");
        return nullptr;
    }
    go->transform()->SetParent(root->transform(), false);
    // A UIForm already on the object is used again, so a second one is not added.
    if (auto* form = go->GetComponent<UIForm>()) return form;
    return go->AddComponent<UIForm>();
}

void DefaultUIFormHelper::ReleaseUIForm(engine::Asset* uiFormAsset, engine::Object* uiFormInstance) {
    // Gives back one load count, so other loads of the same asset keep it. Either argument may be
    // null and is then skipped.
    if (uiFormAsset) Resource::UnloadAsset(uiFormAsset);
    if (uiFormInstance) engine::World::Destroy(uiFormInstance);
}

}  // namespace framework
