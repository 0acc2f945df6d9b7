/*
 * Opening fills the card from the argument, and sharing then runs in stages. The click only plays
 * a clip, the clip's event starts a routine, and the routine captures the card, writes it as a
 * PNG, waits and passes the path to the native side. Each stage of the routine runs only if the
 * one before succeeded. The picture and the level copy share one card, so each open first clears
 * the old copy, and showing a level switches the picture off.
 */
#include "game/Scripts/UIForm/Popup/UIFormShareLogic.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"
#include "framework/ui/UI.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/Scripts/Game/Level/InstantiateStill.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/Scripts/Util/CaptureUtil.h"
#include "game/Scripts/Util/NativeAPI.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormShareLogic, "Tallmoor.UIFormShareLogic")

void UIFormShareLogic::Bind(engine::TypeBuilder<UIFormShareLogic>& b) {
    b.Field("btn_share", &UIFormShareLogic::btn_share)
        .Field("img_level", &UIFormShareLogic::img_level)
        .Field("cntr_level", &UIFormShareLogic::cntr_level)
        .Field("rectTransform", &UIFormShareLogic::rectTransform)
        .Field("test", &UIFormShareLogic::test);
    // Bound by name so that the clip's event can reach it; the string has to match the one
    // authored in the clip.
    b.Method("CaptureAndShare", &UIFormShareLogic::CaptureAndShare);
}

std::filesystem::path UIFormShareLogic::SharePath() {
    return engine::Application::persistentDataPath() / FOLDER / FILE_NAME;
}

void UIFormShareLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    if (!btn_share) return;
    engine::Ref<UIFormShareLogic> self(this);
    btn_share->onClick.AddListener([self] {
        if (self) self->ShareClick();
    });
}

void UIFormShareLogic::OnOpen(const std::any& userData) {
    UIFormBaseLogic::OnOpen(userData);
    if (cntr_level) {
        // Counting down keeps the remaining indices valid even if a destroyed child leaves its
        // parent at once: three children are visited as 2, 1, 0.
        for (int i = cntr_level->childCount() - 1; i >= 0; --i)
            engine::World::Destroy(cntr_level->GetChild(i)->gameObject());
    }
    if (engine::Texture2D* const* picture = std::any_cast<engine::Texture2D*>(&userData)) {
        if (img_level) {
            img_level->SetEnabled(true);
            img_level->SetTexture(*picture);
        }
        return;
    }
    // any_cast matches the exact stored type and never converts to a base. A GameLevel* therefore
    // needs its own test, and a pointer to another level class must be stored as
    // engine::Component* to be shown.
    if (GameLevel* const* level = std::any_cast<GameLevel*>(&userData)) return ShowLevel(*level);
    if (engine::Component* const* root = std::any_cast<engine::Component*>(&userData)) return ShowLevel(*root);
    // Anything else (the play screen with no level hands over nothing) leaves the card empty.
}

void UIFormShareLogic::ShowLevel(engine::Component* root) {
    if (img_level) img_level->SetEnabled(false);
    if (!root || !root->IsAlive()) {
        Logger::Warn("[UIFormShareLogic] the level to show is gone");
        return;
    }
    engine::GameObject* copy = InstantiateStill(root->gameObject(), cntr_level.Get());
    if (!copy) return;
    // Puts the copy at the origin of its container, whatever local position the source level had
    // under its own parent.
    copy->transform()->SetLocalPosition({0, 0, 0});
    for (engine::Component* component : copy->GetComponents<engine::Component>()) {
        // Compares exact runtime types, so a component of a class derived from the root's class is
        // not matched.
        if (&component->GetType() == &root->GetType()) engine::World::Destroy(component);
    }
}

void UIFormShareLogic::ShareClick() {
    Track::Inst()->Event("all_button", {"position_click", DisplayName() + SHARE_SUFFIX});
    // Without an Animation component the click is still reported, but no clip plays and so no
    // capture follows.
    if (auto* animation = GetComponent<engine::Animation>()) animation->Play(SHARE_CLIP);
}

void UIFormShareLogic::CaptureAndShare() { StartCoroutine(CaptureRoutine()); }

engine::Routine UIFormShareLogic::CaptureRoutine() {
    co_await engine::WaitForEndOfFrame();
    // Frees the previous picture before the new one is made, so two captures are never held at
    // once.
    texture.reset();
    engine::RectTransform* uiRoot = nullptr;
    if (engine::Transform* instances = framework::UI::InstanceRoot()) {
        uiRoot = dynamic_cast<engine::RectTransform*>(instances);
        // Used when the instance root is not itself a RectTransform; uiRoot can still be null when
        // passed on.
        if (!uiRoot) uiRoot = instances->gameObject()->GetComponentInChildren<engine::RectTransform>();
    }
    texture = CaptureUtil::CaptureUGUI(rectTransform.Get(), uiRoot);
    // The capture has said why already; nothing is shared.
    if (!texture) co_return;
    const std::filesystem::path path = SharePath();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::vector<std::uint8_t> png = texture->EncodeToPNG();
    bool written = !error && !png.empty();
    if (written) {
        // The stream lives only in this block, so the file is closed before the wait and the share
        // below.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        written = static_cast<bool>(out);
    }
    if (!written) {
        Logger::Warn("[UIFormShareLogic] the card could not be written; nothing shared", path.string());
        co_return;
    }
    // If the form closes during this half second the routine is dropped with it: the file stays on
    // disk but is not shared.
    co_await engine::WaitForSeconds(0.5f);
    NativeAPI::Inst()->ShareImage(path.string());
}

}  // namespace Tallmoor
