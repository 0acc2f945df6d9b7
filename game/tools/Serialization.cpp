/*
 * Non-template half of the wrapped JSON round trip. Text is parsed into an object, a codec reads
 * it through PlainFieldReader, and the value written back is compared with the given text so that
 * absent members can be zeroed before a second read. ParseObject and Dump turn the JSON library's
 * exceptions into SerializationError.
 */
#include "game/tools/Serialization.h"

#include <algorithm>
#include <cctype>

#include "game/tools/Logger.h"

namespace Tallmoor::detail {

namespace {

// 0, 0.0, false, "", [] and, for a record, every member zero.
engine::Json Zero(const engine::Json& like) {
    // The result keeps the kind of the sample value, so {"a":3,"b":[1,2]} gives {"a":0,"b":[]}. A
    // null stays null.
    switch (like.type()) {
        case engine::Json::value_t::boolean: return false;
        case engine::Json::value_t::number_integer: return std::int64_t{0};
        case engine::Json::value_t::number_unsigned: return std::uint64_t{0};
        case engine::Json::value_t::number_float: return 0.0;
        case engine::Json::value_t::string: return "";
        case engine::Json::value_t::array: return engine::Json::array();
        case engine::Json::value_t::object: {
            engine::Json out = engine::Json::object();
            for (const auto& [key, value] : like.items()) out[key] = Zero(value);
            return out;
        }
        default: return nullptr;
    }
}

}  // namespace

engine::Json PlainFieldWriter::WriteRef(const engine::Object* target) {
    if (target) throw SerializationError("Serialization: object references cannot be written");
    return nullptr;
}

engine::Object* PlainFieldReader::ReadRef(const engine::Json& value, const engine::TypeInfo&) {
    if (!value.is_null()) Fail("object references cannot be read");
    return nullptr;
}

engine::Object* PlainFieldReader::ReadAsset(const std::string&, const engine::TypeInfo&) {
    Fail("asset references cannot be read");
    return nullptr;
}

// The lenient reader returns from here normally, so code after a call to Fail must still yield a
// usable result, such as the null pointers above.
void PlainFieldReader::Fail(const std::string& message) {
    if (strict_) throw SerializationError("Serialization: " + Path() + ": " + message);
}

engine::Json ParseObject(std::string_view text) {
    // True for zero-length text as well as for whitespace alone. The unsigned char parameter
    // matters, because isspace is undefined for negative values.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; })) {
        throw SerializationError("Serialization: empty text");
    }
    engine::Json json;
    try {
        json = engine::Json::parse(text.begin(), text.end());
    } catch (const engine::Json::exception& e) {
        throw SerializationError(std::string("Serialization: not JSON: ") + e.what());
    }
    if (!json.is_object())
        throw SerializationError(std::string("Serialization: not a JSON object but ") + json.type_name());
    return json;
}

// With {"value":{"a":1}} given and {"value":{"a":1,"b":7}} in full, b becomes 0 and the answer is
// true. A member given as null counts as present.
bool ZeroMissing(const engine::Json& given, engine::Json& full) {
    bool changed = false;
    if (full.is_object() && given.is_object()) {
        for (auto& [key, value] : full.items()) {
            auto it = given.find(key);
            if (it == given.end()) {
                value = Zero(value);
                changed = true;
            } else {
                // The recursive call stands left of the || so that it still runs once changed is
                // true; the other way round, later members would be skipped.
                changed = ZeroMissing(*it, value) || changed;
            }
        }
    } else if (full.is_array() && given.is_array()) {
        const size_t n = std::min(full.size(), given.size());
        for (size_t i = 0; i < n; ++i) changed = ZeroMissing(given[i], full[i]) || changed;
    }
    return changed;
}

std::string Dump(const engine::Json& json) {
    try {
        return json.dump();
    } catch (const engine::Json::exception& e) {
        throw SerializationError(std::string("Serialization: cannot write: ") + e.what());
    }
}

std::string DumpRepaired(const engine::Json& json, bool& repaired) {
    repaired = false;
    try {
        return json.dump();
    } catch (const engine::Json::type_error&) {
        // Only text that is not UTF-8 fails to write.
    }
    repaired = true;
    // Indent -1 keeps the text as compact as the plain dump.
    return json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

void WarnUnreadable(std::string_view what, const char* reason) {
    Logger::Warn("[Serialization] " + std::string(what) + " could not be read: " + reason);
}

}  // namespace Tallmoor::detail
