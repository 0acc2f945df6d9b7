#pragma once
// The rating prompt ("UIForm_Review", group "Popup-Fill"): hosts the rating window under
// `trf_content`. Any submitted rating marks the player as rated for good; the window's
// close or submit closes the form.
#include <any>

#include "engine/ui/widgets/Button.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class EvaluateWindow;

class UIFormReviewLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormReviewLogic, UIFormBaseLogic)
public:
    static constexpr const char* RATE_BUTTON = "评分";

    // Authored.
    engine::Ref<engine::Button> btn_enter;
    engine::Ref<engine::Transform> trf_content;

    // The window of this opening; none once it hid.
    engine::Ref<EvaluateWindow> window;

    // The window's success step.
    void Rated(int stars);

    static void Bind(engine::TypeBuilder<UIFormReviewLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
};

}  // namespace Tallmoor
