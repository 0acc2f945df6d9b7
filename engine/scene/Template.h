#pragma once
// Templates: an object tree kept as a JSON document, built into the scene on demand.
//
// Format:
//   { "root": <object> }
//   object:    { "id": 1,                  local id, unique in the document (optional)
//                "name": "Level",          default "GameObject"
//                "active": true,           default true
//                "tag": "Untagged", "layer": 0,
//                "transform": { "id": 2, "type": "engine.Transform", "fields": {...} },
//                "components": [ { "id": 3, "type": "Tallmoor.GameLevel",
//                                  "enabled": true,         behaviours only, default true
//                                  "fields": { "name": value, ... } } ],
//                "children": [ <object>, ... ] }
// Field values go through each field's FieldCodec: numbers, bools, strings, arrays for
// vectors and colours, objects for records, null for an empty reference,
// {"ref": id} for an object, transform or component of the same document and
// {"asset": "Assets/..."} for an asset. Authored events are arrays of listeners:
//   [{"target": {"ref": 3}, "method": "Finish", "mode": "string", "arg": "a"},
//    {"target": {"ref": 5}, "method": "SetProgress", "mode": "dynamic"}]
// with mode one of none, string, int, float, bool, object (fixed "arg") or dynamic.
//
// Unknown names (keys, fields) are ignored with one warning each. Anything else that is
// wrong (bad JSON, unknown type, duplicate id, a reference to a missing id or of the wrong
// type, a value of the wrong kind) refuses the whole template with one error naming the
// source and the JSON path; such a template never reaches the scene.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;
class Transform;

class Template {
public:
    // Parses and checks a document; nullopt (and one error entry) when it is malformed.
    static std::optional<Template> Parse(std::string_view json, std::string sourceName);
    static std::optional<Template> LoadFile(const std::filesystem::path& path);

    // Builds the tree under `parent` (or as a root of the active scene). Every field of the
    // tree is set before the first hook runs; then the tree wakes and enables as a newly
    // activated one does.
    GameObject* Instantiate(Transform* parent = nullptr) const;

    // A live tree as a document; Parse(Save(x)) builds an equal tree. References that leave
    // the tree are written as assets when the locator knows them, else as null.
    static Json Save(const GameObject& root);
    static std::string SaveText(const GameObject& root);

    const Json& Document() const { return *document_; }
    const std::string& SourceName() const { return sourceName_; }

    // How {"asset": path} references are found; the asset database installs it.
    struct AssetLocator {
        // The loaded asset at `path`, or nullptr.
        std::function<Object*(const std::string& path, const TypeInfo& expected)> find;
        // The asset path of an asset object; empty for anything else.
        std::function<std::string(const Object& object)> pathOf;
    };
    static void SetAssetLocator(AssetLocator locator);
    static const AssetLocator& GetAssetLocator();

private:
    Template(Json document, std::string sourceName);

    // Shared by copies: a checked document is never changed.
    std::shared_ptr<const Json> document_;
    std::string sourceName_;
};

}  // namespace engine
