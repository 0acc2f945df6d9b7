/*
 * Writes values held in std::any as a type id followed by a body, and reads them back. One shared
 * registry maps ids, C++ types and array types to the entries that handle the bodies, and both
 * directions look entries up there. A positive id marks a single value and its negation a typed
 * array, while null, bytes and mixed arrays have ids of their own handled in place. Mixed arrays
 * recurse, with a depth limit on reading. Unknown types and bad counts end in exceptions.
 */
#include "game/sdk/core/AnyNativeData.h"

#include <cxxabi.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace Fernvale {

namespace {

// Kept per thread, so reads running side by side do not use up each other's levels.
thread_local int readDepth = 0;

// Counts one level of ReadAt for as long as it lives. The check comes before the increment because
// a constructor that throws gets no destructor call, so nothing may be counted yet. Afterwards the
// destructor lowers the count on return and on exceptions alike.
class DepthGuard {
public:
    DepthGuard() {
        if (readDepth >= AnyNativeData::MAX_DEPTH)
            throw std::runtime_error("values nested deeper than " + std::to_string(AnyNativeData::MAX_DEPTH) +
                                     " levels");
        ++readDepth;
    }
    ~DepthGuard() { --readDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The result is allocated with malloc, hence the free below. On failure it is null, which free
    // ignores, and the raw type name is used.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    std::free(name);
    return text;
}

// An element count read from the data: negative fails, and so does a count the remaining
// bytes cannot hold, before anything is reserved for it.
std::int32_t CheckedCount(std::int32_t count, const NativeDataReader& reader, std::size_t minElementSize) {
    if (count < 0) throw std::runtime_error("negative element count " + std::to_string(count));
    // Dividing avoids the overflow a product could have. With 10 bytes left and 4 per element the
    // limit is 2, so a count of 3 throws. minElementSize must not be 0.
    if (static_cast<std::size_t>(count) > reader.Remaining() / minElementSize)
        throw std::out_of_range("element count " + std::to_string(count) + " past the end of the data");
    return count;
}

}  // namespace

AnyNativeData::AnyNativeData() {
    Add(std::make_shared<ByteNativeDataType>());
    Add(std::make_shared<BoolNativeDataType>());
    Add(std::make_shared<Int16NativeDataType>());
    Add(std::make_shared<Int32NativeDataType>());
    Add(std::make_shared<Int64NativeDataType>());
    Add(std::make_shared<Float32NativeDataType>());
    Add(std::make_shared<Float64NativeDataType>());
    Add(std::make_shared<StringNativeDataType>());
}

AnyNativeData& AnyNativeData::Holder::Instance() {
    static AnyNativeData instance;
    return instance;
}

void AnyNativeData::CheckRecordId(std::int32_t id) {
    // The top id is left out so that every id's negation is an id as well.
    if (id < FIRST_RECORD_ID || id == std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument("Id range [256, 2147483647)");
}

bool AnyNativeData::Add(std::shared_ptr<INativeDataType> entry) {
    // Both keys are checked before anything is stored, so a refused entry leaves the maps
    // unchanged. Array types are not part of the check: one that is already taken keeps its first
    // entry, and Add still returns true.
    if (_index.contains(entry->Type()) || _types.contains(entry->ValueType())) return false;
    _index.emplace(entry->Type(), entry);
    _types.emplace(entry->ValueType(), entry);
    for (const std::type_index& array : entry->ArrayTypes()) arrays_.emplace(array, entry);
    return true;
}

void AnyNativeData::Write(NativeDataWriter& writer, const std::any& value) {
    Holder::Instance().WriteValue(writer, value);
}

void AnyNativeData::WriteValue(NativeDataWriter& writer, const std::any& value) const {
    const std::type_info& type = value.type();
    // An empty any and a held nullptr both become the null id without a body, so they read back
    // alike as an empty any.
    if (!value.has_value() || type == typeid(std::nullptr_t)) return writer.Write(NULL_ID);
    // The layer's other spellings of text and bytes.
    if (const auto* text = std::any_cast<NullableString>(&value))
        return WriteValue(writer, *text ? std::any(**text) : std::any());
    // Rewrapped as std::string, so C strings share the encoding of other text.
    if (const auto* text = std::any_cast<const char*>(&value))
        return WriteValue(writer, *text ? std::any(std::string(*text)) : std::any());
    if (const auto* bytes = std::any_cast<NullableBytes>(&value)) {
        if (!*bytes) return writer.Write(NULL_ID);
        writer.Write(BYTES_ID);
        return writer.WriteBytes(**bytes);
    }
    // Bytes read as an array of bytes (-1) are a byte array as well, and write back as one.
    if (const auto* bytes = std::any_cast<Bytes>(&value)) {
        // Handled before the arrays_ lookup, so Bytes gets this id whatever array types the
        // entries list.
        writer.Write(BYTES_ID);
        return writer.WriteBytes(*bytes);
    }
    if (const auto* values = std::any_cast<std::vector<std::any>>(&value)) {
        writer.Write(MIXED_ARRAY_ID);
        writer.Write(static_cast<std::int32_t>(values->size()));
        // Each element writes its own id, which lets the types differ and lists nest. Nesting
        // deeper than MAX_DEPTH can be written but not read back.
        for (const std::any& element : *values) WriteValue(writer, element);
        return;
    }
    if (auto found = arrays_.find(type); found != arrays_.end()) {
        // An entry with id 300 marks its array with -300; WriteArray supplies the rest.
        writer.Write(-found->second->Type());
        return found->second->WriteArray(writer, value);
    }
    if (auto found = _types.find(type); found != _types.end()) {
        writer.Write(found->second->Type());
        return found->second->Write(writer, value);
    }
    throw std::invalid_argument("Unknown type: " + TypeName(type));
}

std::any AnyNativeData::ReadValue(NativeDataReader& reader) { return Holder::Instance().ReadAt(reader); }

std::any AnyNativeData::ReadAt(NativeDataReader& reader) {
    const DepthGuard depth;
    const std::int32_t id = reader.ReadInt();
    if (id == NULL_ID) return {};
    if (id == BYTES_ID) {
        NullableBytes bytes = reader.ReadBytes();
        // A none after the bytes id gives the same empty any as the null id. Otherwise the Bytes
        // inside is returned without its optional wrapper, so callers cast to Bytes.
        if (!bytes) return {};
        return std::move(*bytes);
    }
    if (id == MIXED_ARRAY_ID) {
        // Every element takes at least its own id.
        const std::int32_t count = CheckedCount(reader.ReadInt(), reader, 4);
        std::vector<std::any> values;
        values.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) values.push_back(ReadAt(reader));
        return values;
    }
    // The smallest int32 has no positive counterpart, so std::abs must not see it and it counts as
    // unknown. Other ids are looked up by magnitude: 300 and -300 reach the same entry, and the
    // sign then picks Read or ReadArray.
    const auto found = id == std::numeric_limits<std::int32_t>::min() ? _index.end() : _index.find(std::abs(id));
    if (found == _index.end()) throw std::runtime_error("Unknown type id: " + std::to_string(id));
    const INativeDataType& entry = *found->second;
    if (id > 0) return entry.Read(reader);
    // A typed array: -1 is null, and any other negative count fails.
    const std::int32_t count = reader.ReadInt();
    if (count == -1) return {};
    // The bound uses the entry's smallest body size, where mixed arrays above use the 4 bytes of
    // an id.
    return entry.ReadArray(reader, CheckedCount(count, reader, entry.MinBodySize()));
}

}  // namespace Fernvale
