#pragma once
// Writes a live object tree as a template document. References into the tree become
// local ids; the caller decides what a reference leaving the tree becomes.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;

class TemplateWriter : public FieldWriter {
public:
    using OutsideRef = std::function<Json(const Object& target)>;

    TemplateWriter(const GameObject& root, OutsideRef outside);

    // {"root": ...}, ids numbered depth-first from 1.
    Json Write();
    // The local id of an object, transform or component of the tree; 0 when outside.
    std::int64_t IdOf(const Object* object) const;

    Json WriteRef(const Object* target) override;

private:
    void Number(const GameObject& go);
    Json WriteObject(const GameObject& go);
    Json WriteFields(const Object& object);

    const GameObject& root_;
    OutsideRef outside_;
    std::unordered_map<const Object*, std::int64_t> ids_;
};

}  // namespace engine
