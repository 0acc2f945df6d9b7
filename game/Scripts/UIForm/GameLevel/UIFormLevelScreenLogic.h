#pragma once
// What the two level play screens (main line and story) share: their widgets, the tick and
// cross marks, the hint bubble with its typewriter and fades, the hint views, the error
// counter, the analytics tallies and "progre_completed", the bottom buttons' reports, the
// gift button with its in-level cool-down, the bars after a pass, and the cover layout.
// A screen adds the hosting of its own level type and the steps where the two differ.
//
// Timed work (marks, hint sequence, typewriter, fades) runs as routines of this form, so
// covering the screen stops it. Main thread only.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/AppFramework/Localization/LocalizationText.h"
#include "game/Scripts/Component/UI/SimpleFrameAnim.h"
#include "game/Scripts/Game/Level/ContainsNode.h"
#include "game/Scripts/Game/Level/LevelTips/LevelTipsBase.h"
#include "game/Scripts/Game/Level/LevelTips/LevelTipsType.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"
#include "game/tools/IListener.h"

namespace Tallmoor {

class UIFormLevelScreenLogic : public UIFormBaseLogic, public IListener {
    ENGINE_OBJECT(UIFormLevelScreenLogic, UIFormBaseLogic)
public:
    // The object's life block, not the listener's.
    using engine::Object::Life;

    // ---- Records --------------------------------------------------------------------------

    // Maps a hint kind to the view template that shows it; the first entry of a kind wins.
    struct TipsNode {
        LevelTipsType type = LevelTipsType::EMPTY;
        engine::Ref<LevelTipsBase> levelTips;

        static void Bind(engine::RecordBuilder<TipsNode>& b);
    };

    // The hint bubble. Its routines run on the open screen that owns it.
    struct TipsText {
        engine::Ref<engine::CanvasGroup> canvasGroup;
        engine::Ref<engine::Text> text;
        engine::Coroutine coroutine;
        // The screen whose routines type and fade the bubble; set by its init step.
        engine::Ref<UIFormLevelScreenLogic> owner;

        // Empty text hides the bubble; otherwise it types in, then fades in, holds, fades out.
        void SetText(const std::string& value);
        void Show();
        void Clear();
        // One physics step of the fade toward `target` (3 alpha units per second).
        void LerpAlpha(float target);

        static void Bind(engine::RecordBuilder<TipsText>& b);
    };

    static constexpr float TEXT_FADE_SPEED = 3.0f;
    static constexpr float TEXT_HOLD = 3.0f;
    static constexpr float TYPE_SPEED = 10.0f;  // UTF-16 units per second
    static constexpr float TYPE_MAX = 1.5f;
    static constexpr const char* SHOW_ICON = "uiform_gamelevel_anim_show_icon";
    static constexpr const char* BOTTOM_UP = "uiform_gamelevel_anim_bottom_up";
    static constexpr const char* BOTTOM_DOWN = "uiform_gamelevel_anim_bottom_down";
    static constexpr const char* DESC_HIDE = "uiform_gamelevel_anim_leveldesc_hide";
    static constexpr const char* DESC_ENTER = "uiform_gamelevel_anim_leveldesc_enter";
    static constexpr const char* PASS_SHOW = "uiform_gamelevel_anim_levelpass_show";
    static constexpr const char* PASS_QUIT = "uiform_gamelevel_anim_levelpass_quit";
    static constexpr const char* HIDE_30 = "common_canvasgroup_hide_30";
    static constexpr const char* HIDE_60 = "common_canvasgroup_hide_60";
    static constexpr const char* NO_LEVEL = "关卡数据不存在";
    static constexpr const char* NO_LIGHT = "Message.NoLight";
    static constexpr const char* GIFT_COOLDOWN_TEXT = "Message.GiftCooldown";

    // ---- Authored widgets -----------------------------------------------------------------
    engine::Ref<engine::Animation> img_yes;
    engine::Ref<engine::Animation> img_no;
    engine::Ref<engine::Text> txt_tipsValue;
    engine::Ref<engine::Text> txt_skipValue;
    engine::Ref<engine::Text> txt_gift_cooldown;
    engine::Ref<engine::CanvasGroup> group_level;
    engine::Ref<engine::Animation> levelContainer;
    engine::Ref<engine::Animation> lastLevelContainer;
    engine::Ref<LocalizationText> txt_levelTitle;
    engine::Ref<LocalizationText> txt_levelDesc;
    engine::Ref<LocalizationText> txt_levelPass;
    engine::Ref<engine::Button> btn_reward;
    engine::Ref<engine::Button> btn_tips;
    engine::Ref<engine::Button> btn_reset;
    engine::Ref<engine::Button> btn_ads;
    engine::Ref<engine::Button> btn_skip;
    engine::Ref<engine::Button> btn_share;
    engine::Ref<engine::Button> btn_next;
    engine::Ref<engine::Button> btn_rush;
    engine::Ref<engine::Animation> anim_buttonList;
    engine::Ref<engine::Animation> anim_passList;
    engine::Ref<engine::Animation> anim_passAllList;
    engine::Ref<engine::Animation> anim_levelDesc;
    engine::Ref<engine::Animation> anim_levelPass;
    engine::Ref<SimpleFrameAnim> pass;
    engine::Ref<engine::CanvasGroup> group_passAll;
    engine::Ref<engine::Button> btn_passAll;
    engine::Ref<engine::Animation> tipsAnim;
    std::vector<TipsNode> tipsList;
    TipsText tipsText;

    // ---- Run-time state -------------------------------------------------------------------
    int intervalTips = 0;
    float trackTime = 0;
    int trackBulbs = 0;
    bool trackTips = false;
    bool trackReward = false;
    std::vector<engine::Ref<LevelTipsBase>> gestureTips;
    // The outgoing instance while it slides out.
    engine::Ref<engine::GameObject> lastLevel;

    // ---- Shared operations ----------------------------------------------------------------
    void ShowYes(engine::Vector2 position);
    void ShowNo(engine::Vector2 position);
    void ShowTips(const std::vector<ContainsNode::TipsData>& tips);
    void HideTips();
    void SyncDescHeight(engine::RectTransform* rect);
    // The bars after a pass; the level stops taking input.
    void ShowPassBars();
    // "progre_completed" with the tallies (the flags text in the JSON writer's indented form).
    void SendCompleted(bool isSkip);
    // The JSON text of the tallies that "progre_completed" carries.
    std::string CompletedFlags(bool isSkip) const;
    // "all_button" with this screen's display name + suffix, and "button_click" when `buttonId`
    // is not empty.
    void ReportClick(const std::string& suffix, const std::string& buttonId) const;
    // Wires `button` to report, then run `action`. A missing button is skipped.
    void Wire(const engine::Ref<engine::Button>& button, const char* suffix, const char* buttonId,
              std::function<void()> action);

    // Gift: claimable when the stored gift time is before today's local midnight.
    static bool GiftClaimable();
    void RefreshGiftOnOpen();
    void FadeGift(float dt);
    void CountGiftDown(float realDt);
    void OnGiftClick();

    // Too few bulbs: the toast and the shop with the continuation `kind`.
    void NoLight(const std::string& kind);
    // The continuation of a rewarded reward in the shop or the bulbs-for-ad popup.
    virtual void VideoResult(const std::string& kind) = 0;

    static void Bind(engine::TypeBuilder<UIFormLevelScreenLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnCover() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The screen's hosted instance; nullptr when there is none.
    virtual engine::GameObject* HostedObject() const = 0;
    virtual bool HostedInTips() const = 0;
    virtual void SetHostedTips(bool value) = 0;
    // Wrong attempts: the hint button pulses from the third one on.
    void CountError();
    // The cover step's layout and widget reset (steps 3 to 7 of the main line's cover).
    void ResetLayoutOnCover();
    void ResetTallies();
    void DestroyLast();

private:
    friend struct TipsText;
    engine::Routine Mark(engine::Ref<engine::Animation> mark, engine::Vector3 point);
    engine::Routine Typewriter(std::string raw);
    engine::Routine Fade();
    engine::Coroutine typewriter_;
    bool listening_ = false;
};

}  // namespace Tallmoor
