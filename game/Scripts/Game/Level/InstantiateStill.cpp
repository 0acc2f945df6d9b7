#include "game/Scripts/Game/Level/InstantiateStill.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicBase.h"

namespace Tallmoor {

engine::GameObject* InstantiateStill(engine::GameObject* original, engine::Transform* parent) {
    if (!original || !original->IsAlive()) return engine::Instantiate(original, parent);
    // The copy is built under an inactive holder of the same transform kind, so nothing
    // in it wakes, and then moved with its local values kept.
    engine::GameObject* holder = engine::GameObject::CreateWith(original->transform()->GetType(), "InstantiateStill");
    holder->SetActive(false);
    engine::GameObject* copy = engine::Instantiate(original, holder->transform());
    if (!copy) {
        engine::DestroyImmediate(holder);
        return nullptr;
    }
    copy->SetActive(false);
    engine::Transform* to = copy->transform();
    to->SetParent(parent, false);
    if (!parent) {
        const engine::Transform* from = original->transform();
        to->SetPosition(from->position());
        to->SetRotation(from->rotation());
        to->SetLocalScale(from->lossyScale());
    }
    engine::DestroyImmediate(holder);
    for (LevelLogicBase* logic : copy->GetComponentsInChildren<LevelLogicBase>(true)) engine::DestroyImmediate(logic);
    copy->SetActive(true);
    return copy;
}

}  // namespace Tallmoor
