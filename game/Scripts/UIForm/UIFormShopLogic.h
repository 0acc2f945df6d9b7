#pragma once
// The bulbs shop ("UIForm_Shop"): a video offer worth LIGHT_VALUE_ADS bulbs that leaves the
// shop open after a reward and runs the continuation given at open, plus the privacy-policy
// and terms links.
#include <any>
#include <functional>

#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormShopLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormShopLogic, UIFormBaseLogic)
public:
    using Action = std::function<void()>;

    static constexpr const char* ADS_SUFFIX = "-点击灯泡广告";
    static constexpr const char* PRIVACY_SUFFIX = "-点击隐私政策";
    static constexpr const char* TERMS_SUFFIX = "-点击服务条款";

    // Authored.
    engine::Ref<engine::Button> btn_light_ads;
    engine::Ref<engine::Text> txt_light_ads;
    engine::Ref<engine::Button> btn_privacy;
    engine::Ref<engine::Button> btn_terms;

    Action adsAction;

    void OnLightAdsClick();
    void OnPrivacyClick();
    void OnTermsClick();

    static void Bind(engine::TypeBuilder<UIFormShopLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
};

}  // namespace Tallmoor
