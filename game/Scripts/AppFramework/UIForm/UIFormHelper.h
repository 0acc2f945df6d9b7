#pragma once
// The game's one way to open, find and close forms, over the framework's form layer and
// the form table, and the framework's form helper (only the placing of a new instance in
// its group differs from the default helper).
//
//   UIFormHelper::CreateGroups();                       // once, at start-up
//   UIFormHelper::OpenUIForm("UIForm_Splash", tasks);   // by table name
//   UIFormHelper::OpenUIForm<UIFormMessageLogic>(text); // by logic class
//
// A form's asset is "Assets/ResourcesBundle/Prefabs/UIForm/" + name + ".prefab". Opening a
// form that is loaded refocuses it with the new argument, so a form is open at most once.
// Opening a form that is still loading cancels every pending form load (of any asset)
// and starts this one again: the form opens once, with the later argument.
// Loaded forms are those the framework holds open in any group. Main thread only.
#include <any>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "framework/ui/DefaultUIFormHelper.h"
#include "framework/ui/UI.h"
#include "framework/ui/UIForm.h"
#include "game/Scripts/Settings/ProjectSettings/UIFormConfig.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormHelper : public framework::DefaultUIFormHelper {
public:
    static constexpr const char* UI_FORM_ASSET_ROOT = "Assets/ResourcesBundle/Prefabs/UIForm/";

    // The root canvas (1080 x 1920 reference) with the six form groups under it, in draw
    // order: "BackGround-Fill", "Base", "Top", "Popup-Fill", "Tips", "Test", each driven by
    // a UIGroupHelper; installs this class as the framework's form helper. A second call
    // warns and returns the existing root.
    static engine::GameObject* CreateGroups();

    // Table lookups; the empty record when nothing matches.
    static std::string GetUIFormAssetName(const std::string& uiFormName);
    static const UIFormInfo& GetUIInfoFromName(const std::string& uiFormName);
    // By the exact run-time class: a subclass does not find its base's row.
    static const UIFormInfo& GetUIInfoFromLogic(const framework::UIFormLogic* logic);
    template <class T>
    static const UIFormInfo& GetUIInfoFromLogic() {
        return GetUIInfoFromType(engine::TypeOf<T>().Name());
    }
    static const UIFormInfo& GetUIInfoFromType(const std::string& qualifiedTypeName);

    // The serial id of the opened or refocused form; 0, with a warning, for a name or class
    // without a row (nothing opens).
    template <class T>
    static int OpenUIForm(std::any userData = {}) {
        const UIFormInfo& info = GetUIInfoFromLogic<T>();
        if (info.IsEmpty()) return NotInTable(engine::TypeOf<T>().Name());
        return OpenUIForm(info, std::move(userData));
    }
    static int OpenUIForm(const std::string& uiFormName, std::any userData = {});
    static int OpenUIForm(const UIFormInfo& info, std::any userData = {});

    // Finding; nullptr when nothing matches.
    // The first loaded form whose logic is a T (subclasses count).
    template <class T>
    static framework::UIForm* GetUIForm() {
        for (framework::UIForm* form : framework::UI::GetAllLoadedUIForms()) {
            if (dynamic_cast<T*>(form->Logic())) return form;
        }
        return nullptr;
    }
    static framework::UIForm* GetUIForm(const std::string& uiFormName);
    static framework::UIForm* GetUIForm(int uiFormId);
    template <class T>
    static T* GetUIFormLogic() {
        framework::UIForm* form = GetUIForm<T>();
        return form ? dynamic_cast<T*>(form->Logic()) : nullptr;
    }
    // nullptr too for a form without game logic.
    static UIFormBaseLogic* GetUIFormLogic(const std::string& uiFormName);
    static UIFormBaseLogic* GetUIFormLogic(int uiFormId);
    static std::vector<framework::UIForm*> GetAllUIForm();

    // Closing a form that is none or no longer open does nothing.
    static void CloseUIForm(framework::UIForm* uiForm);
    template <class T>
    static void CloseUIForm() {
        CloseUIForm(GetUIForm<T>());
    }
    static void CloseUIForm(const std::string& uiFormName);
    static void CloseUIForm(int uiFormId);

    // The framework hook: the instance becomes a child of the group's root and, when it is
    // a rectangle, fills it. Refuses anything but a scene object.
    framework::UIForm* CreateUIForm(engine::Object* uiFormInstance, framework::UIGroup& uiGroup,
                                    const std::any& userData) override;

private:
    static int NotInTable(const std::string& what);
};

}  // namespace Tallmoor
