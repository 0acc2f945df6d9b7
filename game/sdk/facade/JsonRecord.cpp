/*
 * Turns text into a JSON object for ReadRecord and gives the record codec its hooks for
 * references, which these records cannot carry: reading one throws NativeFormatError, writing one
 * gives JSON null.
 */
#include "game/sdk/facade/JsonRecord.h"

namespace Ombrix::detail {

engine::Json ParseRecordText(std::string_view text, std::string_view what) {
    // With exceptions off, malformed text yields a discarded value, so callers see
    // NativeFormatError and not the parser's own exception.
    engine::Json json = engine::Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) throw NativeFormatError(std::string(what) + " is not JSON: '" + std::string(text) + "'");
    if (!json.is_object()) {
        throw NativeFormatError(std::string(what) + " is not a JSON object: '" + std::string(text) + "'");
    }
    return json;
}

engine::Object* RecordReader::ReadRef(const engine::Json&, const engine::TypeInfo&) {
    Fail("object references cannot be read");
    return nullptr;
}

engine::Object* RecordReader::ReadAsset(const std::string&, const engine::TypeInfo&) {
    Fail("asset references cannot be read");
    return nullptr;
}

void RecordReader::Fail(const std::string& message) { throw NativeFormatError(what_ + " " + Path() + ": " + message); }

engine::Json RecordWriter::WriteRef(const engine::Object*) { return nullptr; }

}  // namespace Ombrix::detail
