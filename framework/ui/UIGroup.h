#pragma once
// A named layer of forms with a depth. Its forms are kept in order, top first; after every
// change the group refreshes them from the top down: the top form is resumed and revealed,
// every form below it is covered, and every form below one that pauses what it covers
// (PauseCoveredUIForm), or every form while the group itself is paused, is covered and
// paused. A form's steps run only when its state changes.
//
// Listeners may open, close or refocus forms inside those steps. The refresh walks a
// snapshot, skips forms closed meanwhile, and starts over from the top when the group's
// forms changed under it, so every form ends in the state its final place asks for. A
// refresh asked for inside a step runs at once (nested).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/ui/IUIGroupHelper.h"

namespace framework {

class UIForm;

class UIGroup {
public:
    UIGroup(std::string name, int depth, engine::Component* helperComponent, IUIGroupHelper* helper);
    UIGroup(const UIGroup&) = delete;
    UIGroup& operator=(const UIGroup&) = delete;

    const std::string& Name() const { return name_; }
    int Depth() const { return depth_; }
    // Tells the helper and every form whose depth pair changes.
    void SetDepth(int depth);
    // A paused group pauses and covers all its forms.
    bool Pause() const { return pause_; }
    void SetPause(bool pause);

    // nullptr once the helper's object is gone.
    IUIGroupHelper* Helper() const;
    // The helper's object, under which the forms are placed.
    engine::GameObject* Root() const;

    int UIFormCount() const;
    // The top form; nullptr for an empty group.
    UIForm* CurrentUIForm() const;
    bool HasUIForm(int serialId) const;
    bool HasUIForm(const std::string& uiFormAssetName) const;
    UIForm* GetUIForm(int serialId) const;
    // The topmost form of that asset.
    UIForm* GetUIForm(const std::string& uiFormAssetName) const;
    std::vector<UIForm*> GetUIForms(const std::string& uiFormAssetName) const;
    // Top first.
    std::vector<UIForm*> GetAllUIForms() const;

private:
    friend class UI;

    struct Entry {
        engine::Ref<UIForm> form;
        bool paused = true;
        bool covered = true;
        bool removed = false;
    };

    // Puts the form on top, paused and covered until the next refresh.
    void AddUIForm(UIForm* form);
    // Covers and pauses the form if needed, then takes it out. False when a listener took
    // it out meanwhile (or it was not here).
    bool RemoveUIForm(UIForm* form);
    // Moves the form to the top; false when it is not here.
    bool RefocusUIForm(UIForm* form);
    void Refresh();
    void Update(float elapseSeconds, float realElapseSeconds);
    // Drops forms whose objects were destroyed while open.
    void PurgeDestroyed();

    // One walk from the top; false when the forms changed during it.
    bool RefreshPass();
    std::shared_ptr<Entry> Find(const UIForm* form) const;
    void Changed() { ++version_; }

    std::string name_;
    int depth_ = 0;
    bool pause_ = false;
    engine::Ref<engine::Component> helperComponent_;
    IUIGroupHelper* helper_;                       // the component's; used only while it is alive
    std::vector<std::shared_ptr<Entry>> entries_;  // top first
    std::uint64_t version_ = 0;
    int refreshDepth_ = 0;
    int passesLeft_ = 0;  // walks left to the outermost refresh under way
};

}  // namespace framework
