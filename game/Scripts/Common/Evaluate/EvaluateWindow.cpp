/*
 * Runs the rating window from creation to destruction. Show instantiates the prefab, stores the
 * callbacks and starts the demo, which loops until the first star tap sets _selected and enables
 * the submit button. Submitting reports the stars and then either hides at once or starts the
 * countdown that Update watches. The close button, the countdown, regained focus and the feedback
 * path all end in Hide, which acts once. Handlers hold a Ref to the window instead of a bare
 * pointer, because callbacks may destroy it.
 */
#include "game/Scripts/Common/Evaluate/EvaluateWindow.h"

#include <utility>

#include "engine/animation/Tweens.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/localization/Localization.h"
#include "game/sdk/facade/Ombrix.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(EvaluateWindow, "Tallmoor.EvaluateWindow")

void EvaluateWindow::Bind(engine::TypeBuilder<EvaluateWindow>& b) {
    // The registered names are separate strings, so renaming a member does not change the name its
    // field is registered under.
    b.Field("m_Container", &EvaluateWindow::m_Container)
        .Field("m_CloseBtn", &EvaluateWindow::m_CloseBtn)
        .Field("m_Destext", &EvaluateWindow::m_Destext)
        .Field("_selectedBarEvaluate", &EvaluateWindow::_selectedBarEvaluate)
        .Field("m_CommentBtn", &EvaluateWindow::m_CommentBtn)
        .Field("m_CommentBtnText", &EvaluateWindow::m_CommentBtnText)
        .Field("m_HandImg", &EvaluateWindow::m_HandImg)
        .Field("m_CommentBtnIcon", &EvaluateWindow::m_CommentBtnIcon)
        .Field("m_ClickDesText", &EvaluateWindow::m_ClickDesText)
        .Field("m_Cover", &EvaluateWindow::m_Cover)
        .Field("_evaluateCurves", &EvaluateWindow::_evaluateCurves);
}

EvaluateWindow* EvaluateWindow::Show(engine::Transform* parent, CloseCallback onClose, SuccessCallback onSuccess) {
    auto* prefab = engine::AssetDatabase::Load<engine::PrefabAsset>(RESOURCE);
    engine::GameObject* made = prefab ? engine::Instantiate(prefab, parent) : nullptr;
    EvaluateWindow* window = made ? made->GetComponent<EvaluateWindow>() : nullptr;
    if (!window) {
        Logger::Warn("[EvaluateWindow] the rating window could not be made", RESOURCE);
        // The prefab was instantiated but has no EvaluateWindow on it, so the stray object is
        // removed rather than left under the parent.
        if (made) engine::World::Destroy(made);
        return nullptr;
    }
    // Stored before the window is shown, so they are in place by the time a button can be pressed.
    // The returned pointer goes stale after Hide, as the window destroys itself.
    window->onClose_ = std::move(onClose);
    window->onSuccess_ = std::move(onSuccess);
    window->ShowWindow();
    return window;
}

void EvaluateWindow::Awake() {
    if (m_Destext) m_Destext->SetText(framework::Localization::GetRawString(DESC_KEY));
    if (m_ClickDesText) m_ClickDesText->SetText(framework::Localization::GetRawString(HINT_KEY));
    if (m_CommentBtnText) m_CommentBtnText->SetText(framework::Localization::GetRawString(SUBMIT_KEY));
    // Last among its siblings, the window draws over them.
    transform()->SetAsLastSibling();
    engine::Ref<EvaluateWindow> self(this);
    if (m_CloseBtn)
        m_CloseBtn->onClick.AddListener([self] {
            if (self) self->Hide();
        });
    if (m_CommentBtn) {
        m_CommentBtn->onClick.AddListener([self] {
            if (self) self->CommentBtnOnClick();
        });
        // Stays off until FirstSelection, so the demo's stars cannot be submitted.
        m_CommentBtn->SetInteractable(false);
    }
    if (_selectedBarEvaluate)
        _selectedBarEvaluate->Init([self] {
            if (self) self->FirstSelection();
        });
    if (m_CommentBtnIcon) m_CommentBtnIcon->SetAlpha(0);
    if (m_Cover) m_Cover->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

void EvaluateWindow::ShowWindow() {
    // Awake switches the object off, so it has to be active again before the coroutine starts.
    gameObject()->SetActive(true);
    StartCoroutine(Demo());
}

engine::Routine EvaluateWindow::Demo() {
    auto* hand = m_HandImg ? dynamic_cast<engine::RectTransform*>(m_HandImg->transform()) : nullptr;
    // Without a hand image there is no demo at all, and the hint text does not pulse either;
    // tapping and submitting still work.
    if (!hand) co_return;
    const engine::Vector2 start = hand->anchoredPosition();
    // Must be set before the loop, since DemoOver is true while it is false.
    isPlaying = true;
    if (engine::Text* hint = m_ClickDesText.Get()) {
        engine::Ref<engine::Text> text(hint);
        // Pulses the hint between its own alpha and 0.3, half a second each way. It loops without
        // end, so it runs until it is killed.
        hintTween_ = engine::Tweens::Fade([text] { return text ? text->color().a : 0.0f; },
                                          [text](float a) {
                                              if (!text) return;
                                              engine::Color c = text->color();
                                              c.a = a;
                                              text->SetColor(c);
                                          },
                                          0.3f, 0.5f)
                         .SetLoops(-1, engine::LoopType::Yoyo)
                         .SetTarget(hint);
    }
    const engine::Ref<engine::RectTransform> handRef(hand);
    while (!DemoOver()) {
        // Moves x to 400 in 1.2 s while the five steps below take 5 x 0.25 = 1.25 s, so the hand
        // arrives just before the pass ends and it is put back to its start.
        handTween_ = engine::Tweens::To([handRef] { return handRef ? handRef->anchoredPosition().x : 0.0f; },
                                        [handRef](float x) {
                                            if (handRef)
                                                handRef->SetAnchoredPosition({x, handRef->anchoredPosition().y});
                                        },
                                        400.0f, 1.2f)
                         .SetTarget(hand);
        for (int star = 0; star < 5; ++star) {
            // A tap can arrive during the wait below, so this is tested before each star and again
            // after the last one; the demo then makes no further ChangeState call over the
            // player's choice.
            if (DemoOver()) break;
            if (_selectedBarEvaluate) _selectedBarEvaluate->ChangeState(star, true);
            co_await engine::WaitForSeconds(0.25f);
        }
        if (DemoOver()) break;
        if (_selectedBarEvaluate) _selectedBarEvaluate->ChangeState(-1, true);
        // Killed before the position is reset, otherwise a tween still running could move the hand
        // away again.
        handTween_.Kill();
        if (handRef) handRef->SetAnchoredPosition(start);
    }
    // Reached within one 0.25 s step after a tap; until then the tweens still run on objects
    // FirstSelection has already hidden.
    handTween_.Kill();
    hintTween_.Kill();
}

void EvaluateWindow::FirstSelection() {
    // Only the first tap changes the window; later taps can still change the star count, which is
    // read at submit.
    if (_selected) return;
    _selected = true;
    if (m_CommentBtn) m_CommentBtn->SetInteractable(true);
    if (m_HandImg) m_HandImg->gameObject()->SetActive(false);
    if (m_ClickDesText) m_ClickDesText->gameObject()->SetActive(false);
    if (!m_CommentBtnIcon) return;
    m_CommentBtnIcon->SetAlpha(1);
    engine::Transform* icon = m_CommentBtnIcon->transform();
    // Starts from nothing so the icon grows to full size over 0.3 s; the close button is made
    // interactable when that ends.
    icon->SetLocalScale({0, 0, 0});
    engine::Ref<EvaluateWindow> self(this);
    iconTween_ = engine::Tweens::Scale(icon, 1, 0.3f).OnComplete([self] {
        if (self && self->m_CloseBtn) self->m_CloseBtn->SetInteractable(true);
    });
}

void EvaluateWindow::CommentBtnOnClick() {
    // Before a tap the lit stars are the demo's, not the player's.
    if (!_selected || _enteredGetComponent || hidden_) return;
    // Set before the callback runs, so a press made from inside it cannot report twice. It also
    // arms OnApplicationFocus.
    _enteredGetComponent = true;
    _startCountDown = true;
    _timer = 0;
    engine::Ref<EvaluateWindow> self(this);
    const int stars = _selectedBarEvaluate ? _selectedBarEvaluate->Selected : 0;
    if (onSuccess_) onSuccess_(stars);
    // The callback may have destroyed the window, after which no member may be touched.
    if (!self) return;
    // 4 or 5 stars go to the rating flow and leave the window to the countdown; 3 or fewer open
    // feedback and hide it now.
    if (stars > 3) {
        Ombrix::Ombrix::Rate();
        Logger::Info(RATE_LOG);
        return;
    }
    Ombrix::Ombrix::ShowFeedback();
    Logger::Info(FEEDBACK_LOG);
    Hide();
}

void EvaluateWindow::Update() {
    if (!_startCountDown) return;
    _timer += engine::Time::deltaTime();
    // Exactly 2.0 s still waits; the window hides on the first frame past it.
    if (_timer <= EndTime) return;
    _startCountDown = false;
    Hide();
}

void EvaluateWindow::OnApplicationFocus(bool focused) {
    // Focus changes before a submit are ignored, so switching apps while choosing stars does not
    // close the window.
    if (!focused || !_enteredGetComponent) return;
    _startCountDown = false;
    Hide();
}

void EvaluateWindow::Hide() {
    if (hidden_) return;
    // Set before the close callback, so that a callback which calls Hide again returns at once
    // instead of recursing.
    hidden_ = true;
    _startCountDown = false;
    engine::Ref<EvaluateWindow> self(this);
    if (onClose_) onClose_();
    // At the end of the frame: the caller may still be inside this window's handlers.
    if (self) engine::World::Destroy(gameObject());
}

void EvaluateWindow::OnDestroy() {
    // Makes DemoOver true, so the demo loop has no reason to go on.
    isPlaying = false;
    KillTweens();
}

void EvaluateWindow::KillTweens() {
    // The hint tween repeats forever and would outlive the window if not killed here. The demo may
    // already have killed the first two.
    handTween_.Kill();
    hintTween_.Kill();
    iconTween_.Kill();
}

// Plays nothing and calls back before returning, so callers must not count on a delay; an empty
// callback is allowed. QuitAnimation works the same way.
void EvaluateWindow::EnterAnimation(const std::function<void()>& onComplete) {
    if (onComplete) onComplete();
}

void EvaluateWindow::QuitAnimation(const std::function<void()>& onComplete) {
    if (onComplete) onComplete();
}

}  // namespace Tallmoor
