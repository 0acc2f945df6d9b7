/*
 * Runs a level play screen from open through play and pass to cover, while subclasses supply the
 * hosted level and the shop continuation. OnInit gives the hint bubble its owner, OnOpen registers
 * for events and clears old hints, OnUpdate drives the gift button and play time, and OnCover
 * stops the routines before resetting the layout. Hint text passes through two routines,
 * Typewriter and Fade, whose handles are kept so that new text replaces the old. The gift
 * cool-down is kept in PlayerPrefs rather than in the form. The tallies build up in the track
 * fields until SendCompleted reads them and ResetTallies clears them.
 */
#include "game/Scripts/UIForm/GameLevel/UIFormLevelScreenLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/graphics/Utf8.h"
#include "engine/input/Input.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "engine/util/Mathf.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Extension/ColorExtension.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormMessageLogic.h"
#include "game/tools/EventManager.h"
#include "game/tools/TimeUtil.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormLevelScreenLogic, "Tallmoor.UIFormLevelScreenLogic")

namespace {

// UTF-16 length of a UTF-8 text, and the byte offset of the UTF-16 position `units`
// (never inside a character).
std::size_t Utf16Length(std::string_view s) {
    // Next moves i itself, so the loop has no step of its own. A code point above U+FFFF is a
    // surrogate pair in UTF-16: the letter a followed by U+1F600 gives 1 + 2 = 3.
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) n += engine::utf8::Next(s, i) > 0xFFFF ? 2 : 1;
    return n;
}

std::size_t ByteOffsetOfUnit(std::string_view s, std::size_t units) {
    std::size_t i = 0;
    std::size_t n = 0;
    // The offset moves by whole code points, so a position in the middle of a surrogate pair lands
    // after it: for the letter a followed by U+1F600, 2 units give byte 5. A count beyond the text
    // stops at its end.
    while (i < s.size() && n < units) {
        std::size_t next = i;
        const char32_t cp = engine::utf8::Next(s, next);
        n += cp > 0xFFFF ? 2 : 1;
        i = next;
    }
    return i;
}

bool IsZero(float value) { return engine::Mathf::Approximately(value, 0.0f); }

// The search starts at `from` itself and then climbs. A null start gives nullptr, so callers can
// pass a parent without checking it first.
template <class T>
T* FirstInParents(engine::Transform* from) {
    for (engine::Transform* t = from; t; t = t->parent()) {
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace

// ---- Records ------------------------------------------------------------------------------

void UIFormLevelScreenLogic::TipsNode::Bind(engine::RecordBuilder<TipsNode>& b) {
    b.Field("type", &TipsNode::type);
    b.Field("levelTips", &TipsNode::levelTips);
}

void UIFormLevelScreenLogic::TipsText::Bind(engine::RecordBuilder<TipsText>& b) {
    b.Field("canvasGroup", &TipsText::canvasGroup);
    b.Field("text", &TipsText::text);
}

// Relies on `owner` from OnInit: without it the bubble is switched on at alpha 0 and nothing fades
// it in. Typing and fading start together here; when typing ends, Typewriter calls Show again,
// which restarts the fade so that the hold counts from the finished text.
void UIFormLevelScreenLogic::TipsText::SetText(const std::string& value) {
    if (!text || !canvasGroup) return;
    if (value.empty()) {
        Clear();
        return;
    }
    text->SetText("<color=#FFFFFF>" + value + "</color>");
    // Alpha drops to 0 before the object is activated, so the new text does not appear at the
    // alpha the previous bubble had reached.
    canvasGroup->SetAlpha(0);
    canvasGroup->gameObject()->SetActive(true);
    if (UIFormLevelScreenLogic* screen = owner.Get()) {
        // Two typewriters would take turns overwriting the same label with different texts, so the
        // running one is stopped first.
        if (screen->typewriter_.IsRunning()) screen->StopCoroutine(screen->typewriter_);
        screen->typewriter_ = screen->StartCoroutine(screen->Typewriter(value));
    }
    Show();
}

void UIFormLevelScreenLogic::TipsText::Show() {
    if (!text || !canvasGroup) return;
    if (text->text().empty()) {
        canvasGroup->gameObject()->SetActive(false);
        return;
    }
    UIFormLevelScreenLogic* screen = owner.Get();
    if (!screen) return;
    // Only one fade may run at a time: an older one in its fade-out loop would pull alpha toward 0
    // while the new one pulls it toward 1.
    if (coroutine.IsRunning()) screen->StopCoroutine(coroutine);
    coroutine = screen->StartCoroutine(screen->Fade());
}

void UIFormLevelScreenLogic::TipsText::Clear() {
    if (text) text->SetText("");
    if (canvasGroup) canvasGroup->gameObject()->SetActive(false);
}

void UIFormLevelScreenLogic::TipsText::LerpAlpha(float target) {
    if (!text || !canvasGroup) return;
    if (text->text().empty()) {
        canvasGroup->gameObject()->SetActive(false);
        return;
    }
    const float alpha = canvasGroup->alpha();
    if (engine::Mathf::Approximately(alpha, target)) return;
    // With a fixed step of 0.02 s alpha moves by 0.06, so a full fade takes 17 steps. The min and
    // max make the last step land exactly on the target, which is what lets the loops in Fade end.
    const float step = TEXT_FADE_SPEED * engine::Time::fixedDeltaTime();
    const float next = alpha < target ? std::min(alpha + step, target) : std::max(alpha - step, target);
    canvasGroup->SetAlpha(next);
    // Scale takes the same value as alpha, so the bubble grows as it appears and shrinks as it
    // goes.
    canvasGroup->transform()->SetLocalScale({next, next, next});
}

// The text is taken by value because the coroutine goes on after the caller's string may be gone;
// the copy lives in the coroutine's frame.
engine::Routine UIFormLevelScreenLogic::Typewriter(std::string raw) {
    const std::size_t n = Utf16Length(raw);
    // 12 units take 1.2 s, while 30 units would take 3 s and are held to 1.5 s, so texts over 15
    // units type faster than TYPE_SPEED.
    const float duration = std::min(static_cast<float>(n) / TYPE_SPEED, TYPE_MAX);
    float t = 0;
    auto draw = [&] {
        if (!tipsText.text) return;
        // The typed share of the time becomes a unit count: at t = 0.5 with 30 units over 1.5 s, k
        // is 10. A zero duration would divide by zero, so it gives 0.
        const float k = duration > 0 ? engine::Mathf::Round(t * static_cast<float>(n) / duration) : 0.0f;
        const std::size_t at = ByteOffsetOfUnit(raw, static_cast<std::size_t>(std::max(k, 0.0f)));
        // The label holds the whole text from the first draw and only the place of the color tag
        // moves: typed characters take the label's own color, the rest stay white.
        tipsText.text->SetText(raw.substr(0, at) + "<color=#FFFFFF>" + raw.substr(at) + "</color>");
    };
    draw();
    co_await engine::WaitForFixedUpdate();
    t += engine::Time::fixedDeltaTime();
    while (t < duration) {
        draw();
        co_await engine::WaitForFixedUpdate();
        t += engine::Time::fixedDeltaTime();
    }
    // The loop ends before a draw at full length, so the plain text is written here without a tag.
    // Show then stops the fade started by SetText and begins a new one.
    if (tipsText.text) tipsText.text->SetText(raw);
    tipsText.Show();
}

// Both loops wait for the physics step because LerpAlpha moves by fixedDeltaTime; waiting for
// drawn frames would tie the fade speed to the frame rate. Each loop also ends if the canvas group
// is gone.
engine::Routine UIFormLevelScreenLogic::Fade() {
    auto alpha = [this] { return tipsText.canvasGroup ? tipsText.canvasGroup->alpha() : 0.0f; };
    while (tipsText.canvasGroup && !engine::Mathf::Approximately(alpha(), 1)) {
        tipsText.LerpAlpha(1);
        co_await engine::WaitForFixedUpdate();
    }
    co_await engine::WaitForSeconds(TEXT_HOLD);
    while (tipsText.canvasGroup && !engine::Mathf::Approximately(alpha(), 0)) {
        tipsText.LerpAlpha(0);
        co_await engine::WaitForFixedUpdate();
    }
}

// ---- Binding ------------------------------------------------------------------------------

void UIFormLevelScreenLogic::Bind(engine::TypeBuilder<UIFormLevelScreenLogic>& b) {
    // Only the authored widgets are bound. Run-time fields such as intervalTips, gestureTips and
    // lastLevel are left out and start from their defaults in the class.
    b.Field("img_yes", &UIFormLevelScreenLogic::img_yes);
    b.Field("img_no", &UIFormLevelScreenLogic::img_no);
    b.Field("txt_tipsValue", &UIFormLevelScreenLogic::txt_tipsValue);
    b.Field("txt_skipValue", &UIFormLevelScreenLogic::txt_skipValue);
    b.Field("txt_gift_cooldown", &UIFormLevelScreenLogic::txt_gift_cooldown);
    b.Field("group_level", &UIFormLevelScreenLogic::group_level);
    b.Field("levelContainer", &UIFormLevelScreenLogic::levelContainer);
    b.Field("lastLevelContainer", &UIFormLevelScreenLogic::lastLevelContainer);
    b.Field("txt_levelTitle", &UIFormLevelScreenLogic::txt_levelTitle);
    b.Field("txt_levelDesc", &UIFormLevelScreenLogic::txt_levelDesc);
    b.Field("txt_levelPass", &UIFormLevelScreenLogic::txt_levelPass);
    b.Field("btn_reward", &UIFormLevelScreenLogic::btn_reward);
    b.Field("btn_tips", &UIFormLevelScreenLogic::btn_tips);
    b.Field("btn_reset", &UIFormLevelScreenLogic::btn_reset);
    b.Field("btn_ads", &UIFormLevelScreenLogic::btn_ads);
    b.Field("btn_skip", &UIFormLevelScreenLogic::btn_skip);
    b.Field("btn_share", &UIFormLevelScreenLogic::btn_share);
    b.Field("btn_next", &UIFormLevelScreenLogic::btn_next);
    b.Field("btn_rush", &UIFormLevelScreenLogic::btn_rush);
    b.Field("anim_buttonList", &UIFormLevelScreenLogic::anim_buttonList);
    b.Field("anim_passList", &UIFormLevelScreenLogic::anim_passList);
    b.Field("anim_passAllList", &UIFormLevelScreenLogic::anim_passAllList);
    b.Field("anim_levelDesc", &UIFormLevelScreenLogic::anim_levelDesc);
    b.Field("anim_levelPass", &UIFormLevelScreenLogic::anim_levelPass);
    b.Field("pass", &UIFormLevelScreenLogic::pass);
    b.Field("group_passAll", &UIFormLevelScreenLogic::group_passAll);
    b.Field("btn_passAll", &UIFormLevelScreenLogic::btn_passAll);
    b.Field("tipsAnim", &UIFormLevelScreenLogic::tipsAnim);
    b.Field("tipsList", &UIFormLevelScreenLogic::tipsList);
    b.Field("tipsText", &UIFormLevelScreenLogic::tipsText);
}

// ---- Steps --------------------------------------------------------------------------------

void UIFormLevelScreenLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    tipsText.owner = engine::Ref<UIFormLevelScreenLogic>(this);
    if (txt_tipsValue) txt_tipsValue->SetText(std::to_string(ProjectSetting::LIGHT_VALUE_TIPS->Value()));
    if (txt_skipValue) txt_skipValue->SetText(std::to_string(ProjectSetting::LIGHT_VALUE_SKIP->Value()));
}

void UIFormLevelScreenLogic::OnOpen(const std::any& userData) {
    UIFormBaseLogic::OnOpen(userData);
    // Registered at every open, so a form reused from the pool counts again; a refocus is an
    // open too, and must not register twice.
    if (!listening_) {
        EventManager::Inst()->AddListener(this);
        listening_ = true;
    }
    HideTips();
    tipsText.Clear();
    intervalTips = 0;
    // Undoes ShowPassBars, which turns level input off after a pass; without this a reopened
    // screen would ignore touches on the level.
    if (group_level) group_level->SetBlocksRaycasts(true);
}

void UIFormLevelScreenLogic::OnClose(bool isShutdown, const std::any& userData) {
    UIFormBaseLogic::OnClose(isShutdown, userData);
    // The manager is checked for null here so that a close after it has gone, as at shutdown, does
    // no harm.
    if (EventManager* events = EventManager::Inst()) events->RemoveListener(this);
    listening_ = false;
}

void UIFormLevelScreenLogic::OnCover() {
    UIFormBaseLogic::OnCover();
    // Routines stop before the layout is reset; otherwise a typewriter or fade still under way
    // could write over the values set below.
    StopAllCoroutines();
    tipsText.coroutine = engine::Coroutine();
    ResetLayoutOnCover();
}

void UIFormLevelScreenLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UIFormBaseLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    // The gift fade runs even while the screen is covered. The cool-down and the play time stand
    // still then, so the reported time_cost leaves out time spent under another form. The
    // cool-down uses real time, the play time the scaled one.
    FadeGift(elapseSeconds);
    if (isCover) return;
    CountGiftDown(realElapseSeconds);
    trackTime += elapseSeconds;
}

void UIFormLevelScreenLogic::ResetLayoutOnCover() {
    const engine::Vector2 zero{0, 0};
    const engine::Vector2 one{1, 1};
    // Stretches the anchors over the whole parent. The cast skips objects whose transform is not a
    // RectTransform, and a missing widget is passed over.
    auto fill = [&](engine::Component* c) {
        if (!c) return;
        if (auto* rect = dynamic_cast<engine::RectTransform*>(c->transform())) {
            rect->SetAnchorMin(zero);
            rect->SetAnchorMax(one);
        }
    };
    fill(lastLevelContainer.Get());
    fill(levelContainer.Get());
    fill(txt_levelDesc.Get());
    fill(txt_levelPass.Get());
    if (lastLevelContainer) {
        if (auto* group = lastLevelContainer->gameObject()->GetComponent<engine::CanvasGroup>()) {
            group->SetAlpha(0);
            group->SetBlocksRaycasts(false);
        }
    }
    auto setTextAlpha = [](LocalizationText* label, float alpha) {
        if (!label) return;
        if (auto* text = label->gameObject()->GetComponent<engine::Text>()) {
            text->SetColor(ColorExtension::SetAlpha(text->color(), alpha));
        }
    };
    // From here on the screen returns to its state before a pass: description visible, pass text
    // hidden, button bar shown and touchable, both pass bars invisible and letting touches
    // through.
    setTextAlpha(txt_levelDesc.Get(), 1);
    setTextAlpha(txt_levelPass.Get(), 0);
    if (anim_buttonList) {
        if (auto* rect = dynamic_cast<engine::RectTransform*>(anim_buttonList->transform())) rect->SetAnchorMax(one);
        if (auto* group = anim_buttonList->gameObject()->GetComponent<engine::CanvasGroup>()) {
            group->SetBlocksRaycasts(true);
            group->SetAlpha(1);
        }
    }
    for (engine::Animation* bar : {anim_passList.Get(), anim_passAllList.Get()}) {
        if (!bar) continue;
        if (auto* group = bar->gameObject()->GetComponent<engine::CanvasGroup>()) {
            group->SetBlocksRaycasts(false);
            group->SetAlpha(0);
        }
    }
    // SetHostedTips acts on the hosted level, so it is called only when there is one.
    if (HostedObject()) SetHostedTips(false);
    HideTips();
    tipsText.Clear();
    if (img_yes) img_yes->gameObject()->SetActive(false);
    if (img_no) img_no->gameObject()->SetActive(false);
    if (group_passAll) {
        group_passAll->gameObject()->SetActive(false);
        group_passAll->SetAlpha(0);
    }
}

// Clears what SendCompleted reports, so it must run after the report of the old level and before
// counting for the next. OnOpen leaves these values alone, and intervalTips is not among them.
void UIFormLevelScreenLogic::ResetTallies() {
    trackTips = false;
    trackReward = false;
    trackTime = 0;
    trackBulbs = 0;
}

// The reference may already be empty if the object was destroyed elsewhere; Reset runs either way,
// so a second call does nothing.
void UIFormLevelScreenLogic::DestroyLast() {
    if (engine::GameObject* last = lastLevel.Get()) engine::World::Destroy(last);
    lastLevel.Reset();
}

// ---- Marks, hints, description ------------------------------------------------------------

void UIFormLevelScreenLogic::ShowYes(engine::Vector2 position) {
    StartCoroutine(Mark(img_yes, {position.x, position.y, 0}));
}

void UIFormLevelScreenLogic::ShowNo(engine::Vector2 position) {
    StartCoroutine(Mark(img_no, {position.x, position.y, 0}));
}

engine::Routine UIFormLevelScreenLogic::Mark(engine::Ref<engine::Animation> mark, engine::Vector3 point) {
    // The object is activated before the clip starts, and Stop before Play restarts the clip from
    // its beginning when a second mark comes while the first is still showing.
    if (engine::Animation* anim = mark.Get()) {
        anim->gameObject()->SetActive(true);
        anim->Stop();
        anim->Play(SHOW_ICON);
        const float lengthSq = point.x * point.x + point.y * point.y + point.z * point.z;
        // A point within 0.00001 of the origin means no position was given, and the mark goes to
        // the pointer in world space, keeping its own z. A mark asked for at exactly (0, 0)
        // therefore also follows the pointer; other points are local.
        if (lengthSq < 1e-10f) {
            const engine::Vector3 pointer = engine::Input::mousePosition();
            anim->transform()->SetPosition({pointer.x, pointer.y, anim->transform()->position().z});
        } else {
            anim->transform()->SetLocalPosition(point);
        }
    }
    co_return;
}

void UIFormLevelScreenLogic::ShowTips(const std::vector<ContainsNode::TipsData>& tips) {
    HideTips();
    const float rootX = transform()->position().x;
    for (const ContainsNode::TipsData& d : tips) {
        const auto node =
            std::find_if(tipsList.begin(), tipsList.end(), [&](const TipsNode& n) { return n.type == d.type; });
        // A hint whose kind has no entry, or an entry without a template, is skipped and the
        // others still show.
        if (node == tipsList.end() || !node->levelTips) continue;
        LevelTipsBase* view = node->levelTips.Get();
        LevelTipsBase* copy = engine::Instantiate(view, view->transform()->parent());
        if (!copy) continue;
        // The copy is recorded before it is triggered, so HideTips can destroy it at the next
        // ShowTips, open or cover. The template itself stays untouched.
        gestureTips.emplace_back(copy);
        // With several hints, those left of the center are mirrored so that they face the other
        // way; a single hint keeps its authored direction. An anchor at world x 300 with the form
        // at 540 gives -240 and is mirrored. Point hints compare their own x with 0, and a hint
        // without points counts as 0.
        if (tips.size() > 1) {
            float x = 0;
            if (d.useTrans) {
                const auto& anchors = d.Transforms();
                x = (!anchors.empty() && anchors[0]) ? anchors[0]->position().x - rootX : 0.0f;
            } else {
                const std::vector<engine::Vector2> points = d.Position();
                x = points.empty() ? 0.0f : points[0].x;
            }
            if (x < 0) {
                // The sign is flipped rather than set to -1, so the template's size is kept: 0.8
                // becomes -0.8.
                engine::Vector3 scale = copy->transform()->localScale();
                scale.x = -scale.x;
                copy->transform()->SetLocalScale(scale);
            }
        }
        if (d.useTrans) {
            copy->Trigger(d.Transforms());
        } else {
            copy->Trigger(d.Position());
        }
    }
}

void UIFormLevelScreenLogic::HideTips() {
    for (const engine::Ref<LevelTipsBase>& copy : gestureTips) {
        if (LevelTipsBase* view = copy.Get()) engine::World::Destroy(view->gameObject());
    }
    gestureTips.clear();
}

// Offsets are measured from the parent's rectangle, so the rect is moved under the description for
// a moment. Zero y offsets put its top and bottom edges on its anchors there, while the x offsets
// stay. Moving back with the world placement kept preserves the result under the former parent.
void UIFormLevelScreenLogic::SyncDescHeight(engine::RectTransform* rect) {
    if (!rect || !txt_levelDesc) return;
    engine::Transform* former = rect->parent();
    rect->SetParent(txt_levelDesc->transform(), true);
    rect->SetOffsetMax({rect->offsetMax().x, 0});
    rect->SetOffsetMin({rect->offsetMin().x, 0});
    rect->SetParent(former, true);
}

void UIFormLevelScreenLogic::CountError() {
    // Mistakes made while the hosted level is showing its hints do not count. The count goes back
    // to 0 in OnOpen.
    if (HostedObject() && HostedInTips()) return;
    ++intervalTips;
    if (intervalTips > 2 && tipsAnim) {
        tipsAnim->Stop();
        tipsAnim->Play();
    }
}

// ---- Pass, bars and reports ---------------------------------------------------------------

std::string UIFormLevelScreenLogic::CompletedFlags(bool isSkip) const {
    // ordered_json keeps the keys in the order they are added here; the plain json type would sort
    // them by name.
    nlohmann::ordered_json flags;
    flags["bulbs"] = trackBulbs;
    flags["isTips"] = trackTips;
    flags["isSkip"] = isSkip;
    flags["isReward"] = trackReward;
    return flags.dump(2);
}

// The tallies are read at the moment of the call, so ResetTallies must not run before it.
void UIFormLevelScreenLogic::SendCompleted(bool isSkip) {
    Track::Inst()->ZorvikEvent("progre_completed",
                               Ombrix::TrackParameters{{"time_cost", trackTime}, {"flags", CompletedFlags(isSkip)}});
}

void UIFormLevelScreenLogic::ShowPassBars() {
    if (anim_buttonList) anim_buttonList->Play(BOTTOM_DOWN);
    if (anim_passList) anim_passList->Play(BOTTOM_UP);
    if (anim_levelDesc) anim_levelDesc->Play(DESC_HIDE);
    if (anim_levelPass) anim_levelPass->Play(PASS_SHOW);
    if (group_level) group_level->SetBlocksRaycasts(false);
}

void UIFormLevelScreenLogic::ReportClick(const std::string& suffix, const std::string& buttonId) const {
    Track::Inst()->Event("all_button", {"position_click", DisplayName() + suffix});
    if (!buttonId.empty()) Track::Inst()->ZorvikEvent("button_click", Ombrix::TrackParameters{{"button_id", buttonId}});
}

void UIFormLevelScreenLogic::Wire(const engine::Ref<engine::Button>& button, const char* suffix, const char* buttonId,
                                  std::function<void()> action) {
    if (!button) return;
    // The listener holds a Ref instead of `this`, so a click that arrives after the screen is gone
    // does nothing. The suffix and id are copied into strings that the listener owns, and a null
    // id becomes empty, which leaves out the button_click event.
    engine::Ref<UIFormLevelScreenLogic> self(this);
    std::string s = suffix;
    std::string id = buttonId ? buttonId : "";
    button->onClick.AddListener([self, s, id, action] {
        UIFormLevelScreenLogic* screen = self.Get();
        if (!screen) return;
        // The report goes first, so the click is recorded even when the action closes or covers
        // the screen. Each call of Wire adds a listener, so wiring one button twice would report
        // twice.
        screen->ReportClick(s, id);
        if (action) action();
    });
}

void UIFormLevelScreenLogic::NoLight(const std::string& kind) {
    UIFormHelper::OpenUIForm<UIFormMessageLogic>(framework::Localization::GetRawString(NO_LIGHT));
    // The shop may outlive this screen, so the continuation checks the Ref before it calls
    // VideoResult; `kind` is copied for the same reason.
    engine::Ref<UIFormLevelScreenLogic> self(this);
    std::function<void()> continuation = [self, kind] {
        if (UIFormLevelScreenLogic* screen = self.Get()) screen->VideoResult(kind);
    };
    UIFormHelper::OpenUIForm("UIForm_Shop", continuation);
}

// ---- Gift ---------------------------------------------------------------------------------

bool UIFormLevelScreenLogic::GiftClaimable() {
    // A gift taken yesterday at 18:00 lies before today's midnight and can be claimed again; one
    // taken today at 09:00 has to wait for the next midnight.
    return PlayerPrefs::GIFT_TIME->Value() < TimeUtil::ToUnixTime(engine::DateTime::Today());
}

void UIFormLevelScreenLogic::RefreshGiftOnOpen() {
    if (!btn_reward) return;
    auto* group = btn_reward->gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) return;
    group->SetAlpha(GiftClaimable() ? 1.0f : -1.0f);
    // The whole badge around the countdown is switched, not just its text, and it shows only while
    // a cool-down is left.
    if (txt_gift_cooldown) {
        if (engine::Transform* badge = txt_gift_cooldown->transform()->parent()) {
            badge->gameObject()->SetActive(!IsZero(PlayerPrefs::GIFT_COOLDOWN->Value()));
        }
    }
}

void UIFormLevelScreenLogic::FadeGift(float dt) {
    if (!btn_reward) return;
    auto* group = btn_reward->gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) return;
    // Claimability is worked out on every tick, so the button fades in by itself when midnight
    // passes. Touches switch at once, while alpha moves by dt and needs one second for the full
    // way.
    const bool claimable = GiftClaimable();
    group->SetBlocksRaycasts(claimable);
    group->SetAlpha(std::clamp(group->alpha() + (claimable ? dt : -dt), 0.0f, 1.0f));
}

void UIFormLevelScreenLogic::CountGiftDown(float realDt) {
    const float current = PlayerPrefs::GIFT_COOLDOWN->Value();
    if (IsZero(current)) return;
    // Stopping at 0 keeps the stored value from going negative: 0.01 s left and a 0.016 s tick
    // gives 0. It is stored before the label is checked, so the cool-down runs on a screen without
    // one.
    const float value = std::max(current - realDt, 0.0f);
    PlayerPrefs::GIFT_COOLDOWN->Value(value);
    if (!txt_gift_cooldown) return;
    txt_gift_cooldown->SetText(engine::Format("{0}s", engine::Mathf::RoundToInt(value)));
    engine::Transform* parent = txt_gift_cooldown->transform()->parent();
    if (auto* ring = FirstInParents<engine::Image>(parent)) {
        // A zero cool-down setting leaves an empty ring rather than dividing by zero.
        const int full = ProjectSetting::GIFT_COOLDOWN->Value();
        // With 45 s left of a 60 s setting the ring is filled to 0.75.
        ring->SetFillAmount(full > 0 ? value / static_cast<float>(full) : 0.0f);
    }
    // Reached once per cool-down, because the next tick finds a stored 0 and returns at the top.
    if (IsZero(value)) {
        if (auto* hide = FirstInParents<engine::Animation>(parent)) hide->Play(HIDE_60);
    }
}

// Tests only the cool-down. The daily limit is kept by FadeGift, which lets no touches through to
// the button while the gift is not claimable.
void UIFormLevelScreenLogic::OnGiftClick() {
    const float cooldown = PlayerPrefs::GIFT_COOLDOWN->Value();
    if (IsZero(cooldown)) {
        UIFormHelper::OpenUIForm("UIForm_Gift");
        return;
    }
    UIFormHelper::OpenUIForm<UIFormMessageLogic>(
        framework::Localization::GetString(GIFT_COOLDOWN_TEXT, engine::Mathf::RoundToInt(cooldown)));
}

}  // namespace Tallmoor
