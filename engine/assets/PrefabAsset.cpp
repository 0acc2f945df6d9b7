#include "engine/assets/PrefabAsset.h"

#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateReader.h"

namespace engine {

ENGINE_REGISTER(PrefabAsset, "engine.PrefabAsset")

AssetLoadResult PrefabAsset::Load(const std::string& path, const std::string& bytes) {
    // The template names its own fault (file and JSON path) in the log; the same words
    // make the load's failure message.
    // Shared with the subscriber: another thread's log call may still hold a copy of it.
    struct Capture {
        std::string prefix;
        std::mutex mutex;
        std::string reason;
    };
    auto capture = std::make_shared<Capture>();
    capture->prefix = "Template '" + path + "'";
    const auto token = Log::Subscribe([capture](const LogEntry& e) {
        if (e.type != LogType::Error || e.message.rfind(capture->prefix, 0) != 0) return;
        std::lock_guard lock(capture->mutex);
        if (capture->reason.empty()) capture->reason = e.message;
    });
    std::optional<Template> parsed = Template::Parse(bytes, path);
    Log::Unsubscribe(token);
    if (!parsed) {
        std::lock_guard lock(capture->mutex);
        return AssetLoadResult::Failed(AssetStatus::AssetError,
                                       capture->reason.empty() ? "the template is malformed" : capture->reason);
    }
    return AssetLoadResult::Loaded(std::make_unique<PrefabAsset>(std::move(*parsed)));
}

GameObject* Instantiate(const PrefabAsset* prefab, Transform* parent) {
    if (!prefab || !prefab->IsAlive() || !prefab->GetTemplate()) {
        Log::Error("Instantiate: the prefab is none");
        return nullptr;
    }
    const Template& t = *prefab->GetTemplate();
    TemplateReader reader(t.Document(), "Template '" + t.SourceName() + "'");
    GameObject* root = reader.Build(parent);
    if (!root) return nullptr;
    // Named while the tree is still inactive, so that its wake hooks see the clone's name.
    root->SetName(root->name() + "(Clone)");
    const Ref<GameObject> ref(root);
    reader.Activate();
    return ref.Get();
}

}  // namespace engine
