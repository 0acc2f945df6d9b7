/*
 * Opens, finds and closes forms by translating a name, id or logic class into what the framework's
 * form layer expects. Opening looks up the form's row, builds the asset path from the row's name,
 * and then refocuses a loaded form or asks the framework to load it into the row's group.
 * CreateGroups has to run first, since it installs the root, the groups and this class as the
 * framework's form helper. CreateUIForm is the hook that places an instance in its group. The
 * remaining functions are static and keep no state of their own.
 */
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"

#include <memory>
#include <utility>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIGroup.h"
#include "game/Scripts/AppFramework/UIForm/UIGroupHelper.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

namespace {

// The lookups return this by reference for a miss, so it has to live as long as the program.
// Callers test IsEmpty and never get a null.
const UIFormInfo EMPTY_INFO{};

// The depth goes to AddUIGroup as it stands; UIGroupHelper multiplies it by 100 for the canvas, so
// "Popup-Fill" at 3 sorts at 300.
struct GroupDecl {
    const char* name;
    int depth;
};
// Draw order, bottom first; the depths are ours to choose.
constexpr GroupDecl GROUPS[] = {
    {"BackGround-Fill", 0}, {"Base", 1}, {"Top", 2}, {"Popup-Fill", 3}, {"Tips", 4}, {"Test", 5},
};

}  // namespace

engine::GameObject* UIFormHelper::CreateGroups() {
    // One existing group of any name is enough to count as set up; the declared names are not
    // compared with those present.
    if (framework::UI::UIGroupCount() > 0) {
        Logger::Warn("界面分组已创建");
        return framework::UI::InstanceRoot()->gameObject();
    }
    engine::GameObject* root =
        engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "UI Form Instances");
    root->AddComponent<engine::Canvas>();
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    // Without it no pointer reaches a form.
    root->AddComponent<engine::GraphicRaycaster>();
    // Forms outlive scene loads.
    engine::World::DontDestroyOnLoad(root);

    // The root and the group helper type are set before the loop, so that they are in place when
    // the first group is added. The framework takes ownership of the form helper.
    framework::UI::SetInstanceRoot(root->transform());
    framework::UI::SetUIGroupHelperType(engine::TypeOf<UIGroupHelper>());
    framework::UI::SetUIFormHelper(std::make_unique<UIFormHelper>());
    for (const GroupDecl& g : GROUPS) framework::UI::AddUIGroup(g.name, g.depth);
    return root;
}

std::string UIFormHelper::GetUIFormAssetName(const std::string& uiFormName) {
    // The result is also the key under which OpenUIForm and GetUIForm look for a form, so both
    // must build it here; a path spelled differently would miss a form that is already open.
    return UI_FORM_ASSET_ROOT + uiFormName + ".prefab";
}

const UIFormInfo& UIFormHelper::GetUIInfoFromName(const std::string& uiFormName) {
    // Names are compared exactly, case included, and the first matching row wins if a name is
    // listed twice.
    for (const UIFormInfo& info : UIFormConfig::UI_FORM_INFOS()) {
        if (info.name == uiFormName) return info;
    }
    return EMPTY_INFO;
}

const UIFormInfo& UIFormHelper::GetUIInfoFromType(const std::string& qualifiedTypeName) {
    // Without this check an empty type name would match the first row whose type is blank.
    if (qualifiedTypeName.empty()) return EMPTY_INFO;
    for (const UIFormInfo& info : UIFormConfig::UI_FORM_INFOS()) {
        if (info.type == qualifiedTypeName) return info;
    }
    return EMPTY_INFO;
}

const UIFormInfo& UIFormHelper::GetUIInfoFromLogic(const framework::UIFormLogic* logic) {
    // GetType gives the run-time class of the object, not the static type of the pointer; a null
    // logic gets the empty record.
    return logic ? GetUIInfoFromType(logic->GetType().Name()) : EMPTY_INFO;
}

int UIFormHelper::NotInTable(const std::string& what) {
    // Returning the 0 from here lets each open function warn and fail in a single statement.
    Logger::Warn("界面表中没有该界面,不打开", what);
    return 0;
}

int UIFormHelper::OpenUIForm(const std::string& uiFormName, std::any userData) {
    const UIFormInfo& info = GetUIInfoFromName(uiFormName);
    if (info.IsEmpty()) return NotInTable(uiFormName);
    return OpenUIForm(info, std::move(userData));
}

int UIFormHelper::OpenUIForm(const UIFormInfo& info, std::any userData) {
    // Checked again because this overload is public and can be handed an empty record directly.
    if (info.IsEmpty()) return NotInTable(info.name);
    const std::string assetName = GetUIFormAssetName(info.name);
    if (framework::UIForm* form = framework::UI::GetUIForm(assetName)) {
        // Read before the refocus, so that the form is not touched again after the framework has
        // handled it. This path uses neither the row's group nor a new load; only the argument is
        // passed on.
        const int serialId = form->SerialId();
        framework::UI::RefocusUIForm(form, std::move(userData));
        return serialId;
    }
    // A second request while the first still loads: every pending load goes, not only
    // this asset's, and this one starts again with the later argument.
    if (framework::UI::IsLoadingUIForm(assetName)) framework::UI::CloseAllLoadingUIForms();
    return framework::UI::OpenUIForm(assetName, info.group, 0, false, std::move(userData));
}

framework::UIForm* UIFormHelper::GetUIForm(const std::string& uiFormName) {
    return framework::UI::GetUIForm(GetUIFormAssetName(uiFormName));
}

framework::UIForm* UIFormHelper::GetUIForm(int uiFormId) { return framework::UI::GetUIForm(uiFormId); }

UIFormBaseLogic* UIFormHelper::GetUIFormLogic(const std::string& uiFormName) {
    framework::UIForm* form = GetUIForm(uiFormName);
    // The result is nullptr both when the form is not found and when its logic is not a
    // UIFormBaseLogic, so a null here does not prove the form is closed.
    return form ? dynamic_cast<UIFormBaseLogic*>(form->Logic()) : nullptr;
}

UIFormBaseLogic* UIFormHelper::GetUIFormLogic(int uiFormId) {
    framework::UIForm* form = GetUIForm(uiFormId);
    return form ? dynamic_cast<UIFormBaseLogic*>(form->Logic()) : nullptr;
}

std::vector<framework::UIForm*> UIFormHelper::GetAllUIForm() { return framework::UI::GetAllLoadedUIForms(); }

void UIFormHelper::CloseUIForm(framework::UIForm* uiForm) {
    // The name, id and class overloads all end here and pass on nullptr when they find nothing, so
    // this check has to come before the framework call.
    if (!framework::UI::IsValidUIForm(uiForm)) return;
    framework::UI::CloseUIForm(uiForm);
}

void UIFormHelper::CloseUIForm(const std::string& uiFormName) { CloseUIForm(GetUIForm(uiFormName)); }

void UIFormHelper::CloseUIForm(int uiFormId) { CloseUIForm(GetUIForm(uiFormId)); }

framework::UIForm* UIFormHelper::CreateUIForm(engine::Object* uiFormInstance, framework::UIGroup& uiGroup,
                                              const std::any&) {
    // Both refusals come before the instance is changed, so a failed call leaves its parent and
    // layout as they were.
    auto* go = dynamic_cast<engine::GameObject*>(uiFormInstance);
    if (!go) {
        Logger::Error("UI form instance is invalid.");
        return nullptr;
    }
    engine::GameObject* groupRoot = uiGroup.Root();
    if (!groupRoot) {
        Logger::Error("UI group '" + uiGroup.Name() + "' has no root object.");
        return nullptr;
    }
    go->transform()->SetParent(groupRoot->transform(), false);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(go->transform())) {
        // Resets whatever layout the instance arrived with. Anchors at the parent's corners with a
        // zero size delta make it exactly the parent's size, and it follows when the group is
        // resized.
        rect->SetLocalScale({1, 1, 1});
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
    // An instance that already carries a UIForm keeps it, so there is never a second one added
    // here.
    if (auto* form = go->GetComponent<framework::UIForm>()) return form;
    return go->AddComponent<framework::UIForm>();
}

}  // namespace Tallmoor
