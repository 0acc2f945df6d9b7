/*
 * Copies a live object tree by writing it to a JSON document and building a new tree from that.
 * Both entry points use CopyTree: one takes the new root, the other the object that matches the
 * wanted component. Build and Activate are separate steps, so name and placement are set before
 * the copy's hooks run.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/scene/TemplateReader.h"
#include "engine/scene/TemplateWriter.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

struct Copy {
    GameObject* root = nullptr;
    Object* match = nullptr;
};

Copy CopyTree(GameObject* original, Transform* parent, const Object* wanted) {
    if (!original || !original->IsAlive()) {
        Log::Error("Instantiate: the object to copy is none or destroyed");
        return {};
    }
    // Outside references travel by index into this table, so they keep their target.
    std::vector<Ref<Object>> outside;
    TemplateWriter writer(*original, [&outside](const Object& target) {
        outside.emplace_back(const_cast<Object*>(&target));
        // The index is taken after the append, so the first reference gets 0 and the third gets 2.
        return Json::object({{"external", outside.size() - 1}});
    });
    const Json document = writer.Write();

    TemplateReader reader(document, "Instantiate '" + original->name() + "'");
    reader.SetExternals(&outside);
    GameObject* root = reader.Build(parent);
    if (!root) return {};
    root->SetName(original->name() + "(Clone)");
    const Transform* from = original->transform();
    if (!parent && from->parent()) {
        Transform* to = root->transform();
        to->SetPosition(from->position());
        to->SetRotation(from->rotation());
        // Without a parent, local scale is world scale, so the original's combined scale is what
        // keeps the copy's size.
        to->SetLocalScale(from->lossyScale());
    }
    const Ref<GameObject> rootRef(root);
    // Both results are looked up before Activate and held as Refs, so an object destroyed by a
    // hook comes back as null.
    const Ref<Object> matchRef(wanted ? reader.ById(writer.IdOf(wanted)) : nullptr);
    reader.Activate();
    // Hooks of the copy may already have destroyed parts of it.
    return {rootRef.Get(), matchRef.Get()};
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) { return CopyTree(original, parent, nullptr).root; }

namespace detail {
Component* InstantiateComponent(Component* original, Transform* parent) {
    if (!original || !original->IsAlive() || !original->gameObject()) {
        Log::Error("Instantiate: the component to copy is none or destroyed");
        return nullptr;
    }
    return static_cast<Component*>(CopyTree(original->gameObject(), parent, original).match);
}
}  // namespace detail

}  // namespace engine
