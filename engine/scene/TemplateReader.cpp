/*
 * Check and Build share one walk through Run, and building_ decides whether it creates objects or
 * carries null pointers. ReadObject and ReadComponent descend the tree, record ids in ids_ and
 * queue each "fields" block in pending_. ReadDocument then works through that queue, and the field
 * readers come back to ReadRef and ReadAsset to resolve what they point at. Failure is a flag that
 * stays set: the walk tests failed_ after its nested calls and unwinds, and Run logs the error and
 * destroys a half-built tree. After a successful Build the caller still has to call Activate.
 */
#include "engine/scene/TemplateReader.h"

#include <algorithm>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

// Holds one path segment for the length of a block, so an early return also restores the path. In
// "return Fail(...)" the message is composed before the destructor runs, so it still contains the
// segment.
class TemplateReader::Scope {
public:
    Scope(TemplateReader& reader, std::string segment) : reader_(reader) { reader_.Enter(std::move(segment)); }
    ~Scope() { reader_.Leave(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    TemplateReader& reader_;
};

namespace {
std::string Index(size_t i) { return "[" + std::to_string(i) + "]"; }
}  // namespace

TemplateReader::TemplateReader(const Json& document, std::string prefix)
    : document_(document), prefix_(std::move(prefix)) {}

// The segment is kept twice: in the base reader's path, which Where prints, and in segments_,
// which AddFields copies for the later field pass. PushPath comes first because the string is
// moved away afterwards.
void TemplateReader::Enter(std::string segment) {
    PushPath(segment);
    segments_.push_back(std::move(segment));
}

void TemplateReader::Leave() {
    PopPath();
    segments_.pop_back();
}

std::string TemplateReader::Where() const { return prefix_ + ": " + Path(); }

// The location is composed at once, because the scopes take the path apart while the walk unwinds.
// Later failures are dropped, as they may only follow from the first.
void TemplateReader::Fail(const std::string& message) {
    if (failed_) return;
    failed_ = true;
    error_ = Where() + ": " + message;
}

void TemplateReader::Warn(const std::string& message) {
    // Names are warned about once, when the template is checked, not at every build.
    if (!building_) Log::Warning(Where() + ": " + message);
}

// Field values are decoded here too, into the scratch objects from AddFields, so a value of the
// wrong kind is found before a build.
bool TemplateReader::Check() {
    building_ = false;
    return Run(nullptr);
}

GameObject* TemplateReader::Build(Transform* parent) {
    building_ = true;
    return Run(parent) ? root_.Get() : nullptr;
}

// Does nothing after a failed Build, since Run has reset root_ by then.
void TemplateReader::Activate() {
    if (GameObject* root = root_.Get()) root->SetActive(rootActive_);
}

// Null for an unknown id, and after Check for known ids as well, because their nodes carry no
// object. The ids stay available until the next Run.
Object* TemplateReader::ById(std::int64_t id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second.object;
}

// Clears what an earlier run left, so one reader can Check and then Build. The queue is emptied
// again after the walk, which frees the scratch objects.
bool TemplateReader::Run(Transform* parent) {
    failed_ = false;
    error_.clear();
    ids_.clear();
    pending_.clear();
    root_.Reset();
    ReadDocument(parent);
    pending_.clear();
    if (!failed_) return true;
    Log::Error(error_);
    // Nothing has been woken yet, so this runs no hook.
    if (GameObject* root = root_.Get()) World::DestroyImmediate(root);
    root_.Reset();
    ids_.clear();
    return false;
}

void TemplateReader::ReadDocument(Transform* parent) {
    if (!document_.is_object()) return Fail("expected an object with a \"root\" object");
    WarnUnknownKeys(document_, {"root"});
    auto it = document_.find("root");
    if (it == document_.end()) return Fail("missing the \"root\" object");
    {
        // This scope must close before the field pass: the queued paths already begin with "root",
        // and ReadFields replays them from an empty path.
        Scope s(*this, "root");
        ReadObject(*it, parent, 1);
    }
    // Every id is known now; fields may refer to any of them.
    for (auto& p : pending_) {
        if (failed_) return;
        ReadFields(p);
    }
}

// A missing key counts as success and leaves the caller's default in `out`. A key that is present
// must have the right kind, so null is refused, and so is 2.0 for an integer, which the JSON
// library holds as a float.
template <class V>
bool TemplateReader::ReadKey(const Json& j, const char* key, V& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    Scope s(*this, key);
    if constexpr (std::is_same_v<V, std::string>) {
        if (it->is_string())
            out = it->template get<std::string>();
        else
            Fail("expected a string");
    } else if constexpr (std::is_same_v<V, bool>) {
        if (it->is_boolean())
            out = it->template get<bool>();
        else
            Fail("expected a bool");
    } else {
        if (it->is_number_integer())
            out = it->template get<V>();
        else
            Fail("expected an integer");
    }
    return !failed_;
}

void TemplateReader::WarnUnknownKeys(const Json& j, std::initializer_list<const char*> known) {
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) continue;
        Scope s(*this, key);
        Warn("unknown key '" + key + "', ignored");
    }
}

// Game objects, transforms and components share one id space, so a transform and a component
// cannot both be 2. The type is stored beside the object because ReadRef has to test it while
// checking, when the object is null. An entry without an id is valid, but no "ref" can reach it.
void TemplateReader::AddId(const Json& owner, const TypeInfo& type, Object* object) {
    auto it = owner.find("id");
    if (it == owner.end()) return;
    Scope s(*this, "id");
    if (!it->is_number_integer()) return Fail("expected an integer");
    const auto id = it->get<std::int64_t>();
    // emplace does not overwrite, so a false result means that the id was already taken.
    if (!ids_.emplace(id, Node{&type, object}).second) Fail("duplicate id " + std::to_string(id));
}

// Queues the block instead of reading it, since its references may name ids further on. A missing
// or null block leaves the type's defaults. The entry points into the document, which therefore
// has to outlive the run.
void TemplateReader::AddFields(const Json& owner, Object* target, const TypeInfo& type) {
    auto it = owner.find("fields");
    if (it == owner.end() || it->is_null()) return;
    Scope s(*this, "fields");
    if (!it->is_object()) return Fail("expected an object");
    Pending p;
    p.target = target;
    if (!target) p.scratch = type.Create();
    p.fields = &*it;
    p.path = segments_;
    pending_.push_back(std::move(p));
}

void TemplateReader::ReadFields(Pending& p) {
    Object* target = p.target ? p.target : p.scratch.get();
    if (!target) return;
    // Replays the path saved with the block, so messages name the same place as during the
    // structure walk. segments_ is left alone, as nothing is queued from here.
    for (const auto& s : p.path) PushPath(s);
    const TypeInfo& type = target->GetType();
    for (const auto& [key, value] : p.fields->items()) {
        PushPath(key);
        if (const FieldInfo* f = type.FindField(key)) {
            // The field gets this reader as well, to resolve references and to report a bad value
            // through Fail; the flag is tested below, after the key is popped.
            f->read(*target, value, *this);
            // A field write passes the transform's setters.
            Transform::PlacementChanged();
        } else {
            Warn("unknown field '" + key + "', ignored");
        }
        PopPath();
        // Leaves the loop but not the method: the replayed path must still come off, or the next
        // Run would start with a stale one.
        if (failed_) break;
    }
    for (size_t i = 0; i < p.path.size(); ++i) PopPath();
}

// Handles one object in a fixed order: plain keys, transform type, creation, ids, components,
// children. The transform type has to be known before CreateWith, and the object must exist before
// its children can be attached to it.
void TemplateReader::ReadObject(const Json& j, Transform* parent, int depth) {
    if (!j.is_object()) return Fail("expected an object");
    // The root has depth 1, so with a limit of 256 an object at depth 256 is read and its child at
    // 257 is refused.
    if (depth > MAX_DEPTH) return Fail("objects nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    const bool isRoot = depth == 1;
    WarnUnknownKeys(j, {"id", "name", "active", "tag", "layer", "transform", "components", "children"});
    std::string name = "GameObject";
    std::string tag = "Untagged";
    bool active = true;
    int layer = 0;
    if (!ReadKey(j, "name", name) || !ReadKey(j, "active", active) || !ReadKey(j, "tag", tag) ||
        !ReadKey(j, "layer", layer)) {
        return;
    }

    // Without a "transform" entry, or without a "type" in it, the object gets a plain Transform.
    const TypeInfo* transformType = &TypeOf<Transform>();
    const Json* transformJson = nullptr;
    if (auto it = j.find("transform"); it != j.end()) {
        Scope s(*this, "transform");
        if (!it->is_object()) return Fail("expected an object");
        WarnUnknownKeys(*it, {"id", "type", "fields"});
        std::string typeName = transformType->Name();
        if (!ReadKey(*it, "type", typeName)) return;
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) {
            Scope t(*this, "type");
            return Fail("unknown transform type '" + typeName + "'");
        }
        if (!type->IsA(TypeOf<Transform>()) || !type->CanCreate()) {
            Scope t(*this, "type");
            return Fail("'" + typeName + "' is not a transform type");
        }
        transformType = type;
        transformJson = &*it;
    }

    GameObject* go = nullptr;
    if (building_) {
        go = GameObject::CreateWith(*transformType, name, parent);
        if (!go) return Fail("the object could not be created");
        go->tag = tag;
        go->layer = layer;
        if (isRoot) {
            // An inactive root keeps every hook of the tree waiting until Activate.
            root_ = go;
            rootActive_ = active;
            go->SetActive(false);
        } else {
            // The flag can be set right away: below an inactive root the object is not active in
            // the hierarchy, whatever its own flag says.
            go->SetActive(active);
        }
    }
    // Runs in both modes; while checking, go is null and just the type is recorded.
    AddId(j, TypeOf<GameObject>(), go);
    if (failed_) return;
    if (transformJson) {
        Scope s(*this, "transform");
        Transform* t = go ? go->transform() : nullptr;
        AddId(*transformJson, *transformType, t);
        if (failed_) return;
        AddFields(*transformJson, t, *transformType);
        if (failed_) return;
    }

    if (auto it = j.find("components"); it != j.end()) {
        Scope s(*this, "components");
        if (!it->is_array()) return Fail("expected an array");
        for (size_t i = 0; i < it->size(); ++i) {
            Scope e(*this, Index(i));
            ReadComponent((*it)[i], go);
            if (failed_) return;
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        Scope s(*this, "children");
        if (!it->is_array()) return Fail("expected an array");
        for (size_t i = 0; i < it->size(); ++i) {
            Scope e(*this, Index(i));
            ReadObject((*it)[i], go ? go->transform() : nullptr, depth + 1);
            if (failed_) return;
        }
    }
}

// When building, go is not null, because ReadObject returns early if creation fails.
void TemplateReader::ReadComponent(const Json& j, GameObject* go) {
    if (!j.is_object()) return Fail("expected an object");
    WarnUnknownKeys(j, {"id", "type", "enabled", "fields"});
    const TypeInfo* type = nullptr;
    {
        auto it = j.find("type");
        if (it == j.end()) return Fail("missing the component \"type\"");
        Scope s(*this, "type");
        if (!it->is_string()) return Fail("expected a string");
        const std::string typeName = it->get<std::string>();
        type = TypeRegistry::Find(typeName);
        if (!type) return Fail("unknown component type '" + typeName + "'");
        // Transform types are refused here because an object gets its transform when it is
        // created, from the "transform" entry.
        if (!type->IsA(TypeOf<Component>()) || type->IsA(TypeOf<Transform>()) || !type->CanCreate()) {
            return Fail("'" + typeName + "' is not a component type that can be added");
        }
    }
    bool enabled = true;
    if (!ReadKey(j, "enabled", enabled)) return;
    Component* c = nullptr;
    if (building_) {
        c = go->AddComponent(*type);
        if (!c) return Fail("the component could not be added");
        // Set while the root is inactive, so it is in place before the tree wakes. On a component
        // that is not a Behaviour the key must still be a bool but has no effect.
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(enabled);
    }
    AddId(j, *type, c);
    if (failed_) return;
    AddFields(j, c, *type);
}

// A null result does not by itself mean an error: a null reference gives it, and so does a valid
// id while checking. Failure shows in failed_.
Object* TemplateReader::ReadRef(const Json& value, const TypeInfo& expected) {
    if (value.is_null()) return nullptr;
    if (value.is_object()) {
        if (auto it = value.find("ref"); it != value.end()) {
            if (!it->is_number_integer()) {
                Fail("expected an integer id in the reference");
                return nullptr;
            }
            const auto id = it->get<std::int64_t>();
            auto node = ids_.find(id);
            if (node == ids_.end()) {
                Fail("no object or component has id " + std::to_string(id));
                return nullptr;
            }
            // The id must name the exact part wanted. If 1 is a game object and 2 its transform, a
            // Transform field needs {"ref": 2}; 1 is refused.
            if (!node->second.type->IsA(expected)) {
                Fail("id " + std::to_string(id) + " is of type " + node->second.type->Name() + ", not " +
                     expected.Name());
                return nullptr;
            }
            return node->second.object;
        }
        // A target that is gone or of the wrong type reads as null without an error. An index
        // outside the table falls through to the Fail below: with three entries, 0 to 2 resolve,
        // while 3 and -1 are refused.
        if (auto it = value.find("external"); externals_ && it != value.end() && it->is_number_integer()) {
            const auto index = it->get<std::int64_t>();
            if (index >= 0 && static_cast<size_t>(index) < externals_->size()) {
                Object* target = (*externals_)[static_cast<size_t>(index)].Get();
                return target && target->GetType().IsA(expected) ? target : nullptr;
            }
        }
    }
    Fail("expected a reference ({\"ref\": id}, {\"asset\": path} or null)");
    return nullptr;
}

Object* TemplateReader::ReadAsset(const std::string& path, const TypeInfo& expected) {
    // Assets are looked up when the tree is built; a missing one is outside input, not a
    // malformed template.
    if (!building_) return nullptr;
    const auto& locator = Template::GetAssetLocator();
    if (!locator.find) {
        // Goes to the log directly, because Warn is silent while building.
        Log::Warning(Where() + ": no asset locator is set; asset '" + path + "' reads as none");
        return nullptr;
    }
    Object* asset = locator.find(path, expected);
    if (!asset) {
        Log::Warning(Where() + ": asset '" + path + "' was not found; it reads as none");
        return nullptr;
    }
    // The locator was told the expected type, but its answer is tested again before a field of
    // that type receives it.
    if (!asset->GetType().IsA(expected)) {
        Log::Warning(Where() + ": asset '" + path + "' is a " + asset->GetType().Name() + ", not a " + expected.Name() +
                     "; it reads as none");
        return nullptr;
    }
    return asset;
}

}  // namespace engine
