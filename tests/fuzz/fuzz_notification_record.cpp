// The stored reminder record of any bytes: refused only with std::invalid_argument, and a
// record that reads writes back to a text that reads as the same record.
#include <stdexcept>

#include "game/Scripts/Notification/NotificationData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<Tallmoor::NotificationData> read;
    try {
        read = Tallmoor::NotificationData::FromJson(fuzz::Text(data, size));
    } catch (const std::invalid_argument&) {
        return 0;
    }
    if (!read) return 0;
    const std::string written = read->ToJson();
    const auto again = Tallmoor::NotificationData::FromJson(written);
    fuzz::Expect(again && again->ToJson() == written, "a written record does not read back");
    return 0;
}
