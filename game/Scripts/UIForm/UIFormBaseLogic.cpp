/*
 * Each step updates the shared state first and raises its event afterwards, so listeners see the
 * stack and the cover flag already changed. Listeners run inside the raise and may close, reveal
 * or destroy the very form being handled. For that reason the steps hold a handle to themselves
 * and test it again before touching members. The stack and the three event objects live in one
 * static block that an engine reset empties. Closing runs apart from this: it goes to the helper
 * at once, or after the close clip through a delayed routine.
 */
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

#include <utility>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/routine/Routine.h"
#include "framework/ui/UIForm.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormChangeEvent.h"
#include "game/Scripts/UIForm/UIFormCoverEvent.h"
#include "game/Scripts/UIForm/UIFormRevealEvent.h"
#include "game/tools/EventManager.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormBaseLogic, "Tallmoor.UIFormBaseLogic")

namespace {

struct Statics {
    std::list<engine::Ref<UIFormBaseLogic>> logicStack;
    UIFormChangeEvent changeEvent;
    UIFormCoverEvent coverEvent;
    UIFormRevealEvent revealEvent;
};

// The lambda initialises the outer static, so the reset hook is added once, however often S() is
// called.
Statics& S() {
    static Statics& s = []() -> Statics& {
        static Statics statics;
        // Drops the handles kept from the run before; changeEvent holds none and needs no reset.
        engine::Engine::AddResetHook([] {
            statics.logicStack.clear();
            statics.coverEvent.EventLogic.Reset();
            statics.revealEvent.EventLogic.Reset();
        });
        return statics;
    }();
    return s;
}

// Forces the first S() call during static initialisation, so the hook is registered before any
// form opens.
[[maybe_unused]] const bool staticsMade = (S(), true);

int SerialIdOf(const engine::Ref<UIFormBaseLogic>& logic) {
    const framework::UIForm* form = logic ? logic->UIForm() : nullptr;
    return form ? form->SerialId() : 0;
}

// The action is taken by value because the coroutine outlives the call that starts it; a reference
// would dangle after the first wait.
engine::Routine DelayRoutine(std::function<void()> action, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    action();
}

// Matches by pointer, and a destroyed entry reads as nullptr, so passing nullptr would remove the
// dead entries.
void Remove(std::list<engine::Ref<UIFormBaseLogic>>& stack, const UIFormBaseLogic* logic) {
    stack.remove_if([logic](const engine::Ref<UIFormBaseLogic>& entry) { return entry.Get() == logic; });
}

}  // namespace

UIFormBaseLogic* UIFormChangeEvent::CurrentLogic() const { return UIFormBaseLogic::currentLogic(); }
int UIFormCoverEvent::SerialId() const { return SerialIdOf(EventLogic); }
int UIFormRevealEvent::SerialId() const { return SerialIdOf(EventLogic); }

UIFormBaseLogic* UIFormBaseLogic::currentLogic() {
    const auto& stack = S().logicStack;
    return stack.empty() ? nullptr : stack.front().Get();
}

const std::list<engine::Ref<UIFormBaseLogic>>& UIFormBaseLogic::logicStack() { return S().logicStack; }
UIFormChangeEvent& UIFormBaseLogic::changeEvent() { return S().changeEvent; }
UIFormCoverEvent& UIFormBaseLogic::coverEvent() { return S().coverEvent; }
UIFormRevealEvent& UIFormBaseLogic::revealEvent() { return S().revealEvent; }

void UIFormBaseLogic::Bind(engine::TypeBuilder<UIFormBaseLogic>& b) {
    b.Field("btn_close", &UIFormBaseLogic::btn_close)
        .Field("closeClip", &UIFormBaseLogic::closeClip)
        .Field("onCoverHideObj", &UIFormBaseLogic::onCoverHideObj);
    b.Method("Close", &UIFormBaseLogic::Close).Method("OpenUIForm", &UIFormBaseLogic::OpenUIForm);
}

const UIFormInfo& UIFormBaseLogic::FormInfo() const { return UIFormHelper::GetUIInfoFromLogic(this); }

std::string UIFormBaseLogic::DisplayName() const { return FormInfo().displayName; }

void UIFormBaseLogic::OnInit(const std::any& userData) {
    framework::UIFormLogic::OnInit(userData);
    // Done at init and not at open, because a pooled form opens many times and would gain another
    // close listener each time.
    SetCloseBtn(btn_close.Get());
}

void UIFormBaseLogic::SetCloseBtn(engine::Button* button) {
    if (!button) return;
    engine::Ref<UIFormBaseLogic> self(this);
    button->onClick.AddListener([self] {
        if (!self) return;
        Track::Inst()->Event("all_button", {"position_click", self->DisplayName() + CLOSE_SUFFIX});
        // The sending may have run code that destroyed the form.
        if (self) self->Close();
    });
}

void UIFormBaseLogic::OnOpen(const std::any& userData) {
    framework::UIFormLogic::OnOpen(userData);
    isClosing_ = false;
    auto& stack = S().logicStack;
    // Removing before inserting keeps each form in the stack at most once: with A, B, C front
    // first, opening C gives C, A, B.
    Remove(stack, this);
    // Entries of destroyed forms go here, where they can no longer be the front.
    stack.remove_if([](const engine::Ref<UIFormBaseLogic>& entry) { return !entry; });
    stack.emplace_front(this);

    engine::Ref<UIFormBaseLogic> self(this);
    // Raised after the insertion, so a listener that asks for CurrentLogic gets this form.
    EventManager::Inst()->Call(S().changeEvent);
    if (!self) return;  // a listener destroyed the form

    // Drawn above its siblings in its group.
    if (transform()->parent()) transform()->SetAsLastSibling();
    const std::string displayName = DisplayName();
    // A form whose row has no display name sends no page event.
    if (displayName.empty()) return;
    Track::Inst()->Event("all_page", {displayName});
}

void UIFormBaseLogic::OnRefocus(const std::any& userData) { OnOpen(userData); }

void UIFormBaseLogic::OnCover() {
    framework::UIFormLogic::OnCover();
    // A repeated cover stops here, so the event is raised once per covered period.
    if (isCover) return;
    isCover = true;
    Remove(S().logicStack, this);

    engine::Ref<UIFormBaseLogic> self(this);
    // The event object is shared: a cover raised from within a listener overwrites this handle, so
    // listeners should not rely on it after causing one.
    S().coverEvent.EventLogic = self;
    EventManager::Inst()->Call(S().coverEvent);
    // A listener may have destroyed the form, or revealed it again (closing what covered
    // it): a revealed form keeps its objects shown.
    if (!self || !isCover) return;
    for (const auto& obj : onCoverHideObj) {
        if (obj) obj->SetActive(false);
    }
}

void UIFormBaseLogic::OnReveal() {
    framework::UIFormLogic::OnReveal();
    // A reveal without an earlier cover raises nothing and leaves the objects as they are.
    if (!isCover) return;
    isCover = false;

    engine::Ref<UIFormBaseLogic> self(this);
    S().revealEvent.EventLogic = self;
    EventManager::Inst()->Call(S().revealEvent);
    // Likewise a form covered again from a listener keeps its objects hidden.
    if (!self || isCover) return;
    for (const auto& obj : onCoverHideObj) {
        if (obj) obj->SetActive(true);
    }
}

void UIFormBaseLogic::Close() {
    engine::Animation* animation = closeClip ? GetComponent<engine::Animation>() : nullptr;
    // With no clip or no Animation component the form closes at once, and isClosing_ is not
    // touched.
    if (!animation) {
        UIFormHelper::CloseUIForm(UIForm());
        return;
    }
    // Further calls while the clip plays are ignored, so a double click neither restarts the clip
    // nor queues a second close.
    if (isClosing_) return;
    isClosing_ = true;
    animation->CrossFade(closeClip->GetName());
    engine::Ref<UIFormBaseLogic> self(this);
    // The wait equals the clip's length, so a clip of 0.3 s closes the form 0.3 s of game time
    // later.
    Delay(
        [self] {
            if (!self) return;
            UIFormHelper::CloseUIForm(self->UIForm());
            // Tested again because closing may have destroyed the form.
            if (self) self->isClosing_ = false;
        },
        closeClip->length());
}

void UIFormBaseLogic::Delay(std::function<void()> action, float seconds) {
    StartCoroutine(DelayRoutine(std::move(action), seconds));
}

void UIFormBaseLogic::OpenUIForm(const std::string& uiFormName) { UIFormHelper::OpenUIForm(uiFormName); }

}  // namespace Tallmoor
