/*
 * Converts the reminder record to JSON text and back. Reading is strict about types but lenient
 * about absent members, and each failure it detects leaves as std::invalid_argument, so a caller
 * has one kind of error to handle.
 */
#include "game/Scripts/Notification/NotificationData.h"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Tallmoor {

using Json = nlohmann::ordered_json;

std::string NotificationData::ToJson() const {
    // The ordered JSON type keeps insertion order, so the order of these assignments is the order
    // in the stored text.
    Json json = Json::object();
    json["AuthorizationCancelTime"] = AuthorizationCancelTime;
    json["AuthCancelDate"] = AuthCancelDate;
    json["HasSendIntervalSchedule"] = HasSendIntervalSchedule;
    return json.dump();
}

std::optional<NotificationData> NotificationData::FromJson(std::string_view text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        // Numbers beyond a double are refused as out of range, not as a parse error.
        throw std::invalid_argument(std::string("not valid JSON (") + e.what() + ")");
    }
    // Tested before the object check, which would otherwise reject null as a wrong shape.
    if (json.is_null()) return std::nullopt;
    if (!json.is_object()) throw std::invalid_argument("not a JSON object");
    NotificationData data;
    if (const auto count = json.find("AuthorizationCancelTime"); count != json.end()) {
        // A number written as 1.0 is parsed as floating point and fails the integer test.
        if (!count->is_number_integer() || *count < std::numeric_limits<std::int32_t>::min() ||
            *count > std::numeric_limits<std::int32_t>::max())
            throw std::invalid_argument("AuthorizationCancelTime is not a 32-bit integer");
        data.AuthorizationCancelTime = count->get<std::int32_t>();
    }
    if (const auto dates = json.find("AuthCancelDate"); dates != json.end()) {
        if (!dates->is_array()) throw std::invalid_argument("AuthCancelDate is not a list");
        for (const Json& date : *dates) {
            // One wrong entry rejects the whole record. The partly filled data is local, so the
            // caller never sees it.
            if (!date.is_string()) throw std::invalid_argument("AuthCancelDate holds a value that is not a text");
            data.AuthCancelDate.push_back(date.get<std::string>());
        }
    }
    if (const auto scheduled = json.find("HasSendIntervalSchedule"); scheduled != json.end()) {
        if (!scheduled->is_boolean()) throw std::invalid_argument("HasSendIntervalSchedule is not a bool");
        data.HasSendIntervalSchedule = scheduled->get<bool>();
    }
    return data;
}

}  // namespace Tallmoor
