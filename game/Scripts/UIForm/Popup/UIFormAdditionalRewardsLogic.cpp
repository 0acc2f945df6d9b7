#include "game/Scripts/UIForm/Popup/UIFormAdditionalRewardsLogic.h"

#include <utility>

#include "engine/core/Engine.h"
#include "game/Scripts/AppFramework/UIForm/UIFormHelper.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"

namespace Tallmoor {

namespace {

struct State {
    int count = 0;
    std::function<void()> continuation;
};

State& S() {
    static State& s = []() -> State& {
        static State state;
        engine::Engine::AddResetHook([] { state = State{}; });
        return state;
    }();
    return s;
}

[[maybe_unused]] const bool stateMade = (S(), true);

}  // namespace

bool UIFormAdditionalRewardsLogic::ShowForm(std::function<void()> continuation) {
    State& s = S();
    ++s.count;
    const int interval = ProjectSetting::ADDITIONAL_REWARDS_INTERVAL->Value();
    if (interval <= 0 || s.count < interval) return false;
    if (UIFormHelper::GetUIForm("UIForm_Notification")) return false;
    s.count = 0;
    s.continuation = std::move(continuation);
    UIFormHelper::OpenUIForm(FORM, s.continuation);
    return true;
}

void UIFormAdditionalRewardsLogic::Continue() {
    std::function<void()> action = std::exchange(S().continuation, {});
    if (action) action();
}

int UIFormAdditionalRewardsLogic::Count() { return S().count; }

}  // namespace Tallmoor
