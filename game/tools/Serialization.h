#pragma once
// Values to and from the wrapped JSON text of the level lists and the object-valued
// settings: {"value":...}, compact. Records are plain structs with the engine's record
// binding (static void Bind(engine::RecordBuilder<R>& b)); members are matched by name,
// unknown members are ignored, and a member missing from the text takes the zero value of
// its type (0, false, no text, empty list), not the record's initialiser.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"
#include "game/tools/SerializableWrapper.h"

namespace Tallmoor {

// Text that cannot be read as the wanted value, or a value that cannot be written.
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

// Object references have no place in these texts: only none is written or read.
class PlainFieldWriter : public engine::FieldWriter {
public:
    engine::Json WriteRef(const engine::Object* target) override;
};

// Fails with a SerializationError naming the JSON path, or (lenient) lets the field be.
class PlainFieldReader : public engine::FieldReader {
public:
    explicit PlainFieldReader(bool strict) : strict_(strict) {}
    engine::Object* ReadRef(const engine::Json& value, const engine::TypeInfo& expected) override;
    engine::Object* ReadAsset(const std::string& path, const engine::TypeInfo& expected) override;
    void Fail(const std::string& message) override;

private:
    bool strict_;
};

// The JSON object of `text`; throws SerializationError for empty text, bad JSON or a non-object.
engine::Json ParseObject(std::string_view text);
// Replaces every member of `full` that `given` lacks (at any depth) with its zero value.
// Returns whether anything was replaced.
bool ZeroMissing(const engine::Json& given, engine::Json& full);
std::string Dump(const engine::Json& json);
// As Dump, but text that is not UTF-8 is written with its broken sequences replaced by
// U+FFFD, and `repaired` says so.
std::string DumpRepaired(const engine::Json& json, bool& repaired);
void WarnUnreadable(std::string_view what, const char* reason);

}  // namespace detail

class Serialization {
public:
    Serialization() = delete;

    template <class T>
    static std::string ToJson(const T& value) {
        const SerializableWrapper<T> wrapper(value);
        engine::Json out;
        detail::PlainFieldWriter writer;
        engine::FieldCodec<SerializableWrapper<T>>::Write(wrapper, out, writer);
        return detail::Dump(out);
    }

    // As ToJson; text that is not UTF-8 is written with its broken sequences replaced by
    // U+FFFD, and `repaired` says so.
    template <class T>
    static std::string ToRepairedJson(const T& value, bool& repaired) {
        const SerializableWrapper<T> wrapper(value);
        engine::Json out;
        detail::PlainFieldWriter writer;
        engine::FieldCodec<SerializableWrapper<T>>::Write(wrapper, out, writer);
        return detail::DumpRepaired(out, repaired);
    }

    // Throws SerializationError for empty text, text that is not a JSON object and members
    // of the wrong kind; never answers a default silently.
    template <class T>
    static T FromJson(std::string_view json) {
        using Wrapper = SerializableWrapper<T>;
        const engine::Json given = detail::ParseObject(json);
        try {
            Wrapper read{T{}};
            detail::PlainFieldReader strict(true);
            engine::FieldCodec<Wrapper>::Read(read, given, strict);
            // The engine's codecs leave a missing member as the record made it. Write what
            // was read, put zero values where the text had nothing, and read that again;
            // everything in it is known to read back.
            engine::Json full;
            detail::PlainFieldWriter writer;
            engine::FieldCodec<Wrapper>::Write(read, full, writer);
            if (!detail::ZeroMissing(given, full)) return std::move(read).Value();
            Wrapper zeroed{T{}};
            detail::PlainFieldReader lenient(false);
            engine::FieldCodec<Wrapper>::Read(zeroed, full, lenient);
            return std::move(zeroed).Value();
        } catch (const engine::Json::exception& e) {
            throw SerializationError(std::string("Serialization: ") + e.what());
        }
    }

    // For text from outside: false and one warning naming `what` when it cannot be read;
    // `out` is left as it was.
    template <class T>
    static bool TryFromJson(std::string_view json, T& out, std::string_view what) {
        try {
            out = FromJson<T>(json);
            return true;
        } catch (const std::exception& e) {
            detail::WarnUnreadable(what, e.what());
            return false;
        }
    }
};

}  // namespace Tallmoor
