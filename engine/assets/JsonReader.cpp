/*
 * Wraps one node of a parsed document together with the JSON path that led to it, so a parser
 * walks down by asking a reader for child readers. Find and At extend the path at each step, and
 * the typed reads check the node's kind before converting it. Failures found by those checks go
 * through Fail, which throws with the path. Readers only point into the document, so the Json that
 * Parse returns must outlive them.
 */
#include "engine/assets/JsonReader.h"

#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

JsonReadError::JsonReadError(const std::string& path, const std::string& message)
    : std::runtime_error(path.empty() ? message : path + ": " + message) {}

Json JsonReader::Parse(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // The library's exception is turned into JsonReadError so that callers need a single
        // catch; no path exists yet, so the message stands alone.
        throw JsonReadError({}, std::string("not valid JSON (") + e.what() + ")");
    }
}

void JsonReader::Fail(const std::string& message) const { throw JsonReadError(path_, message); }

bool JsonReader::IsObject() const { return value_->is_object(); }
bool JsonReader::IsArray() const { return value_->is_array(); }
bool JsonReader::IsString() const { return value_->is_string(); }
bool JsonReader::IsNull() const { return value_->is_null(); }

const JsonReader& JsonReader::ExpectObject() const {
    if (!IsObject()) Fail("expected an object");
    return *this;
}

const JsonReader& JsonReader::ExpectArray() const {
    if (!IsArray()) Fail("expected an array");
    return *this;
}

const JsonReader& JsonReader::ExpectNonEmptyArray(std::string_view what) const {
    if (!IsArray() || value_->empty()) Fail("expected a non-empty array of " + std::string(what));
    return *this;
}

bool JsonReader::Has(const char* key) const { return value_->is_object() && value_->contains(key); }

// A value that is not an object gives nullopt just like an absent key, so the fallback reads below
// would quietly return defaults for an array; calling ExpectObject first rules that out. A member
// holding null does count as present, and the typed reads refuse it.
std::optional<JsonReader> JsonReader::Find(const char* key) const {
    if (!value_->is_object()) return std::nullopt;
    const auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return JsonReader(*it, path_ + "." + key);
}

JsonReader JsonReader::Member(const char* key) const {
    auto member = Find(key);
    // Fail does not return, so the dereference below is reached only with a member. The path
    // reported is the parent's, as the absent one has none.
    if (!member) Fail(std::string("missing \"") + key + "\"");
    return *member;
}

std::size_t JsonReader::Size() const { return value_->is_array() || value_->is_object() ? value_->size() : 0; }

// Needs an array and an index below Size(). Element 0 of "$.curves" gets the path "$.curves[0]".
JsonReader JsonReader::At(std::size_t index) const {
    return JsonReader((*value_)[index], path_ + "[" + std::to_string(index) + "]");
}

double JsonReader::Number() const {
    if (!value_->is_number() || !std::isfinite(value_->get<double>())) Fail("expected a number");
    return value_->get<double>();
}

float JsonReader::Float() const {
    const double d = Number();
    // Beyond the float range it would read as infinity; up to half a step above the
    // largest float it rounds to that float (written 3.4028235e+38).
    constexpr double roundsToMax = 0x1.ffffffp+127;
    if (!(std::fabs(d) < roundsToMax)) Fail("expected a number");
    constexpr float max = std::numeric_limits<float>::max();
    // Clamped before the cast, so that the conversion stays within float's range: 3.4028235e+38
    // lies just above max and gives max, while 3.5e+38 was refused above.
    return d > max ? max : d < -max ? -max : static_cast<float>(d);
}

std::int64_t JsonReader::Integer(std::int64_t minimum, std::int64_t maximum) const {
    // Goes by how the number was written: 2 passes, 2.0 is a floating-point value and is refused.
    if (!value_->is_number_integer()) Fail("expected an integer");
    // Above the signed range: out of any range a caller asks for.
    const bool huge =
        value_->is_number_unsigned() && value_->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX);
    // Reading a huge value as signed would wrap it to a negative number that might fall inside the
    // range. The flag is tested again below because INT64_MAX itself can be an allowed maximum.
    const std::int64_t n = huge ? INT64_MAX : value_->get<std::int64_t>();
    if (huge || n < minimum || n > maximum)
        Fail("expected " + std::to_string(minimum) + " to " + std::to_string(maximum));
    return n;
}

int JsonReader::Int32() const {
    // The unsigned test must come first: 18446744073709551615 read as signed would be -1 and pass
    // in_range.
    if (!value_->is_number_integer() || (value_->is_number_unsigned() && value_->get<std::uint64_t>() > INT32_MAX) ||
        !std::in_range<int>(value_->get<std::int64_t>()))
        Fail("expected a 32-bit integer");
    return static_cast<int>(value_->get<std::int64_t>());
}

std::string JsonReader::String() const {
    if (!value_->is_string()) Fail("expected a string");
    return value_->get<std::string>();
}

bool JsonReader::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

double JsonReader::Number(const char* key, double fallback) const {
    const auto member = Find(key);
    return member ? member->Number() : fallback;
}

float JsonReader::Float(const char* key, float fallback) const {
    const auto member = Find(key);
    return member ? member->Float() : fallback;
}

std::string JsonReader::String(const char* key, std::string fallback) const {
    const auto member = Find(key);
    return member ? member->String() : fallback;
}

bool JsonReader::Bool(const char* key, bool fallback) const {
    const auto member = Find(key);
    return member ? member->Bool() : fallback;
}

std::int64_t JsonReader::Integer(const char* key, std::int64_t fallback, std::int64_t minimum,
                                 std::int64_t maximum) const {
    const auto member = Find(key);
    return member ? member->Integer(minimum, maximum) : fallback;
}

}  // namespace engine
