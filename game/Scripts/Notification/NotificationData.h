#pragma once
// The stored reminder record: counted permission refusals, the days they were counted on
// ("yyyy/M/d"), and whether the evening series has been scheduled. Stored as one compact
// JSON object with the members in this order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tallmoor {

struct NotificationData {
    std::int32_t AuthorizationCancelTime = 0;
    std::vector<std::string> AuthCancelDate;
    bool HasSendIntervalSchedule = false;

    std::string ToJson() const;
    // None for the JSON null; a member missing from the text keeps its default. Throws
    // std::invalid_argument for text that is not JSON or a record of the wrong shape.
    static std::optional<NotificationData> FromJson(std::string_view text);
};

}  // namespace Tallmoor
