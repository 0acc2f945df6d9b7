/*
 * Number walks the tree first and gives ids to its objects and components; WriteObject then walks
 * it again and produces the JSON. The order matters: the field writers call WriteRef, and a target
 * without an id yet would be taken for one outside the tree.
 */
#include "engine/scene/TemplateWriter.h"

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>

namespace engine {

TemplateWriter::TemplateWriter(const GameObject& root, OutsideRef outside)
    : root_(root), outside_(std::move(outside)) {}

// The next id is the map's size plus one. A root with a transform and one more component takes 1,
// 2 and 3, and its first child starts at 4.
void TemplateWriter::Number(const GameObject& go) {
    const auto next = [this] { return static_cast<std::int64_t>(ids_.size()) + 1; };
    ids_.emplace(&go, next());
    // The transform is the first component.
    for (const auto& c : go.components()) ids_.emplace(c.get(), next());
    const Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) Number(*t->GetChild(i)->gameObject());
}

Json TemplateWriter::Write() {
    // Restarts the ids at 1; IdOf answers for the latest Write.
    ids_.clear();
    Number(root_);
    return Json::object({{"root", WriteObject(root_)}});
}

std::int64_t TemplateWriter::IdOf(const Object* object) const {
    auto it = ids_.find(object);
    return it == ids_.end() ? 0 : it->second;
}

// A destroyed target becomes null even if it has an id. Without an outside_ callback, so does a
// reference leaving the tree.
Json TemplateWriter::WriteRef(const Object* target) {
    if (!target || !target->IsAlive()) return nullptr;
    if (const auto id = IdOf(target)) return Json::object({{"ref", id}});
    return outside_ ? outside_(*target) : Json(nullptr);
}

Json TemplateWriter::WriteFields(const Object& object) {
    // A behaviour's enabled flag is written beside its type, not among its fields.
    static const FieldInfo* const enabledField = TypeOf<Behaviour>().FindField("enabled");
    Json out = Json::object();
    for (const FieldInfo* f : object.GetType().AllFields()) {
        if (f == enabledField) continue;
        Json value;
        f->write(object, value, *this);
        out[f->name] = std::move(value);
    }
    return out;
}

Json TemplateWriter::WriteObject(const GameObject& go) {
    Json j = Json::object();
    j["id"] = IdOf(&go);
    j["name"] = go.name();
    j["active"] = go.activeSelf();
    j["tag"] = go.tag;
    j["layer"] = go.layer;
    const Transform* t = go.transform();
    j["transform"] = Json::object({{"id", IdOf(t)}, {"type", t->GetType().Name()}, {"fields", WriteFields(*t)}});
    Json components = Json::array();
    for (const auto& c : go.components()) {
        // The transform has its own key above, and TemplateReader refuses transform types in this
        // list.
        if (c.get() == t) continue;
        Json cj = Json::object();
        cj["id"] = IdOf(c.get());
        cj["type"] = c->GetType().Name();
        if (const auto* b = dynamic_cast<const Behaviour*>(c.get())) cj["enabled"] = b->enabled();
        cj["fields"] = WriteFields(*c);
        components.push_back(std::move(cj));
    }
    // Empty lists are left out; the reader takes a missing key as none.
    if (!components.empty()) j["components"] = std::move(components);
    Json children = Json::array();
    for (int i = 0; i < t->childCount(); ++i) children.push_back(WriteObject(*t->GetChild(i)->gameObject()));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

}  // namespace engine
