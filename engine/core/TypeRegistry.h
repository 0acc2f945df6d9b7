#pragma once
// The class database: every registered type names itself, its base, a factory,
// its authored fields and the operations that authored events may call.
// Only forward declarations of the JSON library here: headers that declare a class need no
// more. Source files that bind fields or register a class include TypeBuilder.h.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Defined in TypeBuilder.h and FieldCodec.h.
template <class T>
class TypeBuilder;
template <class R>
class RecordBuilder;
template <class V, class Enable = void>
struct FieldCodec;

enum class ArgKind { None, String, Int, Float, Bool, Object };
const char* ToString(ArgKind kind);
bool ParseArgKind(std::string_view text, ArgKind& out);

// A fixed or dynamic argument handed to an invocable operation.
struct Argument {
    ArgKind kind = ArgKind::None;
    std::string stringValue;
    int intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
    Ref<Object> objectValue;

    static Argument None() { return {}; }
    static Argument String(std::string v) {
        Argument a;
        a.kind = ArgKind::String;
        a.stringValue = std::move(v);
        return a;
    }
    static Argument Int(int v) {
        Argument a;
        a.kind = ArgKind::Int;
        a.intValue = v;
        return a;
    }
    static Argument Float(float v) {
        Argument a;
        a.kind = ArgKind::Float;
        a.floatValue = v;
        return a;
    }
    static Argument Bool(bool v) {
        Argument a;
        a.kind = ArgKind::Bool;
        a.boolValue = v;
        return a;
    }
    static Argument ObjectRef(Ref<Object> v) {
        Argument a;
        a.kind = ArgKind::Object;
        a.objectValue = std::move(v);
        return a;
    }
};

// Writes object references while a tree is serialised (local ids, external handles).
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual Json WriteRef(const Object* target) = 0;
};

// Resolves references while a tree is read; reports errors with the JSON path.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // Returns nullptr for an empty reference; calls Fail for a bad one.
    virtual Object* ReadRef(const Json& value, const TypeInfo& expected) = 0;
    virtual Object* ReadAsset(const std::string& path, const TypeInfo& expected) = 0;
    virtual void Fail(const std::string& message) = 0;
    // A problem that does not refuse the read (an unknown field name, for one).
    virtual void Warn(const std::string& /*message*/) {}
    void PushPath(std::string segment) { path_.push_back(std::move(segment)); }
    void PopPath() { path_.pop_back(); }
    std::string Path() const;

private:
    std::vector<std::string> path_;
};

struct FieldInfo {
    std::string name;
    std::function<void(const Object&, Json&, FieldWriter&)> write;
    std::function<void(Object&, const Json&, FieldReader&)> read;
};

struct MethodInfo {
    std::string name;
    ArgKind kind = ArgKind::None;
    std::function<void(Object&, const Argument&)> invoke;
};

class TypeInfo {
public:
    using Factory = std::function<std::unique_ptr<Object>()>;

    TypeInfo(std::string name, const TypeInfo* base, Factory factory)
        : name_(std::move(name)), base_(base), factory_(std::move(factory)) {}

    const std::string& Name() const { return name_; }
    // The name after the last '.', e.g. "DelayGame" for "Tallmoor.DelayGame".
    std::string ShortName() const;
    const TypeInfo* Base() const { return base_; }
    bool CanCreate() const { return static_cast<bool>(factory_); }
    std::unique_ptr<Object> Create() const { return factory_ ? factory_() : nullptr; }
    bool IsA(const TypeInfo& other) const;

    // Fields of the base types first, in declaration order.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;
    // Searches this type, then its bases; kind must match.
    const MethodInfo* FindMethod(std::string_view name, ArgKind kind) const;
    const MethodInfo* FindMethodAnyKind(std::string_view name) const;

    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

private:
    std::string name_;
    const TypeInfo* base_;
    Factory factory_;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    // Throws std::logic_error when another type already has the name: at start-up, that
    // ends the program with the name in the message.
    static void Add(const TypeInfo& type);
    static std::vector<const TypeInfo*> All();

    template <class T>
    static const TypeInfo& Define(std::string name);
};

template <class T>
const TypeInfo& TypeOf() {
    return T::StaticType();
}

}  // namespace engine

// Inside a class body: declares its place in the class database. Checked when the class is
// complete: Class must be the class the macro sits in, and Base one of its bases with no
// registered class between them (C++ has no direct-base test; an unregistered helper
// between them, such as a class template that adds statics, is allowed).
#define ENGINE_OBJECT(Class, Base)                                                                        \
public:                                                                                                   \
    using Super = Base;                                                                                   \
    static const ::engine::TypeInfo& StaticType();                                                        \
    const ::engine::TypeInfo& GetType() const override {                                                  \
        static_assert(std::is_same_v<Class, std::remove_cvref_t<decltype(*this)>>,                        \
                      "ENGINE_OBJECT(" #Class ", " #Base "): " #Class " is not the class it sits in");    \
        static_assert(std::is_base_of_v<Base, Class> && !std::is_same_v<Base, Class>,                     \
                      "ENGINE_OBJECT(" #Class ", " #Base "): " #Base " is not a base of " #Class);        \
        static_assert(std::is_same_v<::engine::detail::RegisteredSelfOrBase<Base>,                        \
                                     ::engine::detail::NearestRegisteredBase<Class>>,                     \
                      "ENGINE_OBJECT(" #Class ", " #Base "): " #Base " is not the direct base of " #Class \
                      " (a registered class sits between them)");                                         \
        return StaticType();                                                                              \
    }                                                                                                     \
    friend Class* EngineRegisteredAs_(Class*, ::engine::detail::OtherThan<Class>) { return nullptr; }     \
                                                                                                          \
private:
