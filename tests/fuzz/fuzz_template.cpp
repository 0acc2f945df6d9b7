// A template file of any bytes: loaded as the asset database loads a prefab and, when it
// loads, built into a fresh world, stepped a frame and destroyed, with the game's component
// types registered (every layer is linked). A refused file says why and builds nothing.
#include "engine/assets/PrefabAsset.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine::ResetWorld();
    engine::AssetLoadResult result = engine::PrefabAsset::Load("Assets/Fuzz/input.prefab", fuzz::Text(data, size));
    if (!result.asset) {
        fuzz::Expect(!result.message.empty(), "a refused template gives no reason");
        fuzz::Expect(engine::World::ObjectCount() == 0, "a refused template left objects");
        return 0;
    }
    const auto* prefab = static_cast<const engine::PrefabAsset*>(result.asset.get());
    const engine::Ref<engine::GameObject> root(engine::Instantiate(prefab, nullptr));
    engine::Engine::Step(1.0f / 60);
    if (engine::GameObject* go = root.Get()) engine::World::Destroy(go);
    engine::Engine::Step(1.0f / 60);
    engine::Engine::ResetWorld();
    return 0;
}
