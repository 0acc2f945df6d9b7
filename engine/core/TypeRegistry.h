#pragma once
// The class database: every registered type names itself, its base, a factory,
// its authored fields and the operations that authored events may call.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::ordered_json;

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
    static Argument String(std::string v) { Argument a; a.kind = ArgKind::String; a.stringValue = std::move(v); return a; }
    static Argument Int(int v) { Argument a; a.kind = ArgKind::Int; a.intValue = v; return a; }
    static Argument Float(float v) { Argument a; a.kind = ArgKind::Float; a.floatValue = v; return a; }
    static Argument Bool(bool v) { Argument a; a.kind = ArgKind::Bool; a.boolValue = v; return a; }
    static Argument ObjectRef(Ref<Object> v) { Argument a; a.kind = ArgKind::Object; a.objectValue = std::move(v); return a; }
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

#include "engine/core/FieldCodec.h"

namespace engine {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type_(type) {}

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = name;
        f.write = [member](const Object& o, Json& out, FieldWriter& w) {
            FieldCodec<V>::Write(static_cast<const T&>(o).*member, out, w);
        };
        f.read = [member](Object& o, const Json& in, FieldReader& r) {
            FieldCodec<V>::Read(static_cast<T&>(o).*member, in, r);
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string name, void (C::*op)()) {
        return Add(std::move(name), ArgKind::None, [op](Object& o, const Argument&) { (static_cast<T&>(o).*op)(); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string name, void (C::*op)(std::string)) {
        return Add(std::move(name), ArgKind::String, [op](Object& o, const Argument& a) { (static_cast<T&>(o).*op)(a.stringValue); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string name, void (C::*op)(const std::string&)) {
        return Add(std::move(name), ArgKind::String, [op](Object& o, const Argument& a) { (static_cast<T&>(o).*op)(a.stringValue); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string name, void (C::*op)(int)) {
        return Add(std::move(name), ArgKind::Int, [op](Object& o, const Argument& a) { (static_cast<T&>(o).*op)(a.intValue); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string name, void (C::*op)(float)) {
        return Add(std::move(name), ArgKind::Float, [op](Object& o, const Argument& a) { (static_cast<T&>(o).*op)(a.floatValue); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Method(std::string name, void (C::*op)(bool)) {
        return Add(std::move(name), ArgKind::Bool, [op](Object& o, const Argument& a) { (static_cast<T&>(o).*op)(a.boolValue); });
    }
    // Object arguments arrive as a handle; the operation receives the target or nullptr.
    template <class C, class U>
        requires std::is_base_of_v<C, T> && std::is_base_of_v<Object, U>
    TypeBuilder& Method(std::string name, void (C::*op)(U*)) {
        return Add(std::move(name), ArgKind::Object, [op](Object& o, const Argument& a) {
            (static_cast<T&>(o).*op)(dynamic_cast<U*>(a.objectValue.Get()));
        });
    }

private:
    TypeBuilder& Add(std::string name, ArgKind kind, std::function<void(Object&, const Argument&)> fn) {
        type_.methods.push_back(MethodInfo{std::move(name), kind, std::move(fn)});
        return *this;
    }
    TypeInfo& type_;
};

template <class T>
const TypeInfo& TypeRegistry::Define(std::string name) {
    const TypeInfo* base = nullptr;
    if constexpr (requires { T::Super::StaticType(); }) base = &T::Super::StaticType();
    TypeInfo::Factory factory;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        factory = [] { return std::unique_ptr<Object>(new T()); };
    }
    // Leaked on purpose: types live for the whole process.
    auto* type = new TypeInfo(std::move(name), base, std::move(factory));
    if constexpr (requires(TypeBuilder<T>& b) { T::Bind(b); }) {
        TypeBuilder<T> builder(*type);
        T::Bind(builder);
    }
    Add(*type);
    return *type;
}

}  // namespace engine

// Inside a class body: declares its place in the class database. Checked when the class is
// complete: Class must be the class the macro sits in, and Base one of its bases with no
// registered class between them (C++ has no direct-base test; an unregistered helper
// between them, such as a class template that adds statics, is allowed).
#define ENGINE_OBJECT(Class, Base)                                                                   \
public:                                                                                              \
    using Super = Base;                                                                              \
    static const ::engine::TypeInfo& StaticType();                                                   \
    const ::engine::TypeInfo& GetType() const override {                                             \
        static_assert(std::is_same_v<Class, std::remove_cvref_t<decltype(*this)>>,                   \
                      "ENGINE_OBJECT(" #Class ", " #Base "): " #Class " is not the class it sits in"); \
        static_assert(std::is_base_of_v<Base, Class> && !std::is_same_v<Base, Class>,                \
                      "ENGINE_OBJECT(" #Class ", " #Base "): " #Base " is not a base of " #Class);    \
        static_assert(std::is_same_v<::engine::detail::RegisteredSelfOrBase<Base>,                   \
                                     ::engine::detail::NearestRegisteredBase<Class>>,                \
                      "ENGINE_OBJECT(" #Class ", " #Base "): " #Base " is not the direct base of "   \
                      #Class " (a registered class sits between them)");                             \
        return StaticType();                                                                         \
    }                                                                                                \
    friend Class* EngineRegisteredAs_(Class*, ::engine::detail::OtherThan<Class>) { return nullptr; } \
                                                                                                     \
private:

// In the class's source file: defines and registers the type under its qualified name.
#define ENGINE_REGISTER(Class, QualifiedName)                                            \
    const ::engine::TypeInfo& Class::StaticType() {                                      \
        static const ::engine::TypeInfo& type = ::engine::TypeRegistry::Define<Class>(QualifiedName); \
        return type;                                                                     \
    }                                                                                    \
    namespace {                                                                          \
    [[maybe_unused]] const bool engineRegistered_##Class##_ = (Class::StaticType(), true);  \
    }

// For a class template specialisation or a class inside a namespace, where the token
// paste above cannot form a name: pass a unique tag.
#define ENGINE_REGISTER_TAGGED(Class, QualifiedName, Tag)                                \
    const ::engine::TypeInfo& Class::StaticType() {                                      \
        static const ::engine::TypeInfo& type = ::engine::TypeRegistry::Define<Class>(QualifiedName); \
        return type;                                                                     \
    }                                                                                    \
    namespace {                                                                          \
    [[maybe_unused]] const bool engineRegistered_##Tag##_ = (Class::StaticType(), true);    \
    }
