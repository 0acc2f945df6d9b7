#pragma once
// The bulbs-for-video popup ("UIForm_Ads"): one video button worth LIGHT_VALUE_ADS bulbs,
// its ready look refreshed once a second of real time, closing itself after a reward and
// then running the continuation given at open. IsReady is the readiness test every reward
// button shares: a video, or an interstitial that may take its place.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"
#include "game/tools/ToggleStateBehaviour.h"

namespace Tallmoor {

class UIFormAdsLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormAdsLogic, UIFormBaseLogic)
public:
    using Action = std::function<void()>;

    static constexpr const char* POSITION = "激励 奖励提示数值弹窗";
    static constexpr const char* NOT_READY_KEY = "UIForm.Ads.Popup";
    static constexpr const char* PLAY_SUFFIX = "-点击播放";

    // Authored.
    engine::Ref<engine::Text> txt_value;
    engine::Ref<engine::Button> btn_ads;
    engine::Ref<ToggleStateBehaviour> state_ads;
    engine::Ref<engine::GameObject> anim_tips;

    // Real seconds since the last refresh; carried over from the previous opening.
    float elapseTime = 0;
    Action adsAction;

    // A rewarded video with nothing ignored, else an interstitial in its place.
    static bool IsReady();
    // The ignores of a bulbs request, under which an interstitial may stand in.
    static const std::vector<std::string>& RewardIgnores();
    // Adds the video's bulbs; the toast when nothing can play; the request in either case.
    static void RequestBulbs(const std::function<void(bool)>& result);

    void OnAdsClick();

    static void Bind(engine::TypeBuilder<UIFormAdsLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void RefreshState();
};

}  // namespace Tallmoor
