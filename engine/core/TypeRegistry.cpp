/*
 * Keeps one process-wide table from type name to TypeInfo behind a mutex and answers questions
 * about a type's place, fields and methods. The table holds plain pointers, so a registered
 * TypeInfo has to stay alive and at the same address. Field and method lookups climb from the
 * asked type through its bases, so the nearest declaration wins. The name, float and path
 * conversions here serve the code that writes and reads JSON.
 */
#include "engine/core/TypeRegistry.h"

#include <charconv>
#include <map>
#include <mutex>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

struct Types {
    std::mutex mutex;
    // std::less<> lets Find search with a string_view without building a string. The sorted order
    // is also the order in which All() returns types.
    std::map<std::string, const TypeInfo*, std::less<>> byName;
};

// Built on the first call, so a type registered during static initialisation finds the table ready
// whatever order the source files start in.
Types& Reg() {
    static Types t;
    return t;
}

}  // namespace

const char* ToString(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::String: return "string";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::Object: return "object";
    }
    return "none";
}

// Matches whole, case-sensitive names and leaves `out` untouched on failure. The names must stay
// equal to those of ToString, or a written listener mode could not be read back.
bool ParseArgKind(std::string_view text, ArgKind& out) {
    static const std::pair<std::string_view, ArgKind> kinds[] = {{"none", ArgKind::None}, {"string", ArgKind::String},
                                                                 {"int", ArgKind::Int},   {"float", ArgKind::Float},
                                                                 {"bool", ArgKind::Bool}, {"object", ArgKind::Object}};
    for (const auto& [name, kind] : kinds) {
        if (name == text) {
            out = kind;
            return true;
        }
    }
    return false;
}

Json FloatToJson(float value) {
    // A float written through double would read 0.10000000149011612; go through its
    // shortest decimal form so 0.1f is written as 0.1.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    double d = value;
    std::from_chars(buf, res.ptr, d);
    return d;
}

// Index segments carry their own bracket and join without a dot: "items", "[2]", "mode" give
// "$.items[2].mode".
std::string FieldReader::Path() const {
    std::string out = "$";
    for (const auto& seg : path_) {
        if (!seg.empty() && seg[0] == '[')
            out += seg;
        else
            out += "." + seg;
    }
    return out;
}

std::string TypeInfo::ShortName() const {
    const auto dot = name_.rfind('.');
    return dot == std::string::npos ? name_ : name_.substr(dot + 1);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        // Compares addresses, not names, which relies on one TypeInfo per type. A type counts as
        // being itself.
        if (t == &other) return true;
    }
    return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base_) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    // The chain was gathered from derived to root, so it is walked backwards to put base fields
    // first. The result points into the `fields` vectors; adding a field to one of them later can
    // invalidate it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& f : (*it)->fields) out.push_back(&f);
    }
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const auto& f : t->fields) {
            if (f.name == name) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name, ArgKind kind) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const auto& m : t->methods) {
            // A method of the same name but another kind does not hide a base's match.
            if (m.name == name && m.kind == kind) return &m;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethodAnyKind(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const auto& m : t->methods) {
            if (m.name == name) return &m;
        }
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    std::lock_guard lock(Reg().mutex);
    auto it = Reg().byName.find(name);
    return it == Reg().byName.end() ? nullptr : it->second;
}

void TypeRegistry::Add(const TypeInfo& type) {
    std::lock_guard lock(Reg().mutex);
    // Two classes under one name would make templates build whichever registered last.
    const auto [it, added] = Reg().byName.emplace(type.Name(), &type);
    // Adding the same TypeInfo again does nothing.
    if (!added && it->second != &type)
        throw std::logic_error("TypeRegistry: the type name \"" + type.Name() + "\" is registered twice");
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::lock_guard lock(Reg().mutex);
    std::vector<const TypeInfo*> out;
    for (const auto& [name, t] : Reg().byName) out.push_back(t);
    return out;
}

const TypeInfo& Object::StaticType() {
    static const TypeInfo& type = []() -> const TypeInfo& {
        // The null base ends every walk up the bases, and the empty factory makes CanCreate()
        // false. The object is never deleted, so the table's pointer to it stays valid through
        // shutdown.
        auto* t = new TypeInfo("engine.Object", nullptr, {});
        TypeRegistry::Add(*t);
        return *t;
    }();
    return type;
}

}  // namespace engine
