/*
 * Gives a form its name from its asset file, uses that name to find the form's table row, and logs
 * a warning the first time each name is set up.
 */
#include "game/Scripts/UIForm/UIFormPlaceholderLogic.h"

#include <filesystem>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "framework/ui/UIForm.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

ENGINE_REGISTER(UIFormPlaceholderLogic, "Tallmoor.UIFormPlaceholderLogic")

namespace {

// The inner lambda runs once, so the hook that empties the set on an engine reset is added once;
// after a reset each name can warn again.
std::set<std::string>& Announced() {
    static std::set<std::string>& names = []() -> std::set<std::string>& {
        static std::set<std::string> set;
        engine::Engine::AddResetHook([] { set.clear(); });
        return set;
    }();
    return names;
}

// Calls Announced during static initialisation, so the hook does not wait for the first
// placeholder form.
[[maybe_unused]] const bool announcedMade = (Announced(), true);

}  // namespace

std::string UIFormPlaceholderLogic::UIFormName() const {
    const framework::UIForm* form = UIForm();
    // A path ending in UIForm_Shop.prefab gives UIForm_Shop; without a form the name is empty.
    return form ? std::filesystem::path(form->UIFormAssetName()).stem().string() : std::string();
}

void UIFormPlaceholderLogic::OnInit(const std::any& userData) {
    UIFormBaseLogic::OnInit(userData);
    const std::string name = UIFormName();
    if (Announced().insert(name).second) Logger::Warn(name + ": logic not built yet, opened without behaviour");
}

const UIFormInfo& UIFormPlaceholderLogic::FormInfo() const { return UIFormHelper::GetUIInfoFromName(UIFormName()); }

}  // namespace Tallmoor
