/*
 * Passes a tap on to the owning bar, which then sets each of its stars through ChangeState.
 */
#include "game/Scripts/Common/Evaluate/SelectedBtn_Evaluate.h"

#include "engine/core/TypeBuilder.h"
#include "game/Scripts/Common/Evaluate/SelectedBar_Evaluate.h"

namespace Tallmoor {

ENGINE_REGISTER(SelectedBtn_Evaluate, "Tallmoor.SelectedBtn_Evaluate")

void SelectedBtn_Evaluate::Bind(engine::TypeBuilder<SelectedBtn_Evaluate>& b) {
    b.Field("m_SelfBtn", &SelectedBtn_Evaluate::m_SelfBtn).Field("m_SelectedImg", &SelectedBtn_Evaluate::m_SelectedImg);
}

void SelectedBtn_Evaluate::Init(int index, SelectedBar_Evaluate* owner) {
    Index = index;
    bar = owner;
    ChangeState(false);
    // A repeated Init renumbers and unlights the star but adds no second listener, which would run
    // the bar's change callback twice per tap.
    if (wired_ || !m_SelfBtn) return;
    wired_ = true;
    engine::Ref<SelectedBtn_Evaluate> self(this);
    // Index and bar are read at tap time, so a later Init takes effect without rewiring.
    m_SelfBtn->onClick.AddListener([self] {
        if (self && self->bar) self->bar->ChangeState(self->Index, false);
    });
}

void SelectedBtn_Evaluate::ChangeState(bool lit) {
    if (m_SelectedImg) m_SelectedImg->gameObject()->SetActive(lit);
}

}  // namespace Tallmoor
