/*
 * Offers a bonus for watching an ad after every so many calls of ShowForm, and holds back the
 * caller's next step until the offer is settled. ShowForm counts the calls and stores the callback
 * in state shared by all instances. The form's buttons then lead either to a rewarded ad, which
 * pays bulbs and closes the form, or to the close button; both ways end in Continue, which runs
 * the callback once.
 */
#include "game/Scripts/UIForm/Popup/UIFormAdditionalRewardsLogic.h"

#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/util/Random.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/UIFormAdsLogic.h"
#include "game/Scripts/UIForm/UIFormMessageLogic.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormAdditionalRewardsLogic, "Tallmoor.UIFormAdditionalRewardsLogic")

namespace {

struct State {
    int count = 0;
    std::function<void()> callback;
};

// The inner lambda runs on the first call only, so the reset hook is added once. A function-local
// static is also ready when another file's static initialization asks for it.
State& S() {
    static State& s = []() -> State& {
        static State state;
        engine::Engine::AddResetHook([] { state = State{}; });
        return state;
    }();
    return s;
}

// Touches the state during static initialization, so the reset hook is in place before the first
// ShowForm.
[[maybe_unused]] const bool stateMade = (S(), true);

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

void UIFormAdditionalRewardsLogic::Bind(engine::TypeBuilder<UIFormAdditionalRewardsLogic>& b) {
    b.Field("btn_ads", &UIFormAdditionalRewardsLogic::btn_ads);
}

// False means the callback was not kept, so the caller has to go on by itself; true means Continue
// will run it. With an interval of 3, calls 1 and 2 return false and call 3 opens the form. If the
// notification form is open at call 3, the count stays, and call 4 tries again.
bool UIFormAdditionalRewardsLogic::ShowForm(std::function<void()> callback) {
    State& s = S();
    ++s.count;
    if (s.count < ProjectSetting::ADDITIONAL_REWARDS_INTERVAL->Value()) return false;
    if (UIFormHelper::GetUIForm("UIForm_Notification")) return false;
    s.count = 0;
    s.callback = std::move(callback);
    UIFormHelper::OpenUIForm(FORM);
    return true;
}

void UIFormAdditionalRewardsLogic::Continue() {
    // The stored callback is emptied before it runs, so a second Continue does nothing and the
    // callback may itself call ShowForm without its new callback being wiped.
    std::function<void()> action = std::exchange(S().callback, {});
    if (action) action();
}

int UIFormAdditionalRewardsLogic::Count() { return S().count; }

int UIFormAdditionalRewardsLogic::GetRewardsLight() {
    // An absent value (none stored or sent) reads as empty and pays the fallback.
    const std::string text = ProjectSetting::LIGHT_ADDITIONAL_REWARDS->Value().value_or("");
    std::vector<int> values;
    std::vector<std::string> skipped;
    std::string_view rest(text);
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view part = Trim(rest.substr(0, comma));
        int value = 0;
        // A part counts only if the number fills it completely: "12" is taken, while "12x", an
        // empty part and a value too large for int go to the skipped list. Spaces around a part
        // are trimmed first, so "5, 10" gives 5 and 10.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (!part.empty() && error == std::errc() && end == part.data() + part.size()) {
            values.push_back(value);
        } else {
            skipped.emplace_back(part);
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (!skipped.empty()) {
        std::string list;
        for (const auto& part : skipped) list += (list.empty() ? "\"" : ", \"") + part + "\"";
        engine::Log::Warning("UIFormAdditionalRewardsLogic: LIGHT_ADDITIONAL_REWARDS \"" + text +
                             "\" has parts that are not integers, skipped: " + list);
    }
    if (values.empty()) return ProjectSetting::LIGHT_VALUE_ADS->Value();
    // Range excludes its upper end: index 0 .. n - 2, and 0 for a single value.
    const int n = static_cast<int>(values.size());
    return values[static_cast<size_t>(engine::Random::Range(0, n - 1))];
}

void UIFormAdditionalRewardsLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    // Turning the offer down also runs the callback, so the flow that opened the form carries on.
    if (btn_close) btn_close->onClick.AddListener([] { Continue(); });
    engine::Ref<UIFormAdditionalRewardsLogic> self(this);
    for (const auto& button : btn_ads) {
        if (!button) continue;
        button->onClick.AddListener([self] {
            if (self) self->OnAdsClick();
        });
    }
}

void UIFormAdditionalRewardsLogic::SetAdsOn(bool on) {
    for (const auto& button : btn_ads) {
        if (button) button->SetEnabled(on);
    }
}

void UIFormAdditionalRewardsLogic::OnAdsClick() {
    Track::Inst()->Event("all_button", {"position_click", DisplayName() + RECEIVE_SUFFIX});
    // The buttons go off before the ad is requested, so a second tap cannot start another request;
    // a failed ad turns them on again.
    SetAdsOn(false);
    if (!UIFormAdsLogic::IsReady()) {
        UIFormHelper::OpenUIForm<UIFormMessageLogic>(
            framework::Localization::GetRawString(UIFormAdsLogic::NOT_READY_KEY));
    }
    engine::Ref<UIFormAdditionalRewardsLogic> self(this);
    AdManager::Inst()->ShowRewarded(
        POSITION,
        [self](bool ok) {
            if (ok) {
                // The bulbs are added and the callback runs even if the form is gone by now; only
                // Close needs the live form.
                PlayerPrefs::LIGHT->Value(PlayerPrefs::LIGHT->Value() + GetRewardsLight());
                if (self) self->Close();
                Continue();
            }
            // The callback stays stored after a failed ad, so the player can try again or close
            // the form.
            if (self) self->SetAdsOn(true);
        },
        true, UIFormAdsLogic::RewardIgnores());
}

}  // namespace Tallmoor
