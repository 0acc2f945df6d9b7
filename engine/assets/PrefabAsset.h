#pragma once
// A template file (".prefab") as an asset: the checked document, built on demand.
#include <optional>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoader.h"
#include "engine/scene/Template.h"

namespace engine {

class GameObject;
class Transform;

class PrefabAsset : public Asset {
    ENGINE_OBJECT(PrefabAsset, Asset)
public:
    PrefabAsset() = default;
    explicit PrefabAsset(Template t) : template_(std::move(t)) {}

    // Empty only for a prefab made without a template.
    const std::optional<Template>& GetTemplate() const { return template_; }

    // The asset database's loader for ".prefab" files.
    static AssetLoadResult Load(const std::string& path, const std::string& bytes);

private:
    std::optional<Template> template_;
};

// Builds the prefab's tree under `parent` (or as a root of the active scene); its root is
// named after the template's root with "(Clone)", already when the first hook runs.
// nullptr, with an error, for no prefab or a failed build.
GameObject* Instantiate(const PrefabAsset* prefab, Transform* parent = nullptr);

}  // namespace engine
