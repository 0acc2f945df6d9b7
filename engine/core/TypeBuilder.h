#pragma once
// Binding fields and registering classes: TypeBuilder, TypeRegistry::Define and the
// ENGINE_REGISTER macros. Brings in the whole JSON library and the field codecs, so only
// the source files that define a Bind or register a class include it.
#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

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
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, void (C::*op)()) {
        return Add(std::move(name), ArgKind::None, [op](Object& o, const Argument&) { (static_cast<T&>(o).*op)(); });
    }
    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, void (C::*op)(std::string)) {
        return Add(std::move(name), ArgKind::String,
                   [op](Object& o, const Argument& a) { (static_cast<T&>(o).*op)(a.stringValue); });
    }
    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, void (C::*op)(const std::string&)) {
        return Add(std::move(name), ArgKind::String,
                   [op](Object& o, const Argument& a) { (static_cast<T&>(o).*op)(a.stringValue); });
    }
    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, void (C::*op)(int)) {
        return Add(std::move(name), ArgKind::Int,
                   [op](Object& o, const Argument& a) { (static_cast<T&>(o).*op)(a.intValue); });
    }
    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, void (C::*op)(float)) {
        return Add(std::move(name), ArgKind::Float,
                   [op](Object& o, const Argument& a) { (static_cast<T&>(o).*op)(a.floatValue); });
    }
    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, void (C::*op)(bool)) {
        return Add(std::move(name), ArgKind::Bool,
                   [op](Object& o, const Argument& a) { (static_cast<T&>(o).*op)(a.boolValue); });
    }
    // Object arguments arrive as a handle; the operation receives the target or nullptr.
    template <class C, class U>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<Object, U> TypeBuilder& Method(std::string name,
                                                                                         void (C::*op)(U*)) {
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
    auto type = std::make_unique<TypeInfo>(std::move(name), base, std::move(factory));
    if constexpr (requires(TypeBuilder<T> & b) { T::Bind(b); }) {
        TypeBuilder<T> builder(*type);
        T::Bind(builder);
    }
    // Freed when the name is refused; otherwise kept on purpose: types live for the whole process.
    Add(*type);
    return *type.release();
}

}  // namespace engine

// In the class's source file: defines and registers the type under its qualified name.
#define ENGINE_REGISTER(Class, QualifiedName)                                                         \
    const ::engine::TypeInfo& Class::StaticType() {                                                   \
        static const ::engine::TypeInfo& type = ::engine::TypeRegistry::Define<Class>(QualifiedName); \
        return type;                                                                                  \
    }                                                                                                 \
    namespace {                                                                                       \
    [[maybe_unused]] const bool engineRegistered_##Class##_ = (Class::StaticType(), true);            \
    }

// For a class template specialisation or a class inside a namespace, where the token
// paste above cannot form a name: pass a unique tag.
#define ENGINE_REGISTER_TAGGED(Class, QualifiedName, Tag)                                             \
    const ::engine::TypeInfo& Class::StaticType() {                                                   \
        static const ::engine::TypeInfo& type = ::engine::TypeRegistry::Define<Class>(QualifiedName); \
        return type;                                                                                  \
    }                                                                                                 \
    namespace {                                                                                       \
    [[maybe_unused]] const bool engineRegistered_##Tag##_ = (Class::StaticType(), true);              \
    }
