/*
 * Numbers the stars by list position and redraws the whole row on each change; Init must come
 * first, as it gives each star its index and its way back here.
 */
#include "game/Scripts/Common/Evaluate/SelectedBar_Evaluate.h"

#include <utility>

#include "engine/core/TypeBuilder.h"

namespace Tallmoor {

ENGINE_REGISTER(SelectedBar_Evaluate, "Tallmoor.SelectedBar_Evaluate")

void SelectedBar_Evaluate::Bind(engine::TypeBuilder<SelectedBar_Evaluate>& b) {
    b.Field("itemList", &SelectedBar_Evaluate::itemList);
}

void SelectedBar_Evaluate::Init(std::function<void()> onChange) {
    onChange_ = std::move(onChange);
    for (std::size_t i = 0; i < itemList.size(); ++i) {
        if (itemList[i]) itemList[i]->Init(static_cast<int>(i), this);
    }
}

void SelectedBar_Evaluate::ChangeState(int index, bool animation) {
    Selected = index + 1;
    for (const auto& item : itemList) {
        if (item) item->ChangeState(item->Index <= index);
    }
    // Runs last, so the callback already sees the new count and stars.
    if (!animation && onChange_) onChange_();
}

}  // namespace Tallmoor
