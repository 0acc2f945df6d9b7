#pragma once
// The behaviour on a form's root that the form layer drives. A form's own logic derives
// it and overrides the steps it needs; each override runs the base's step first.
//
// The steps, as the form layer calls them:
//   OnInit       once per instance, with the first opening's argument
//   OnOpen       each opening (after OnInit for a new instance); shows the form
//   OnRefocus    the form was opened again while open, after it moved to the top
//   OnCover / OnReveal, OnPause / OnResume   as its group refreshes
//   OnUpdate     every frame while open and not paused (scaled and real seconds)
//   OnDepthChanged   its group's depth or its place in the group changed
//   OnClose      closing; hides the form
//   OnRecycle    after the close, as the instance goes back to the pool
#include <any>
#include <string>

#include "engine/scene/Component.h"

namespace framework {

class UIForm;

class UIFormLogic : public engine::Behaviour {
    ENGINE_OBJECT(UIFormLogic, engine::Behaviour)
public:
    // The host form on the same object; nullptr before the first opening.
    framework::UIForm* UIForm() const;

    // The form object's name.
    std::string Name() const;
    void SetName(std::string name);
    // Open: from the open step to the close step.
    bool Available() const { return available_; }
    bool Visible() const { return available_ && visible_; }
    // Refused with a warning while the form is not open.
    void SetVisible(bool visible);
    engine::Transform* CachedTransform() const { return cachedTransform_; }

protected:
    virtual void OnInit(const std::any& userData);
    virtual void OnRecycle();
    virtual void OnOpen(const std::any& userData);
    virtual void OnClose(bool isShutdown, const std::any& userData);
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnCover();
    virtual void OnReveal();
    virtual void OnRefocus(const std::any& userData);
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);
    // Shows or hides the form; by default (de)activates the form's object.
    virtual void InternalSetVisible(bool visible);

private:
    friend class framework::UIForm;
    bool available_ = false;
    bool visible_ = false;
    engine::Transform* cachedTransform_ = nullptr;  // the own object's, lives as long as this
};

}  // namespace framework
