#pragma once
// The form layer: forms opened by asset name into named groups.
//
//   UI::AddUIGroup("Base", 1);
//   int id = UI::OpenUIForm("Assets/ResourcesBundle/Prefabs/UIForm/UIForm_Splash.prefab", "Base", 0, false, tasks);
//
// Opening gives a serial id per opening at once. The form comes from the pool of closed
// instances of that asset when there is one, and is then open before OpenUIForm returns;
// otherwise its prefab loads through the resource module at the given priority and the
// form opens when the load answers, on a later frame. A new instance runs its logic's
// OnInit once; a reused one does not (it ran OnRecycle when it was closed). Then, in this
// order: the form goes on top of its group, OnOpen runs with the argument, the group
// refreshes (the new form is resumed and revealed, the old top covered), and
// OpenUIFormSuccessEventArgs is fired. A load that fails fires OpenUIFormFailureEventArgs
// with a warning; nothing opens.
//
// Refocus moves an open form to the top of its group, refreshes the group (reveal, then
// cover of the others) and then runs its OnRefocus. Close takes the form out of its group
// (pausing it; closing is not covering), runs OnClose, refreshes the group (the next form
// is revealed), fires CloseUIFormCompleteEventArgs, and recycles the instance into the
// pool (OnRecycle): a later opening of the asset reuses it, even within the same frame.
// Closed instances are kept up to InstanceCapacity, each for InstanceExpireTime seconds of
// real time; then the form helper releases them.
//
// Every frame, before the components' updates, each form that is open and not paused
// gets OnUpdate with the scaled and the real frame time.
//
// Events go on the event pool (queued). Main thread only. Pointers handed out are good
// for the frame; keep an engine::Ref<UIForm> across frames.
#include <any>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Transform.h"
#include "framework/ui/IUIFormHelper.h"
#include "framework/ui/IUIGroupHelper.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIFormLogic.h"
#include "framework/ui/UIGroup.h"

namespace framework {

class UI {
public:
    static constexpr int DEFAULT_INSTANCE_CAPACITY = 16;
    static constexpr float DEFAULT_INSTANCE_EXPIRE_TIME = 60;

    // Groups. Without a helper, the group gets an object named after it under the
    // instance root (a rectangle filling the root) carrying a helper of the group helper
    // type. A given helper must be a component; its object is the group's root. False for
    // a name already taken or a helper that cannot be used.
    static bool AddUIGroup(const std::string& uiGroupName, int depth = 0, IUIGroupHelper* helper = nullptr);
    static bool HasUIGroup(const std::string& uiGroupName);
    static UIGroup* GetUIGroup(const std::string& uiGroupName);
    // In the order they were added.
    static std::vector<UIGroup*> GetAllUIGroups();
    static int UIGroupCount();

    // The parent of the group objects. Until set, a persistent "UI Form Instances" object
    // with a rectangle and a screen canvas, made on first need.
    static void SetInstanceRoot(engine::Transform* root);
    static engine::Transform* InstanceRoot();
    // A registered component type deriving IUIGroupHelper; refused with a warning
    // otherwise. DefaultUIGroupHelper until set.
    static bool SetUIGroupHelperType(const engine::TypeInfo& helperType);
    // nullptr restores the default helper.
    static void SetUIFormHelper(std::unique_ptr<IUIFormHelper> helper);
    static IUIFormHelper& GetUIFormHelper();

    // The serial id of this opening. An unknown group or an empty name fails the opening
    // (failure event and warning) and still uses up the id.
    static int OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName, int priority = 0,
                          bool pauseCoveredUIForm = false, std::any userData = {});
    static bool IsLoadingUIForm(int serialId);
    static bool IsLoadingUIForm(const std::string& uiFormAssetName);
    // Ascending.
    static std::vector<int> GetAllLoadingUIFormSerialIds();

    // Loaded forms are those open in any group. Groups in order, each top first.
    static bool HasUIForm(int serialId);
    static bool HasUIForm(const std::string& uiFormAssetName);
    static UIForm* GetUIForm(int serialId);
    static UIForm* GetUIForm(const std::string& uiFormAssetName);
    static std::vector<UIForm*> GetUIForms(const std::string& uiFormAssetName);
    static std::vector<UIForm*> GetAllLoadedUIForms();
    // Whether the form is open in a group.
    static bool IsValidUIForm(const UIForm* uiForm);

    // A warning for a form that is not open.
    static void RefocusUIForm(UIForm* uiForm, std::any userData = {});
    // By serial id: a form still loading is cancelled instead; a warning when neither.
    static void CloseUIForm(int serialId, std::any userData = {});
    // A warning for a form that is not open.
    static void CloseUIForm(UIForm* uiForm, std::any userData = {});
    static void CloseAllLoadedUIForms(std::any userData = {});
    // Cancels every pending load: none of those forms opens.
    static void CloseAllLoadingUIForms();

    static int InstanceCapacity();
    static void SetInstanceCapacity(int capacity);
    static float InstanceExpireTime();
    static void SetInstanceExpireTime(float seconds);
    // Closed instances waiting in the pool.
    static std::size_t ClosedInstanceCount();

    // The layer's frame: the engine calls it before the updates.
    static void Update(float elapseSeconds, float realElapseSeconds);
    // Forgets every group, form, pending load and setting (fresh world).
    static void Reset();

private:
    static void InternalOpenUIForm(int serialId, const std::string& uiFormAssetName, UIGroup& uiGroup,
                                   engine::Object* uiFormInstance, bool pauseCoveredUIForm, bool isNewInstance,
                                   float duration, std::any userData);
    static void OnLoadSuccess(int serialId, engine::Asset* asset, float duration);
};

}  // namespace framework
