// A language text asset of any bytes, read from the engine text asset and from a stream.
// Only the two documented errors may come out; both readings agree; every text read is
// UTF-8; and the table read, written again, reads back the same, unless a text grew past
// its limit by the replacement of broken UTF-8.
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/graphics/Utf8.h"
#include "game/sdk/core/LanguageTextAsset.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using Fernvale::BadLanguageTextAsset;
using Fernvale::LanguageTextAsset;
using Table = std::map<std::string, std::optional<std::string>>;

bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        if (engine::utf8::Next(text, i) == 0xFFFD && text.compare(start, i - start, "\xEF\xBF\xBD") != 0) return false;
    }
    return true;
}

enum class Outcome { Read, Bad, Ended };

Outcome ReadAsset(const std::string& bytes, Table& table) {
    try {
        LanguageTextAsset::Reader(engine::TextAsset(bytes), table);
        return Outcome::Read;
    } catch (const BadLanguageTextAsset&) {
        return Outcome::Bad;
    } catch (const LanguageTextAsset::EndOfStream&) {
        return Outcome::Ended;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = fuzz::Text(data, size);
    Table fromAsset;
    const Outcome outcome = ReadAsset(bytes, fromAsset);

    Table fromStream;
    Outcome streamOutcome = Outcome::Read;
    try {
        LanguageTextAsset::Reader(std::make_unique<std::istringstream>(bytes), fromStream);
    } catch (const BadLanguageTextAsset&) {
        streamOutcome = Outcome::Bad;
    } catch (const LanguageTextAsset::EndOfStream&) {
        streamOutcome = Outcome::Ended;
    }
    fuzz::Expect(outcome == streamOutcome && fromAsset == fromStream, "the stream reads otherwise than the asset");
    if (outcome == Outcome::Bad) fuzz::Expect(fromAsset.empty(), "a refused signature added entries");

    bool oversized = false;
    for (const auto& [key, value] : fromAsset) {
        fuzz::Expect(IsUtf8(key) && (!value || IsUtf8(*value)), "a text read is not UTF-8");
        oversized = oversized || key.size() > 255 || (value && value->size() > 65534);
    }

    std::ostringstream out;
    try {
        LanguageTextAsset::Writer(out, fromAsset);
    } catch (const std::invalid_argument&) {
        fuzz::Expect(oversized, "the writer refused a table within the limits");
        return 0;
    }
    fuzz::Expect(!oversized, "the writer took a text beyond the limits");
    Table again;
    fuzz::Expect(ReadAsset(out.str(), again) == Outcome::Read, "a written table does not read");
    fuzz::Expect(again == fromAsset, "a written table reads back otherwise");
    return 0;
}
