// An SNTP reply of any bytes, to a request whose transmit time is the input's first 8 bytes.
// A time comes back only from a full server reply that echoes the request, and it always
// lies inside the NTP era after the bound.
#include <algorithm>
#include <vector>

#include "game/sdk/core/NetTimestampUtils.h"
#include "tests/fuzz/FuzzSupport.h"

using Fernvale::NetTimestampUtils;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t nonce = 0;
    std::size_t used = 0;
    for (; used < 8 && used < size; ++used) nonce = (nonce << 8) | data[used];
    const auto request = NetTimestampUtils::MakeRequest(nonce);
    const std::vector<std::uint8_t> reply(data + used, data + size);
    const std::int64_t ms = NetTimestampUtils::DecodeReply(reply, request);
    if (ms == 0) return 0;
    fuzz::Expect(reply.size() >= 48, "a time from a short reply");
    fuzz::Expect((reply[0] & 7) == 4, "a time from a packet that is not a server's");
    fuzz::Expect(std::equal(request.begin() + 40, request.end(), reply.begin() + 24),
                 "a time from a reply to another request");
    fuzz::Expect(ms >= NetTimestampUtils::MinUnixMilliseconds, "a time before the bound");
    fuzz::Expect(ms < 2'085'978'496'000, "a time after the NTP era");
    return 0;
}
