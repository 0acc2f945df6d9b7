#pragma once
// Records that cross the bridge as JSON, through the engine's record binding (members by
// name; a member missing from the text keeps the record's default, unknown ones are
// ignored). Text from the native side that does not read is a NativeFormatError.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace Ombrix {

class NativeFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

// The parsed JSON object of `text`, or NativeFormatError naming `what`.
engine::Json ParseRecordText(std::string_view text, std::string_view what);

class RecordReader : public engine::FieldReader {
public:
    explicit RecordReader(std::string_view what) : what_(what) {}
    engine::Object* ReadRef(const engine::Json& value, const engine::TypeInfo& expected) override;
    engine::Object* ReadAsset(const std::string& path, const engine::TypeInfo& expected) override;
    void Fail(const std::string& message) override;

private:
    std::string what_;
};

class RecordWriter : public engine::FieldWriter {
public:
    engine::Json WriteRef(const engine::Object* target) override;
};

}  // namespace detail

template <engine::BoundRecord R>
R ReadRecord(std::string_view text, std::string_view what) {
    const engine::Json json = detail::ParseRecordText(text, what);
    R record{};
    detail::RecordReader reader(what);
    engine::FieldCodec<R>::Read(record, json, reader);
    return record;
}

template <engine::BoundRecord R>
engine::Json RecordToJson(const R& record) {
    engine::Json json;
    detail::RecordWriter writer;
    engine::FieldCodec<R>::Write(record, json, writer);
    return json;
}

// Compact, members in binding order.
template <engine::BoundRecord R>
std::string WriteRecord(const R& record) {
    return RecordToJson(record).dump();
}

}  // namespace Ombrix
