/*
 * Runs the life cycle of a hosted level: OnOpen instantiates the template it is given, the buttons
 * act on that instance, and OnClose destroys whatever is left. Two handles carry the state:
 * gameLevel is the level in play, lastLevel the one on its way out, and an instance normally
 * passes from the first to the second before it is destroyed. The next button leads through a
 * download check, an interstitial or an extra-reward form to Next, which asks the level manager
 * for another level. Work that finishes later holds a Ref and resolves it again when it runs,
 * because the screen or level may be gone by then.
 */
#include "game/Scripts/UIForm/GameLevel/UIFormGameLevelLogic.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "framework/localization/Localization.h"
#include "game/Scripts/Ad/AdManager.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Game/Level/GameLevelManager.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicTrigger.h"
#include "game/Scripts/OnDemand/OnDemandManager.h"
#include "game/Scripts/OnDemand/SubpackageConfig.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/UIForm/Popup/UIFormAdditionalRewardsLogic.h"
#include "game/Scripts/UIForm/UIFormMessageLogic.h"
#include "game/Scripts/Util/NativeAPI.h"
#include "game/sdk/facade/Ombrix.h"
#include "game/tools/DelayGame.h"
#include "game/tools/EventHandlers.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormGameLevelLogic, "Tallmoor.UIFormGameLevelLogic")

namespace {

// How long an outgoing level is kept before OnOpen's timer destroys it; a shorter value can cut
// off its slide-out.
constexpr float LAST_LEVEL_LIFE = 1.0f;
constexpr float GESTURE_REMOVAL = 0.5f;
constexpr float TIPS_FIRST_WAIT = 0.5f;
constexpr float TIPS_TEXT_WAIT = 1.25f;
// Compared with originIndex, not with the displayed index, so the gesture follows the level's
// content wherever that content appears in the order.
constexpr int TUTORIAL_ORIGIN = 2;

// Strict parse: the whole text must be one int. "12" gives 12 and "-3" gives -3, while "12a", "
// 5", "+5", an empty text and a number too large for int all give nullopt. The ptr != end test is
// what rejects trailing characters, including a carriage return left by a Windows line ending.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Null both for a null component and for one whose transform is not a RectTransform, so callers
// need a single test.
engine::RectTransform* RectOf(engine::Component* c) {
    return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}

}  // namespace

void UIFormGameLevelLogic::Bind(engine::TypeBuilder<UIFormGameLevelLogic>& b) {
    // Just the authored references are bound here; gameLevelTemplate and gameLevel are filled by
    // OnOpen.
    b.Field("btn_story", &UIFormGameLevelLogic::btn_story);
    b.Field("btn_elimination", &UIFormGameLevelLogic::btn_elimination);
    b.Field("tipsGestureAnim", &UIFormGameLevelLogic::tipsGestureAnim);
}

void UIFormGameLevelLogic::DeclareHandlers(EventHandlers& handlers) { handlers.Add(&UIFormGameLevelLogic::On); }

// Gives the base class the level in play without telling it the level's type; null while no level
// is hosted, as on the all-passed page.
engine::GameObject* UIFormGameLevelLogic::HostedObject() const { return gameLevel ? gameLevel->gameObject() : nullptr; }

// ---- Steps --------------------------------------------------------------------------------

void UIFormGameLevelLogic::OnInit(const std::any& userData) {
    UIFormLevelScreenLogic::OnInit(userData);
    if (engine::RectTransform* desc = RectOf(txt_levelDesc.Get())) {
        // The size delta's width is 1080 minus the current rect width, so a rect 200 wide gets
        // 880; the height part is kept.
        desc->SetSizeDelta({1080.0f - desc->rect().width, desc->sizeDelta().y});
    }
    // Listeners capture this Ref rather than the raw pointer, and test it on every call, so a
    // click that arrives after the screen is destroyed does nothing.
    engine::Ref<UIFormGameLevelLogic> self(this);
    // Turns a member function without arguments into such a guarded listener. It accepts base
    // class methods too, since a pointer to a base member converts to one of the derived class.
    auto on = [self](void (UIFormGameLevelLogic::*step)()) {
        return [self, step] {
            if (UIFormGameLevelLogic* screen = self.Get()) (screen->*step)();
        };
    };
    Wire(btn_reward, "-点击礼物", "前往每日礼物", on(&UIFormLevelScreenLogic::OnGiftClick));
    Wire(btn_tips, "-点击提示", "底部提示", on(&UIFormGameLevelLogic::OnTipsClick));
    Wire(btn_reset, "-点击重置", "底部重置", on(&UIFormGameLevelLogic::OnResetClick));
    // StartElimination is static, so it needs no guard and can be passed as it is.
    Wire(btn_elimination, "-点击挑战", "底部挑战", &StartElimination);
    Wire(btn_story, "-点击故事", "底部故事", [] { UIFormHelper::OpenUIForm("UIForm_StoryList"); });
    Wire(btn_ads, "-点击广告", "底部激励", [self] {
        // Declared as std::function on purpose: the form data travels in a std::any, which keeps
        // the exact type, so a bare lambda would be stored under its own closure type and a cast
        // to std::function<void()> would miss it.
        std::function<void()> continuation = [self] {
            if (UIFormGameLevelLogic* screen = self.Get()) screen->VideoResult("ads");
        };
        UIFormHelper::OpenUIForm("UIForm_Ads", continuation);
    });
    Wire(btn_skip, "-点击跳过", "底部跳过", on(&UIFormGameLevelLogic::OnSkipClick));
    Wire(btn_share, "-点击分享", nullptr, on(&UIFormGameLevelLogic::OnShareClick));
    Wire(btn_rush, "-点击反馈", nullptr, [] { NativeAPI::Email(FEEDBACK_ADDRESS, ""); });
    Wire(btn_passAll, "-点击前往挑战", "前往每日挑战【关卡内】", &StartElimination);
    // The next button reports itself: its road starts with the report.
    if (btn_next) btn_next->onClick.AddListener(on(&UIFormGameLevelLogic::OnNextClick));
    if (btn_passAll) {
        // The challenge can also be started by the trigger below the button, which calls
        // StartElimination directly and does not pass through the listener set up by Wire.
        if (auto* trigger = btn_passAll->gameObject()->GetComponentInChildren<LevelLogicTrigger>(true)) {
            trigger->invokeEvent.AddListener(&StartElimination);
        }
    }
}

void UIFormGameLevelLogic::OnOpen(const std::any& userData) {
    UIFormLevelScreenLogic::OnOpen(userData);
    // The outgoing instance; after the extra-reward step both handles name the same one.
    if (lastLevel && gameLevel && lastLevel.Get() == gameLevel->gameObject()) {
        // Clears gameLevel as well, so the MoveToLast step below is skipped and the same object is
        // not queued for destruction a second time.
        DestroyHosted();
        lastLevel.Reset();
    }
    DestroyLast();
    if (gameLevel) {
        MoveToLast();
        // The timer keeps its own reference to this object. By the time it fires, lastLevel may
        // name a newer outgoing level, and that one must not be destroyed early.
        engine::Ref<engine::GameObject> going = lastLevel;
        DelayGame::Add(
            [going] {
                if (engine::GameObject* last = going.Get()) engine::World::Destroy(last);
            },
            LAST_LEVEL_LIFE);
    }
    // The pointer form of any_cast gives null instead of throwing when the data is empty or holds
    // something other than exactly GameLevel*. The template is then null and the all-passed page
    // is shown.
    GameLevel* const* given = std::any_cast<GameLevel*>(&userData);
    gameLevelTemplate = engine::Ref<GameLevel>(given ? *given : nullptr);
    GameLevel* levelTemplate = gameLevelTemplate.Get();

    if (AdManager* ads = AdManager::SafeInst()) {
        engine::Ref<UIFormGameLevelLogic> self(this);
        // Registered under the name that OnResetClick passes with its interstitial. The answer is
        // worked out at call time and is false just when the hosted index is in the ignore list
        // and its pass opened the rating prompt. With a list of 5 and 8, level 8 after a prompt
        // gives false, while level 8 without one, or level 6, gives true.
        ads->InterstitialAddIgnoreEvent(IGNORE_CHECK, [self] {
            const UIFormGameLevelLogic* screen = self.Get();
            if (!screen) return true;
            const std::vector<std::int32_t>& ignored = PlayerPrefs::GAME_LEVEL_IGNORE_LIST->Value();
            const bool listed = std::find(ignored.begin(), ignored.end(), screen->lastHostedIndex_) != ignored.end();
            return !(listed && screen->userThisTimeEvaluation);
        });
    }
    // Has to follow the change of gameLevelTemplate, which it reads, and come before
    // "progre_start", so that the event is sent with the new level's arguments already set.
    SetGlobalArgs();

    if (levelTemplate) {
        Track::Inst()->ZorvikEvent("progre_start", Ombrix::TrackParameters{});
        gameLevel = engine::Ref<GameLevel>(
            engine::Instantiate(levelTemplate, levelContainer ? levelContainer->transform() : transform()));
        GameLevel* level = gameLevel.Get();
        // Kept apart from gameLevel because the index is still needed once the instance is gone,
        // by the ignore check above and by ShowNextButton.
        lastHostedIndex_ = level->index;
        // The title shows the display index, while the description and pass texts are looked up by
        // originIndex: a level displayed as 12 with origin 7 is titled with 12 and described by
        // "GameLevelDesc.7".
        if (txt_levelTitle) {
            txt_levelTitle->SetPath("UIForm.GameLevel.LevelTitle");
            txt_levelTitle->SetArgs(std::vector<engine::FormatArg>{level->index});
        }
        if (txt_levelDesc) {
            txt_levelDesc->SetPath(engine::Format("GameLevelDesc.{0}", level->originIndex));
        }
        if (txt_levelPass) txt_levelPass->SetPath(engine::Format("GameLevelPass.{0}", level->originIndex));
        // Set in both directions, so a gesture left visible by the tutorial level is hidden when
        // any other level opens.
        if (tipsGestureAnim) tipsGestureAnim->gameObject()->SetActive(level->originIndex == TUTORIAL_ORIGIN);
        // Opening the same content again keeps its hint: if the outgoing level had tips on, the
        // new instance starts with them, so the player need not pay twice. This works because the
        // outgoing object is destroyed by the timer and still exists here.
        if (lastLevel) {
            GameLevel* last = lastLevel->GetComponent<GameLevel>();
            if (last && last->tips && last->originIndex == level->originIndex) {
                level->tips = true;
                level->LastTips();
            }
        }
        ScheduleModePrompts();
    } else {
        // No instance is made on this path, and gameLevel is already empty from the steps above,
        // so the button handlers that need a level return early.
        if (group_passAll) group_passAll->gameObject()->SetActive(true);
        if (txt_levelTitle) {
            txt_levelTitle->SetPath("");
            txt_levelTitle->SetText("");
        }
        Logger::Warn(NO_LEVEL);
    }
    RefreshGiftOnOpen();
    ResetTallies();
}

void UIFormGameLevelLogic::OnClose(bool isShutdown, const std::any& userData) {
    UIFormLevelScreenLogic::OnClose(isShutdown, userData);
    // Both levels go at once, without the delay. A timer still pending from OnOpen then finds its
    // Ref empty and does nothing.
    DestroyHosted();
    DestroyLast();
}

void UIFormGameLevelLogic::OnCover() {
    UIFormLevelScreenLogic::OnCover();
    // OnReveal does not switch the gesture back on. Since OnTipsClick gives the free hint only
    // while the gesture is active, a hint asked for after the screen was covered costs bulbs,
    // until the tutorial level is opened again.
    if (tipsGestureAnim) tipsGestureAnim->gameObject()->SetActive(false);
    DestroyLast();
}

void UIFormGameLevelLogic::OnReveal() {
    UIFormLevelScreenLogic::OnReveal();
    // The arguments belong to the shared Track instance, so they are set again in case another
    // screen replaced them while this one was covered.
    SetGlobalArgs();
    if (AdManager* ads = AdManager::SafeInst()) ads->ShowBanner({});
}

void UIFormGameLevelLogic::SetGlobalArgs() const {
    const GameLevel* levelTemplate = gameLevelTemplate.Get();
    // Without a template the scene stays nullopt and the level index is sent as 0.
    std::optional<std::string> scene;
    if (levelTemplate) scene = levelTemplate->gameObject()->name();
    Track::Inst()->SetZorvikGlobalArgs(DisplayName(), scene, levelTemplate ? levelTemplate->index : 0);
}

// Hands the instance from gameLevel to lastLevel. Resetting gameLevel at the end matters:
// otherwise DestroyHosted could still destroy the level while it slides out.
void UIFormGameLevelLogic::MoveToLast() {
    GameLevel* level = gameLevel.Get();
    if (!level) return;
    if (lastLevelContainer) level->transform()->SetParent(lastLevelContainer->transform(), true);
    lastLevel = engine::Ref<engine::GameObject>(level->gameObject());
    gameLevel.Reset();
}

void UIFormGameLevelLogic::DestroyHosted() {
    // Destroys the whole game object, not just the GameLevel component, and then clears the handle
    // so that a second call is harmless.
    if (GameLevel* level = gameLevel.Get()) engine::World::Destroy(level->gameObject());
    gameLevel.Reset();
}

// ---- Mode prompts -------------------------------------------------------------------------

bool UIFormGameLevelLogic::EliminationFailLocked() {
    const std::string& lines = ProjectSetting::LOCK_ELIMINATION->Value();
    const int progress = PlayerPrefs::CASUAL_ELIMINATION_PROGRESS->Value();
    bool above = false;
    bool warned = false;
    std::size_t start = 0;
    // The <= lets the loop see the text after the last newline, even when it is empty. An empty
    // setting or a trailing newline thus yields one empty line, which is skipped with the warning.
    while (start <= lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        const std::string_view line(lines.data() + start, end - start);
        if (const std::optional<int> level = ParseInt(line)) {
            // Widened to long long so that progress + 1 cannot overflow.
            if (static_cast<long long>(*level) > static_cast<long long>(progress) + 1) above = true;
        } else if (!warned) {
            Logger::Warn("[UIFormGameLevelLogic] LOCK_ELIMINATION: a line is not an integer, skipped",
                         std::string(line));
            warned = true;
        }
        start = end + 1;
    }
    return above && PlayerPrefs::LOCK_ELIMINATION_FAIL->Value() >= ProjectSetting::LOCK_ELIMINATION_FAIL_COUNT->Value();
}

void UIFormGameLevelLogic::ScheduleModePrompts() {
    const GameLevel* level = gameLevel.Get();
    GameLevelManager* manager = GameLevelManager::SafeInst();
    if (!level || !manager) return;
    // Each prompt fires when the opened level equals its threshold and progress is still below it.
    // With a threshold of 8, opening level 8 at progress 7 prompts; replaying it at progress 8 or
    // more does not. The three checks are independent, so equal thresholds queue several prompts.
    const int progress = PlayerPrefs::GAME_LEVEL_PROGRESS->Value();
    const int i = level->index;
    // The strings are captured by value because the notification callback may run after this
    // method has returned. The click report is handed to the form along with the state and is not
    // sent when the form opens.
    auto prompt = [manager](std::string state, std::string buttonId) {
        manager->ShowNotification([state, buttonId] {
            std::function<void()> report = [buttonId] {
                Track::Inst()->ZorvikEvent("button_click", Ombrix::TrackParameters{{"button_id", buttonId}});
            };
            UIFormHelper::OpenUIForm("UIForm_Notification",
                                     std::pair<std::string, std::function<void()>>(state, report));
        });
    };
    const int elimination = ProjectSetting::NOTIFICATION_ELIMINATION->Value();
    if (progress < elimination && i == elimination && !EliminationFailLocked()) {
        prompt("elimination", "前往每日挑战【关卡内】");
    }
    const int story = ProjectSetting::NOTIFICATION_STORY->Value();
    if (progress < story && i == story) prompt("story", "前往故事书");
    const int difference = ProjectSetting::NOTIFICATION_DIFFERENCE->Value();
    if (progress < difference && i == difference) prompt("difference", "前往找不同");
}

void UIFormGameLevelLogic::StartElimination() {
    // The challenge's manager is reached by its registered name, so this screen needs none of
    // its headers; without one nothing starts.
    const engine::TypeInfo* type = engine::TypeRegistry::Find("Tallmoor.EliminationManager");
    // Asks for a StartElimination that takes no arguments; an unregistered type or a missing
    // method both end in the warning below.
    const engine::MethodInfo* method = type ? type->FindMethod("StartElimination", engine::ArgKind::None) : nullptr;
    if (method) {
        for (engine::Component* c : engine::World::FindObjectsOfType<engine::Component>(true)) {
            // IsA also accepts derived types. The return after the first match keeps the challenge
            // from being started twice when several such components exist.
            if (c->GetType().IsA(*type)) {
                method->invoke(*c, engine::Argument::None());
                return;
            }
        }
    }
    Logger::Warn("[UIFormGameLevelLogic] no daily challenge to start");
}

// ---- Rating -------------------------------------------------------------------------------

EvaluationControlData UIFormGameLevelLogic::GetEvaluationControlData() {
    return ParseEvaluationControl(Ombrix::Ombrix::GetOnlineParam("EvaluationControl"));
}

EvaluationControlData UIFormGameLevelLogic::ParseEvaluationControl(const std::string& text) {
    EvaluationControlData data;
    if (text.empty()) return data;
    // With the last argument false, bad JSON comes back as a discarded value instead of an
    // exception. The object test then also turns away valid JSON such as 5 or a list.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Logger::Warn("[UIFormGameLevelLogic] EvaluationControl is not a JSON object; defaults used", text);
        return data;
    }
    auto read = [&](const char* key, int& into) {
        const auto it = json.find(key);
        // Integers outside int keep the default too.
        if (it == json.end() || !it->is_number_integer()) return;
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // needs its own range test. 10 is taken here, 3000000000 keeps the default, and -1 goes on
        // to the signed test. 10.0 and "10" were already turned away as non-integers.
        if (it->is_number_unsigned()) {
            if (it->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)) into = it->get<int>();
            return;
        }
        const std::int64_t value = it->get<std::int64_t>();
        if (value >= INT32_MIN && value <= INT32_MAX) into = static_cast<int>(value);
    };
    read("beginLevel", data.beginLevel);
    read("levelInterval", data.levelInterval);
    return data;
}

bool UIFormGameLevelLogic::ShouldPromptEvaluation(int index, int progress, const EvaluationControlData& data) {
    // One rating ends all prompts. Otherwise each level asks at most once, because ShowNextButton
    // adds its index to this list when it prompts.
    if (PlayerPrefs::USER_EVALUATION->Value()) return false;
    const std::vector<std::int32_t>& rated = PlayerPrefs::LEVEL_EVALUATION->Value();
    if (std::find(rated.begin(), rated.end(), index) != rated.end()) return false;
    return EvaluationDue(index, progress, data);
}

bool UIFormGameLevelLogic::EvaluationDue(int index, int progress, const EvaluationControlData& data) {
    // With the defaults 5 and 10, the pass of level 5 at progress 5 is due, and so are 15 and 25
    // once progress is above 5; level 10 is not, since 5 % 10 is 5. Level 5 replayed at progress 8
    // is due as well, because its difference is 0. An interval of 0 leaves level 5 alone due.
    const int b = data.beginLevel;
    if (index == b && progress == b) return true;
    if (progress <= b) return false;
    const long long diff = static_cast<long long>(index) - b;
    const long long l = data.levelInterval;
    // Truncated remainder; an interval of 0 leaves the difference itself, -1 always 0.
    const long long remainder = l == 0 ? diff : (l == -1 ? 0 : diff % l);
    return remainder == 0;
}

void UIFormGameLevelLogic::ShowNextButton() {
    ShowPassBars();
    if (tipsGestureAnim) tipsGestureAnim->gameObject()->SetActive(false);
    const GameLevel* level = gameLevel.Get();
    // Falls back to the remembered index if the instance is already gone, so the rating schedule
    // still judges the right level.
    const int index = level ? level->index : lastHostedIndex_;
    if (ShouldPromptEvaluation(index, PlayerPrefs::GAME_LEVEL_PROGRESS->Value(), GetEvaluationControlData())) {
        // Set in both branches, because the ignore check from OnOpen reads it later and must not
        // see the answer of an earlier level.
        userThisTimeEvaluation = true;
        // push_back edits the list in place, so Save must follow; the bulb balance, by contrast,
        // is written through Value(x).
        PlayerPrefs::LEVEL_EVALUATION->Value().push_back(index);
        PlayerPrefs::LEVEL_EVALUATION->Save();
        UIFormHelper::OpenUIForm("UIForm_Review");
    } else {
        userThisTimeEvaluation = false;
    }
}

// ---- Pass, next, skip, exit ---------------------------------------------------------------

void UIFormGameLevelLogic::Pass() {
    // false marks a real pass, where Skip reports true. Pass does not advance; the player moves on
    // through the next button.
    SendCompleted(false);
    if (pass) pass->Play();
    tipsText.Clear();
}

// Stops early if the next level's package is not there, then shows an interstitial if one is
// available, otherwise offers the extra-reward form. Each of those ways ends in Next, which is
// also where the button is enabled again.
void UIFormGameLevelLogic::OnNextClick() {
    ReportClick("-点击下一关", "");
    const GameLevel* level = gameLevel.Get();
    if (!level) return;
    GameLevelManager* manager = GameLevelManager::SafeInst();
    // Packages are looked up by origin index, so the next display index is translated first; -1
    // stands for having no level manager.
    const int origin = manager ? manager->GetOriginIndex(level->index + 1) : -1;
    if (OnDemandManager* packs = OnDemandManager::SafeInst()) {
        if (const std::optional<std::string> pack = SubpackageConfig::GetPackageNameByGameLevel(origin)) {
            packs->ForceRedownload(*pack, true, false);
            // An unknown state counts as not downloading and as ready, so missing information
            // never blocks the player.
            const bool downloading = packs->IsPackageDownloading(*pack).value_or(false);
            const bool ready = packs->GetLevelPackageStatus(origin).value_or(true);
            if (downloading || !ready) {
                // Returns before the button is disabled, so the player can press it again once the
                // download is done.
                packs->ShowDownloadProgress(*pack, {});
                return;
            }
        }
    }
    // Disabled until Next runs, since a second click while the ad or the reward form is open would
    // start the same road twice.
    if (btn_next) btn_next->SetInteractable(false);
    engine::Ref<UIFormGameLevelLogic> self(this);
    // Copied now because the level may have been destroyed by the time the ad closes.
    const int shownIndex = level->index;
    auto continuation = [self, shownIndex](bool shown) {
        UIFormGameLevelLogic* screen = self.Get();
        if (!screen) return;
        if (shown) {
            Track::Inst()->Event("interstitial_position", {"type", "game", "level", std::to_string(shownIndex)});
        } else {
            // The form is offered only when no ad was shown. If it opens, it calls Next through
            // this callback, so the code below must return instead of calling Next itself.
            const bool opened = UIFormAdditionalRewardsLogic::ShowForm([self] {
                if (UIFormGameLevelLogic* s = self.Get()) s->Next();
            });
            if (opened) {
                if (screen->anim_levelPass) screen->anim_levelPass->Play(PASS_QUIT);
                if (screen->anim_passList) screen->anim_passList->Play(BOTTOM_DOWN);
                // Both handles name the instance until the next open destroys it.
                if (GameLevel* current = screen->gameLevel.Get()) {
                    // The slide-out starts now, behind the form, so the level has to sit in the
                    // outgoing container before that container plays. OnOpen later recognises the
                    // shared handle and destroys the level at once.
                    if (screen->lastLevelContainer)
                        current->transform()->SetParent(screen->lastLevelContainer->transform(), true);
                    screen->lastLevel = engine::Ref<engine::GameObject>(current->gameObject());
                }
                if (screen->lastLevelContainer) screen->lastLevelContainer->Play();
                return;
            }
        }
        if (screen->anim_levelPass) screen->anim_levelPass->Play(PASS_QUIT);
        if (screen->anim_passList) screen->anim_passList->Play(BOTTOM_DOWN);
        if (screen->lastLevelContainer) screen->lastLevelContainer->Play();
        // Here gameLevel still names the old level alone; opening the next one moves it over in
        // OnOpen.
        screen->Next();
    };
    if (AdManager* ads = AdManager::SafeInst()) {
        ads->ShowInterstitial(NEXT_AD_POSITION, continuation, true, true, {});
    } else {
        // Without an ad manager the road is the same as when no ad was shown, including the reward
        // offer.
        continuation(false);
    }
}

void UIFormGameLevelLogic::Next() {
    GameLevelManager* manager = GameLevelManager::SafeInst();
    // False when there is no manager or no further level; the all-passed bar then rises in place
    // of the button bar, and the description does not enter.
    const bool more = manager && manager->StartNextLevel();
    engine::Animation* bar = anim_passAllList.Get();
    if (more) {
        if (anim_levelDesc) anim_levelDesc->Play(DESC_ENTER);
        bar = anim_buttonList.Get();
    }
    if (bar) bar->Play(BOTTOM_UP);
    if (engine::RectTransform* container = RectOf(levelContainer.Get())) {
        // Anchors from 1 to 2 put the container one full parent width to the right, just outside
        // the view, so the slide-in animation starts from there.
        container->SetAnchorMin({1, 0.5f});
        container->SetAnchorMax({2, 0.5f});
        levelContainer->Play();
    }
    if (btn_next) btn_next->SetInteractable(true);
}

void UIFormGameLevelLogic::Skip() {
    // Reported before the next level starts, because OnOpen ends with ResetTallies.
    SendCompleted(true);
    GameLevelManager* manager = GameLevelManager::SafeInst();
    // If a next level starts, the bottom bar stays up; the swap to the all-passed bar below is for
    // the end of the line alone.
    if (manager && manager->StartNextLevel()) return;
    if (anim_buttonList) anim_buttonList->Play(BOTTOM_DOWN);
    if (anim_passAllList) anim_passAllList->Play(BOTTOM_UP);
}

void UIFormGameLevelLogic::Exit() {
    // Makes a repeated exit do nothing: DestroyHosted below clears gameLevel, so neither the
    // navigation form nor the event comes twice.
    if (!gameLevel) return;
    if (PlayerPrefs::STARTUP_COUNT->Value() != 1) UIFormHelper::OpenUIForm("UIForm_Navigation", std::any(0));
    Track::Inst()->ZorvikEvent("progre_exit", Ombrix::TrackParameters{{"time_cost", trackTime}});
    DestroyHosted();
}

void UIFormGameLevelLogic::Revert() {
    GameLevel* level = gameLevel.Get();
    GameLevel* levelTemplate = gameLevelTemplate.Get();
    if (!level) return;
    // Read before DestroyHosted, since the flag lives on the instance being destroyed. The fresh
    // copy comes from the template, so all other progress in the level is lost, which is the point
    // of a reset.
    const bool tips = level->tips;
    DestroyHosted();
    // If the template is gone, the screen is left without a level, and handlers that need one
    // return early.
    if (!levelTemplate) return;
    gameLevel = engine::Ref<GameLevel>(
        engine::Instantiate(levelTemplate, levelContainer ? levelContainer->transform() : transform()));
    GameLevel* fresh = gameLevel.Get();
    fresh->tips = tips;
    if (tips) fresh->LastTips();
}

void UIFormGameLevelLogic::On(GameLevelErrorContainsEvent&) { CountError(); }

// ---- Hints and bottom buttons -------------------------------------------------------------

void UIFormGameLevelLogic::OnTipsClick() {
    GameLevel* level = gameLevel.Get();
    if (!level) return;
    // A hint that is already open is free: the level is rebuilt with its tips and the text is
    // shown again.
    if (level->tips) {
        Revert();
        tipsText.Show();
        return;
    }
    // With nothing left to find there is nothing to hint at, so no bulbs are taken.
    if (level->containsList.empty()) return;
    const bool gesture = tipsGestureAnim && tipsGestureAnim->gameObject()->activeSelf();
    if (!gesture) {
        const int cost = ProjectSetting::LIGHT_VALUE_TIPS->Value();
        // With a cost of 3, a balance of 2 opens the no-bulbs path, and a balance of 3 pays and
        // drops to 0.
        if (PlayerPrefs::LIGHT->Value() < cost) {
            NoLight("tips");
            return;
        }
        PlayerPrefs::LIGHT->Value(PlayerPrefs::LIGHT->Value() - cost);
        if (const GameLevel* levelTemplate = gameLevelTemplate.Get()) {
            PlayerPrefs::GAME_LEVEL_TIPS->Value().push_back(levelTemplate->gameObject()->name());
            PlayerPrefs::GAME_LEVEL_TIPS->Save();
        }
        // Tips rebuilds the level through Revert, so the local level pointer must not be used
        // after this call.
        StartCoroutine(Tips());
        trackBulbs += cost;
        return;
    }
    // The gesture object stays active until GESTURE_REMOVAL has passed, so this keeps a second
    // click from starting the free hint again while it fades.
    if (tipsGestureAnim->IsPlaying(HIDE_30)) return;
    // Written back unchanged: the bulb counter shows its free badge.
    PlayerPrefs::LIGHT->Value(PlayerPrefs::LIGHT->Value());
    StartCoroutine(Tips());
    tipsGestureAnim->Play(HIDE_30);
    engine::Ref<engine::GameObject> gestureObject(tipsGestureAnim->gameObject());
    DelayGame::Add(
        [gestureObject] {
            if (engine::GameObject* g = gestureObject.Get()) g->SetActive(false);
        },
        GESTURE_REMOVAL);
}

engine::Routine UIFormGameLevelLogic::Tips() {
    // The rebuild comes before the flag is set: Revert calls LastTips at once on a level already
    // in tips, and here the reveal should wait for the first pause.
    Revert();
    if (GameLevel* level = gameLevel.Get()) level->tips = true;
    trackTips = true;
    co_await engine::WaitForSeconds(TIPS_FIRST_WAIT);
    // Handles are resolved again after each wait, because the level or its template may have been
    // destroyed in between.
    if (GameLevel* level = gameLevel.Get()) level->LastTips();
    co_await engine::WaitForSeconds(TIPS_TEXT_WAIT);
    const GameLevel* levelTemplate = gameLevelTemplate.Get();
    if (!levelTemplate) co_return;
    const std::string key = engine::Format("GameLevelTips.{0}", levelTemplate->originIndex);
    // A level without a hint text leaves tipsText as it is instead of showing the raw key.
    if (framework::Localization::HasRawString(key)) tipsText.SetText(framework::Localization::GetRawString(key));
}

void UIFormGameLevelLogic::OnResetClick() {
    AdManager* ads = AdManager::SafeInst();
    engine::Ref<UIFormGameLevelLogic> self(this);
    // Ignores its argument, so the reset happens whether or not an ad was shown.
    auto reset = [self](bool) {
        UIFormGameLevelLogic* screen = self.Get();
        if (!screen) return;
        screen->Revert();
        if (screen->HostedInTips()) screen->tipsText.Show();
    };
    if (ads) {
        ads->ShowInterstitial(RESET_AD_POSITION, reset, true, false, {IGNORE_CHECK});
    } else {
        reset(false);
    }
}

void UIFormGameLevelLogic::OnSkipClick() {
    // Checks the balance without lowering it; the skip itself waits in the callback handed to the
    // form.
    const int cost = ProjectSetting::LIGHT_VALUE_SKIP->Value();
    if (PlayerPrefs::LIGHT->Value() < cost) {
        NoLight("skip");
        return;
    }
    engine::Ref<UIFormGameLevelLogic> self(this);
    std::function<void()> skip = [self] {
        if (GameLevelManager* manager = GameLevelManager::SafeInst()) manager->Skip();
        if (UIFormGameLevelLogic* screen = self.Get()) screen->trackBulbs += ProjectSetting::LIGHT_VALUE_SKIP->Value();
    };
    UIFormHelper::OpenUIForm("UIForm_Skip", skip);
}

void UIFormGameLevelLogic::OnShareClick() {
    GameLevel* levelTemplate = gameLevelTemplate.Get();
    // Without a template the form gets an empty std::any rather than one holding a null pointer,
    // so has_value tells the two cases apart.
    UIFormHelper::OpenUIForm("UIForm_Share", levelTemplate ? std::any(levelTemplate) : std::any());
    Track::Inst()->Event("share_image", {levelTemplate ? levelTemplate->gameObject()->name() : std::string()});
}

void UIFormGameLevelLogic::VideoResult(const std::string& kind) {
    trackReward = true;
    const GameLevel* levelTemplate = gameLevelTemplate.Get();
    // For the kind "ads" the type sent is "game_ads" and the second Adjust key below is
    // "video_ads"; the level falls back to 0 without a template.
    Track::Inst()->Event("rewarded_position",
                         {"type", "game_" + kind, "level", std::to_string(levelTemplate ? levelTemplate->index : 0)});
    Track::Inst()->AdjustEvent("video_game");
    Track::Inst()->AdjustEvent("video_" + kind);
}

}  // namespace Tallmoor
