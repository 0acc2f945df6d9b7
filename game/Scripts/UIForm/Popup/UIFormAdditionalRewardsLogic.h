#pragma once
// The extra-reward popup's entry point: every ADDITIONAL_REWARDS_INTERVAL-th call (while no
// mode prompt is open) opens "UIForm_AdditionalRewards" and keeps the continuation, which
// the popup runs once after its reward or on its close button. Until the popup's own logic
// exists it opens as its placeholder and Continue stands for the popup's two ways out.
#include <functional>

namespace Tallmoor {

class UIFormAdditionalRewardsLogic {
public:
    static constexpr const char* FORM = "UIForm_AdditionalRewards";

    // True when the popup opened (the continuation then waits for it).
    static bool ShowForm(std::function<void()> continuation);
    // Runs the kept continuation once; nothing when there is none.
    static void Continue();
    static int Count();
};

}  // namespace Tallmoor
