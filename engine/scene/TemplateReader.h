#pragma once
// Reads a template document in two passes: the objects and components with their ids
// first, then every field (so references may point forwards). It either checks the
// document without touching the scene, or builds the tree with its root inactive so no
// hook runs before every field is set. The first error wins and is logged once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;
class Transform;

class TemplateReader : public FieldReader {
public:
    // Objects nested deeper than this (the root counts as one) refuse the template: the
    // walks over the tree recurse, and a hostile file must not run them off the stack.
    static constexpr int MAX_DEPTH = 256;

    // `prefix` starts every message, e.g. "Template 'Assets/x.prefab'".
    TemplateReader(const Json& document, std::string prefix);

    // Resolves {"external": index} through this table (copies of live trees).
    void SetExternals(const std::vector<Ref<Object>>* externals) { externals_ = externals; }

    // Checks everything a build would, warning about unknown names. False after one error.
    bool Check();
    // Builds the tree with its root inactive; nullptr (one error, nothing left) on failure.
    GameObject* Build(Transform* parent);
    // Gives the built root its authored active flag: the usual wake and enable pass.
    void Activate();
    Object* ById(std::int64_t id) const;

    Object* ReadRef(const Json& value, const TypeInfo& expected) override;
    Object* ReadAsset(const std::string& path, const TypeInfo& expected) override;
    void Fail(const std::string& message) override;
    void Warn(const std::string& message) override;

private:
    struct Node {
        const TypeInfo* type = nullptr;
        Object* object = nullptr;  // none while checking
    };
    struct Pending {
        Object* target = nullptr;
        std::unique_ptr<Object> scratch;  // stands in for the target while checking
        const Json* fields = nullptr;
        std::vector<std::string> path;
    };
    class Scope;

    bool Run(Transform* parent);
    void ReadDocument(Transform* parent);
    void ReadObject(const Json& j, Transform* parent, int depth);
    void ReadComponent(const Json& j, GameObject* go);
    void AddId(const Json& owner, const TypeInfo& type, Object* object);
    void AddFields(const Json& owner, Object* target, const TypeInfo& type);
    void ReadFields(Pending& p);
    void WarnUnknownKeys(const Json& j, std::initializer_list<const char*> known);
    template <class V>
    bool ReadKey(const Json& j, const char* key, V& out);
    void Enter(std::string segment);
    void Leave();
    std::string Where() const;

    const Json& document_;
    std::string prefix_;
    const std::vector<Ref<Object>>* externals_ = nullptr;
    bool building_ = false;
    bool failed_ = false;
    std::string error_;
    std::vector<std::string> segments_;  // the path while walking the structure
    std::map<std::int64_t, Node> ids_;
    std::vector<Pending> pending_;
    Ref<GameObject> root_;
    bool rootActive_ = true;
};

}  // namespace engine
