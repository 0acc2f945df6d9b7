/*
 * Reads a bridge value as a concrete type and renders values as text for logs. The accessors test
 * which alternative the variant holds and fall back to a default, so callers need not check the
 * type first. ToString switches on Type(), which is the variant's index cast to JavaType, so the
 * enum and the variant's alternatives must keep the same order.
 */
#include "engine/android/JavaValue.h"

#include <charconv>

#include "engine/android/JavaObjectImpl.h"
#include "engine/android/JavaProxy.h"

namespace engine::android {
namespace {

template <class T>
std::string Shortest(T value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, result.ptr);
}

std::string Quoted(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    // Copy runs of plain characters at once; call logs quote every text argument.
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* escape = nullptr;
        switch (text[i]) {
            case '"': escape = "\\\""; break;
            case '\\': escape = "\\\\"; break;
            case '\n': escape = "\\n"; break;
            case '\r': escape = "\\r"; break;
            case '\t': escape = "\\t"; break;
            // This continues the for loop, not the switch, so a plain character only lengthens the
            // pending run.
            default: continue;
        }
        // For the text a"b the quote is at i = 1: the run "a" is copied, the escape follows and
        // start becomes 2. The append after the loop then copies "b".
        out.append(text, start, i - start);
        out += escape;
        start = i + 1;
    }
    out.append(text, start, std::string::npos);
    out += '"';
    return out;
}

}  // namespace

const char* ToString(JavaType type) {
    switch (type) {
        case JavaType::Null: return "null";
        case JavaType::Bool: return "boolean";
        case JavaType::Int: return "int";
        case JavaType::Long: return "long";
        case JavaType::Float: return "float";
        case JavaType::Double: return "double";
        case JavaType::String: return "String";
        case JavaType::Object: return "object";
        case JavaType::Proxy: return "proxy";
    }
    return "null";
}

bool JavaValue::AsBool() const {
    const auto* v = std::get_if<bool>(&value_);
    return v ? *v : false;
}

std::int32_t JavaValue::AsInt() const {
    const auto* v = std::get_if<std::int32_t>(&value_);
    return v ? *v : 0;
}

std::int64_t JavaValue::AsLong() const {
    if (const auto* v = std::get_if<std::int64_t>(&value_)) return *v;
    // An int widens to long without loss. AsInt has no matching branch for long, since that could
    // cut the value.
    if (const auto* v = std::get_if<std::int32_t>(&value_)) return *v;
    return 0;
}

float JavaValue::AsFloat() const {
    const auto* v = std::get_if<float>(&value_);
    return v ? *v : 0.0f;
}

double JavaValue::AsDouble() const {
    if (const auto* v = std::get_if<double>(&value_)) return *v;
    if (const auto* v = std::get_if<float>(&value_)) return *v;
    return 0.0;
}

// The reference points into this value, so it lasts only until the value is changed or destroyed.
// The shared empty string serves the other types, which lets the method return a reference in
// either case.
const std::string& JavaValue::AsString() const {
    static const std::string empty;
    const auto* v = std::get_if<std::string>(&value_);
    return v ? *v : empty;
}

std::shared_ptr<JavaObjectImpl> JavaValue::AsObject() const {
    const auto* v = std::get_if<std::shared_ptr<JavaObjectImpl>>(&value_);
    return v ? *v : nullptr;
}

std::shared_ptr<JavaProxy> JavaValue::AsProxy() const {
    const auto* v = std::get_if<std::shared_ptr<JavaProxy>>(&value_);
    return v ? *v : nullptr;
}

std::string JavaValue::ToString() const {
    switch (Type()) {
        case JavaType::Null: return "null";
        case JavaType::Bool: return AsBool() ? "true" : "false";
        case JavaType::Int: return std::to_string(AsInt());
        case JavaType::Long: return std::to_string(AsLong()) + "L";
        case JavaType::Float: return Shortest(AsFloat()) + "f";
        case JavaType::Double: return Shortest(std::get<double>(value_));
        case JavaType::String: return Quoted(AsString());
        // The constructors store a null pointer as Null, so a value built as an object or proxy
        // has something to ask for its name.
        case JavaType::Object: return "object(" + AsObject()->ClassName() + ")";
        case JavaType::Proxy: return "proxy(" + AsProxy()->InterfaceName() + ")";
    }
    return "null";
}

std::string ToString(const std::vector<JavaValue>& args) {
    std::string out = "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ", ";
        out += args[i].ToString();
    }
    out += ")";
    return out;
}

}  // namespace engine::android
