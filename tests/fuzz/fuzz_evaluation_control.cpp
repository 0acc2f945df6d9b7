// The remote rating schedule ("EvaluationControl") of any bytes: reading it never fails, and
// the rating decision over what it gave answers for any level and progress.
#include <limits>

#include "game/Scripts/UIForm/GameLevel/UIFormGameLevelLogic.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Tallmoor::EvaluationControlData control =
        Tallmoor::UIFormGameLevelLogic::ParseEvaluationControl(fuzz::Text(data, size));
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    for (const int index : {lo, -1, 0, 1, 5, 15, hi}) {
        for (const int progress : {lo, 0, 5, 20, hi}) {
            (void)Tallmoor::UIFormGameLevelLogic::EvaluationDue(index, progress, control);
        }
    }
    return 0;
}
