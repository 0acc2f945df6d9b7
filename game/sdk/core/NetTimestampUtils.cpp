/*
 * Asks a time server for its clock in one UDP exchange and turns the answer into Unix
 * milliseconds. The overload with a port runs the whole exchange: it resolves the host, prepares
 * the socket, sends a request carrying a random nonce and passes the received bytes with that
 * request to DecodeReply, which checks them before ToUnixMilliseconds converts the time. Look-up,
 * socket and time-out failures throw NetworkError, while a reply that arrives but fails a check
 * gives 0. No state is kept between calls.
 */
#include "game/sdk/core/NetTimestampUtils.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace Fernvale {
namespace {

// The transmit time fills bytes 40 to 47: four bytes of seconds, then four of fraction.
constexpr int TransmitOffset = 40;
constexpr int OriginOffset = 24;
constexpr std::uint8_t ModeServer = 4;
// Seconds from 1900-01-01 to 1970-01-01.
constexpr std::uint64_t NtpToUnixSeconds = 2'208'988'800ull;

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

[[noreturn]] void Fail(const std::string& what, int error) {
    throw NetTimestampUtils::NetworkError(what + ": " + std::strerror(error));
}

// Owns the descriptor. If the constructor throws, the destructor does not run, so close never gets
// a negative descriptor.
class Socket {
public:
    Socket() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
        if (fd_ < 0) Fail("socket", errno);
    }
    ~Socket() { ::close(fd_); }
    Socket(const Socket&) = delete;
    int fd() const { return fd_; }

    // For 0 and -1 the timeval stays zero, which the socket options take as no time-out. 1500
    // becomes 1 second and 500000 microseconds.
    void SetTimeout(int option, std::int32_t milliseconds) {
        if (milliseconds < -1) throw NetTimestampUtils::NetworkError("negative time-out");
        timeval tv{};
        if (milliseconds > 0) {
            tv.tv_sec = milliseconds / 1000;
            tv.tv_usec = (milliseconds % 1000) * 1000;
        }
        if (::setsockopt(fd_, SOL_SOCKET, option, &tv, sizeof tv) != 0) Fail("setsockopt", errno);
    }

private:
    int fd_;
};

sockaddr_in Resolve(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // No service name is given, so the port in the result is unset and is filled in below.
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found) {
        if (found) ::freeaddrinfo(found);
        throw NetTimestampUtils::NetworkError("cannot resolve \"" + host + "\": " + ::gai_strerror(rc));
    }
    sockaddr_in address{};
    // Only the first address found is used. It is copied out because the list is freed next.
    std::memcpy(&address, found->ai_addr, sizeof address);
    ::freeaddrinfo(found);
    address.sin_port = htons(port);
    return address;
}

std::uint64_t NewTransmitNonce() {
    // Random rather than the clock: it only has to be matched, and tells the network nothing.
    std::random_device device;
    return (std::uint64_t(device()) << 32) | device();
}

}  // namespace

// The fraction counts units of 1/2^32 second, so 0x80000000 gives 500 ms. With seconds 3808988800
// the sum is 3808988800500, and taking off 2208988800000 leaves 1600000000500, just above the
// lower bound.
std::int64_t NetTimestampUtils::ToUnixMilliseconds(std::uint32_t seconds, std::uint32_t fraction) {
    const std::uint64_t since1900 = std::uint64_t(seconds) * 1000u + ((std::uint64_t(fraction) * 1000u) >> 32);
    // Tested before subtracting, because the unsigned difference would wrap round.
    if (since1900 < NtpToUnixSeconds * 1000u) return 0;
    const auto unix = static_cast<std::int64_t>(since1900 - NtpToUnixSeconds * 1000u);
    return unix < MinUnixMilliseconds ? 0 : unix;
}

std::array<std::uint8_t, NetTimestampUtils::PacketSize> NetTimestampUtils::MakeRequest(std::uint64_t transmit) {
    std::array<std::uint8_t, PacketSize> request{};
    request[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
    // Most significant byte first, as the protocol orders it: the shift runs from 56 at byte 40 to
    // 0 at byte 47.
    for (int i = 0; i < 8; ++i) request[TransmitOffset + i] = static_cast<std::uint8_t>(transmit >> (56 - 8 * i));
    return request;
}

std::int64_t NetTimestampUtils::DecodeReply(std::span<const std::uint8_t> reply,
                                            std::span<const std::uint8_t, PacketSize> request) {
    if (reply.size() < PacketSize) return 0;
    // The mode is the low three bits: 0x24 & 0x07 is 4 and passes.
    if ((reply[0] & 0x07) != ModeServer) return 0;
    // Compares request bytes 40 to 47 with reply bytes 24 to 31, so an answer to another request
    // is rejected.
    if (!std::equal(request.begin() + TransmitOffset, request.end(), reply.begin() + OriginOffset)) return 0;
    return ToUnixMilliseconds(BigEndian32(&reply[TransmitOffset]), BigEndian32(&reply[TransmitOffset + 4]));
}

std::int64_t NetTimestampUtils::RequestTimestampFromNtpThrowException(const std::string& host, std::int32_t sendTimeout,
                                                                      std::int32_t receiveTimeout) {
    return RequestTimestampFromNtpThrowException(host, NtpPort, sendTimeout, receiveTimeout);
}

std::int64_t NetTimestampUtils::RequestTimestampFromNtpThrowException(const std::string& host, std::uint16_t port,
                                                                      std::int32_t sendTimeout,
                                                                      std::int32_t receiveTimeout) {
    const sockaddr_in address = Resolve(host, port);
    Socket socket;
    socket.SetTimeout(SO_SNDTIMEO, sendTimeout);
    socket.SetTimeout(SO_RCVTIMEO, receiveTimeout);
    // Connected, the socket only takes datagrams from the server it asked.
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        Fail("connect", errno);
    }

    const auto request = MakeRequest(NewTransmitNonce());
    if (::send(socket.fd(), request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
        Fail("send", errno);
    }
    // A longer reply (with authentication fields) is cut to the packet we read.
    std::array<std::uint8_t, PacketSize> reply{};
    ssize_t received;
    do {
        received = ::recv(socket.fd(), reply.data(), reply.size(), 0);
    } while (received < 0 && errno == EINTR);
    if (received < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) throw NetworkError("no reply from \"" + host + "\" in time");
        Fail("recv", errno);
    }
    // Only the bytes received are passed on, so a short datagram fails the size check instead of
    // being read as zeros.
    return DecodeReply(std::span(reply.data(), static_cast<size_t>(received)), request);
}

}  // namespace Fernvale
