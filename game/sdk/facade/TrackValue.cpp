/*
 * Serializes event parameters by copying each value into one JSON object.
 */
#include "game/sdk/facade/TrackValue.h"

namespace Ombrix {

std::string ToParameterText(const TrackParameters& parameters) {
    if (parameters.empty()) return {};
    engine::Json object = engine::Json::object();
    // Reserving up front spares regrowth while the keys are inserted.
    object.get_ref<engine::Json::object_t&>().reserve(parameters.size());
    for (const auto& [key, value] : parameters) object[key] = value.ToJson();
    return object.dump();
}

}  // namespace Ombrix
