#pragma once
// The five-star rating window (the resource "CommonEvaluateWindow"). A hand demo lights the
// stars until the player taps one; the submit button then reports the count once: more
// than three stars go to the platform's rating flow and the window hides 2 s later (or when
// the app regains focus), fewer open the feedback form and hide it at once. Hiding calls
// the close callback and destroys the window at the end of the frame, so a callback that
// closes the host form from the submit press is safe.
#include <functional>
#include <string>

#include "engine/animation/Tween.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/Common/Evaluate/EvaluateCurves.h"
#include "game/Scripts/Common/Evaluate/SelectedBar_Evaluate.h"

namespace Tallmoor {

class EvaluateWindow : public engine::MonoBehaviour {
    ENGINE_OBJECT(EvaluateWindow, engine::MonoBehaviour)
public:
    static constexpr const char* RESOURCE = "Assets/ResourcesBundle/Prefabs/Common/CommonEvaluateWindow.prefab";
    static constexpr float EndTime = 2.0f;
    static constexpr const char* DESC_KEY = "UIForm.Review.Evaluate1";
    static constexpr const char* HINT_KEY = "UIForm.Review.Evaluate2";
    static constexpr const char* SUBMIT_KEY = "UIForm.Review.Evaluate3";
    static constexpr const char* RATE_LOG = "通用评价:显示了平台评价窗口";
    static constexpr const char* FEEDBACK_LOG = "通用评价:显示了内置反馈窗口";

    using CloseCallback = std::function<void()>;
    using SuccessCallback = std::function<void(int)>;

    // Authored.
    engine::Ref<engine::GameObject> m_Container;
    engine::Ref<engine::Button> m_CloseBtn;
    engine::Ref<engine::Text> m_Destext;
    engine::Ref<SelectedBar_Evaluate> _selectedBarEvaluate;
    engine::Ref<engine::Button> m_CommentBtn;
    engine::Ref<engine::Text> m_CommentBtnText;
    engine::Ref<engine::Image> m_HandImg;
    engine::Ref<engine::CanvasGroup> m_CommentBtnIcon;
    engine::Ref<engine::Text> m_ClickDesText;
    engine::Ref<engine::Image> m_Cover;
    engine::Ref<EvaluateCurves> _evaluateCurves;

    bool _selected = false;
    bool _enteredGetComponent = false;
    bool _startCountDown = false;
    float _timer = 0;
    bool isPlaying = false;

    // Creates the window under `parent` and shows it; none (with a warning) when the
    // resource cannot be loaded.
    static EvaluateWindow* Show(engine::Transform* parent, CloseCallback onClose = {}, SuccessCallback onSuccess = {});

    void CommentBtnOnClick();
    // Calls the close callback and destroys the window; later calls do nothing.
    void Hide();
    void EnterAnimation(const std::function<void()>& onComplete);
    void QuitAnimation(const std::function<void()>& onComplete);

    static void Bind(engine::TypeBuilder<EvaluateWindow>& b);

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void ShowWindow();
    void FirstSelection();
    void KillTweens();
    bool DemoOver() const { return _selected || !isPlaying; }
    engine::Routine Demo();

    CloseCallback onClose_;
    SuccessCallback onSuccess_;
    engine::Tween handTween_;
    engine::Tween hintTween_;
    engine::Tween iconTween_;
    bool hidden_ = false;
};

}  // namespace Tallmoor
