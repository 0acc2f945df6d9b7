#pragma once
// Network time over SNTP: one request and one reply on an IPv4 UDP socket.
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace Fernvale {

class NetTimestampUtils {
public:
    static constexpr int PacketSize = 48;
    static constexpr std::uint16_t NtpPort = 123;
    // 2020-09-13 12:26:40 UTC: an earlier time cannot come from a working server.
    static constexpr std::int64_t MinUnixMilliseconds = 1'600'000'000'000;

    // A failed look-up, a socket error or a time-out.
    class NetworkError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The server's time in Unix milliseconds, or 0 when no usable time came back. Time-outs
    // in milliseconds (0 or -1: none). Blocks for the look-up and the time-outs.
    static std::int64_t RequestTimestampFromNtpThrowException(const std::string& host, std::int32_t sendTimeout,
                                                              std::int32_t receiveTimeout);
    // The same against another port (a local responder).
    static std::int64_t RequestTimestampFromNtpThrowException(const std::string& host, std::uint16_t port,
                                                              std::int32_t sendTimeout, std::int32_t receiveTimeout);

    // A client request: version 3, mode 3, with `transmit` (8 bytes) as its transmit time,
    // which the server echoes as the origin of its reply.
    static std::array<std::uint8_t, PacketSize> MakeRequest(std::uint64_t transmit);
    // The reply's time in Unix milliseconds, or 0 for a short reply, a reply that is not
    // from a server, one that does not echo the request's transmit time, or a time before
    // MinUnixMilliseconds.
    static std::int64_t DecodeReply(std::span<const std::uint8_t> reply,
                                    std::span<const std::uint8_t, PacketSize> request);
    // NTP seconds and fraction (from 1900) as Unix milliseconds, 0 before the bound.
    static std::int64_t ToUnixMilliseconds(std::uint32_t seconds, std::uint32_t fraction);
};

}  // namespace Fernvale
