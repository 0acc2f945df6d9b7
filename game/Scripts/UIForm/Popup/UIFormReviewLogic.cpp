/*
 * Opening the form reports the prompt and shows one rating window, whose callbacks lead back here:
 * one closes the form, the other records the rating and then closes it. The `window` handle links
 * the two sides: while it is set an open builds nothing, and closing the form destroys what it
 * points to.
 */
#include "game/Scripts/UIForm/Popup/UIFormReviewLogic.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/Scripts/Common/Evaluate/EvaluateWindow.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormReviewLogic, "Tallmoor.UIFormReviewLogic")

void UIFormReviewLogic::Bind(engine::TypeBuilder<UIFormReviewLogic>& b) {
    b.Field("btn_enter", &UIFormReviewLogic::btn_enter).Field("trf_content", &UIFormReviewLogic::trf_content);
}

void UIFormReviewLogic::OnInit(const std::any& userData) { UIFormBaseLogic::OnInit(userData); }

void UIFormReviewLogic::OnOpen(const std::any& userData) {
    UIFormBaseLogic::OnOpen(userData);
    Track::Inst()->ZorvikEvent("popup_window", Ombrix::TrackParameters{{"popup_id", "rate"}});
    // A refocus keeps the window that is up.
    if (window) return;
    // Both callbacks test this handle first, so a window that answers after the form is destroyed
    // does nothing.
    engine::Ref<UIFormReviewLogic> self(this);
    window = EvaluateWindow::Show(
        trf_content ? trf_content.Get() : transform(),
        [self] {
            if (self && self->Available()) self->Close();
        },
        [self](int stars) {
            if (self) self->Rated(stars);
        });
}

void UIFormReviewLogic::Rated(int stars) {
    // The stored flag takes no account of the score: 1 star and 5 stars both save true, and only
    // the event below carries the number.
    PlayerPrefs::USER_EVALUATION->Value(true);
    Track::Inst()->ZorvikEvent("button_click",
                               Ombrix::TrackParameters{{"button_id", RATE_BUTTON}, {"flags", std::to_string(stars)}});
    Close();
}

void UIFormReviewLogic::OnClose(bool isShutdown, const std::any& userData) {
    UIFormBaseLogic::OnClose(isShutdown, userData);
    // A window still counting down goes with the form; a pooled form reopens with a new one.
    if (EvaluateWindow* up = window.Get()) engine::World::Destroy(up->gameObject());
    // Without this reset the early return in OnOpen could keep the next opening from showing a
    // window.
    window = nullptr;
}

}  // namespace Tallmoor
