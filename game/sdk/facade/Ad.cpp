/*
 * Reads an Ad from JSON through its field bindings and resolves its type text on demand.
 */
#include "game/sdk/facade/Ad.h"

#include "engine/core/TypeBuilder.h"
#include "game/sdk/facade/JsonRecord.h"

namespace Ombrix {

// The text is parsed at each call: "banner" gives BANNER, and an unknown kind throws here.
AdType Ad::Type() const {
    if (const auto parsed = ParseEnum<AdType>(type)) return *parsed;
    throw NativeFormatError("Ad type '" + type + "' names no AdType");
}

Ad Ad::FromJson(std::string_view text) { return ReadRecord<Ad>(text, "Ad"); }

void Ad::Bind(engine::RecordBuilder<Ad>& b) {
    b.Field("type", &Ad::type)
        .Field("networkName", &Ad::networkName)
        .Field("adUnitId", &Ad::adUnitId)
        .Field("ecpm", &Ad::ecpm);
}

}  // namespace Ombrix
