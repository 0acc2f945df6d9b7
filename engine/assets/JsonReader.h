#pragma once
// Reads an asset file's JSON document member by member. Every refusal throws one
// JsonReadError naming the JSON path, "$.curves[0].keys[1]: expected a number", so a
// parser catches once and reports the file with it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// A document that does not have the expected shape; what() is "path: message", or the
// message alone when there is no path (text that is not JSON at all).
class JsonReadError : public std::runtime_error {
public:
    JsonReadError(const std::string& path, const std::string& message);
};

class JsonReader {
public:
    explicit JsonReader(const Json& value, std::string path = "$") : value_(&value), path_(std::move(path)) {}

    // The whole text as one document; "not valid JSON (...)" otherwise.
    static Json Parse(std::string_view text);

    const Json& Value() const { return *value_; }
    const std::string& Path() const { return path_; }
    [[noreturn]] void Fail(const std::string& message) const;

    // The kind of this value; the Expect forms refuse any other.
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNull() const;
    const JsonReader& ExpectObject() const;
    const JsonReader& ExpectArray() const;
    // An array with at least one element; `what` names them ("keys").
    const JsonReader& ExpectNonEmptyArray(std::string_view what) const;

    // Members of an object and elements of an array, each with its own path.
    bool Has(const char* key) const;
    std::optional<JsonReader> Find(const char* key) const;
    // Refused here, as missing "key", when absent.
    JsonReader Member(const char* key) const;
    std::size_t Size() const;
    JsonReader At(std::size_t index) const;

    // This value as a finite number, an integer in a range, a string or a bool.
    double Number() const;
    float Float() const;
    std::int64_t Integer(std::int64_t minimum, std::int64_t maximum) const;
    int Int32() const;
    std::string String() const;
    bool Bool() const;

    // Optional members: the fallback when absent, refused when of the wrong kind.
    double Number(const char* key, double fallback) const;
    float Float(const char* key, float fallback) const;
    std::string String(const char* key, std::string fallback = {}) const;
    bool Bool(const char* key, bool fallback) const;
    std::int64_t Integer(const char* key, std::int64_t fallback, std::int64_t minimum, std::int64_t maximum) const;

private:
    const Json* value_;
    std::string path_;
};

}  // namespace engine
