#pragma once
// The share card ("UIForm_Share", group "Popup-Fill"): shows the level the player is on as
// a still picture and, from its share clip's event, captures the card into
// "data/share.png" under the persistent data folder and hands the file to the share sheet.
//
// Open argument: a picture (engine::Texture2D*), shown as is; or a level root (GameLevel*
// or another level root as engine::Component*), copied under `cntr_level` with every level
// component of the copy removed, inactive objects included, so no level logic runs in the
// card; any other argument leaves the card empty. A capture or write that fails is one
// warning and no share.
#include <any>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/graphics/Texture2D.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "game/Scripts/UIForm/UIFormBaseLogic.h"

namespace Tallmoor {

class UIFormShareLogic : public UIFormBaseLogic {
    ENGINE_OBJECT(UIFormShareLogic, UIFormBaseLogic)
public:
    static constexpr const char* SHARE_SUFFIX = "-点击分享";
    static constexpr const char* SHARE_CLIP = "ui_share_anim_share";
    static constexpr const char* FOLDER = "data";
    static constexpr const char* FILE_NAME = "share.png";

    // Authored.
    engine::Ref<engine::Button> btn_share;
    engine::Ref<engine::RawImage> img_level;
    engine::Ref<engine::Transform> cntr_level;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RawImage> test;

    // The last captured picture; freed before the next capture and with the form.
    std::unique_ptr<engine::Texture2D> texture;

    static std::filesystem::path SharePath();

    void ShareClick();
    // Called by the share clip's event.
    void CaptureAndShare();

    static void Bind(engine::TypeBuilder<UIFormShareLogic>& b);

protected:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

private:
    void ShowLevel(engine::Component* root);
    engine::Routine CaptureRoutine();
};

}  // namespace Tallmoor
