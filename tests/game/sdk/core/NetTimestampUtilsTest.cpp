// Network time: the conversion of NTP timestamps, the checks on a reply, and one exchange
// with a responder on the loopback address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <array>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/sdk/core/NetTimestampUtils.h"

namespace fernvale_ntp_test {

using Fernvale::NetTimestampUtils;
using Bytes = std::vector<std::uint8_t>;

// Checks network time in three layers: the arithmetic from NTP seconds and fraction to Unix
// milliseconds, the acceptance rules for a reply in memory, and whole exchanges over loopback UDP.
// ServerReply builds an acceptable reply from a request, and the later tests alter it or answer
// with something else. Responder receives and answers on its own thread, so the client call can
// block in the test's thread. A reply or time that isn't accepted gives 0, while a failed exchange
// throws NetworkError.
TEST(NetTimestampTest, ConvertsNtpSecondsAndFractionToUnixMilliseconds) {
    struct Case {
        std::uint32_t seconds, fraction;
        std::int64_t unixMs;
    };
    // NTP counts from 1900, which is 2,208,988,800 seconds before 1970. In the first row
    // 3,811,323,456 less that is 1,602,334,656 s, and the fraction 0x80000000 is half of 2^32, so
    // 500 ms. The rounding rows sit on either side of 2^32 / 1000, about 4,294,967.3: 4,294,967
    // gives 0 ms and 4,294,968 gives 1.
    const Case cases[] = {
        {3'811'323'456u, 0x8000'0000u, 1'602'334'656'500},  // 2020-10-10 12:57:36.500 UTC
        {3'808'988'799u, 0xFFFF'FFFFu, 0},                  // one second before the bound, fraction ignored
        {3'808'988'800u, 0, 1'600'000'000'000},             // the bound itself
        {3'808'988'800u, 0x0041'8937u, 1'600'000'000'000},  // just under a millisecond rounds down
        {3'808'988'800u, 0x0041'8938u, 1'600'000'000'001},
        {0xFFFF'FFFFu, 0xFFFF'FFFFu, 2'085'978'495'999},  // the last second of the NTP era
        {0, 0, 0},
        {2'208'988'799u, 0, 0},  // before 1970
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NetTimestampUtils::ToUnixMilliseconds(c.seconds, c.fraction), c.unixMs)
            << c.seconds << " s + " << c.fraction;
    }
}

// A server reply to `request`, with the transmit time E3 2C 2E 40 80 00 00 00.
Bytes ServerReply(std::span<const std::uint8_t> request) {
    Bytes reply(48, 0);
    reply[0] = 0x1C;  // version 3, mode 4 (server)
    // The request's transmit time, bytes 40 to 47, becomes the reply's origin time, bytes 24 to
    // 31. This echo ties a reply to its request.
    std::copy(request.begin() + 40, request.begin() + 48, reply.begin() + 24);
    const std::uint8_t transmit[] = {0xE3, 0x2C, 0x2E, 0x40, 0x80, 0x00, 0x00, 0x00};
    std::copy(std::begin(transmit), std::end(transmit), reply.begin() + 40);
    return reply;
}

TEST(NetTimestampTest, RequestIsAVersion3ClientPacketCarryingItsTransmitTime) {
    const auto request = NetTimestampUtils::MakeRequest(0x0102030405060708ull);
    Bytes expected(48, 0);
    // 0x1B is binary 00 011 011: no leap warning, version 3, mode 3 for a client.
    expected[0] = 0x1B;
    // The most significant byte goes first, so 0x01 lands at index 40 and 0x08 at index 47.
    for (int i = 0; i < 8; ++i) expected[40 + i] = std::uint8_t(i + 1);
    EXPECT_EQ(Bytes(request.begin(), request.end()), expected);
}

TEST(NetTimestampTest, OnlyAServerReplyEchoingTheRequestGivesATime) {
    const auto request = NetTimestampUtils::MakeRequest(0xA1B2C3D4E5F60718ull);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        std::int64_t unixMs;
    };
    // The low three bits of the first byte are the mode, and only 4 passes: 0x24 is version 4 with
    // mode 4, while 0x1B, 0x1D and 0x19 have modes 3, 5 and 1. Extra bytes after the first 48 are
    // allowed, one byte fewer is not. The last row is a valid reply whose seconds fall below the
    // bound.
    const Case cases[] = {
        {"a server reply", [](Bytes&) {}, 1'602'334'656'500},
        {"version 4 server", [](Bytes& r) { r[0] = 0x24; }, 1'602'334'656'500},
        {"with authentication fields", [](Bytes& r) { r.resize(68, 0xEE); }, 1'602'334'656'500},
        {"client mode", [](Bytes& r) { r[0] = 0x1B; }, 0},
        {"broadcast mode", [](Bytes& r) { r[0] = 0x1D; }, 0},
        {"symmetric mode", [](Bytes& r) { r[0] = 0x19; }, 0},
        {"origin not echoed", [](Bytes& r) { r[31] ^= 1; }, 0},
        {"origin zero", [](Bytes& r) { std::fill(r.begin() + 24, r.begin() + 32, 0); }, 0},
        {"one byte short", [](Bytes& r) { r.resize(47); }, 0},
        {"empty", [](Bytes& r) { r.clear(); }, 0},
        {"time before the bound", [](Bytes& r) { r[40] = 0x10; }, 0},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so one row's change can't reach the next.
        Bytes reply = ServerReply(request);
        c.change(reply);
        EXPECT_EQ(NetTimestampUtils::DecodeReply(reply, request), c.unixMs) << c.what;
    }
}

// A UDP responder on 127.0.0.1 that answers one request with `answer` (none: no reply).
class Responder {
public:
    explicit Responder(std::function<Bytes(const Bytes&)> answer) : answer_(std::move(answer)) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        // The port stays 0, so the system picks a free one, and getsockname then reads back which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the socket is bound and the port known. A request sent before Serve
        // reaches recvfrom waits in the socket's buffer.
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: shutdown wakes a recvfrom that no request ever reached, as otherwise join
    // would wait forever. The descriptor is closed only after the thread has stopped using it.
    ~Responder() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    std::uint16_t port() const { return port_; }
    // Filled by the responder's thread before it sends the answer, so read it only after the
    // client call has received its reply.
    const Bytes& request() const { return request_; }

private:
    void Serve() {
        std::array<std::uint8_t, 512> buffer{};
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const auto n = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        // Also the way out when the destructor's shutdown ends the wait.
        if (n <= 0) return;
        request_.assign(buffer.begin(), buffer.begin() + n);
        const Bytes reply = answer_(request_);
        // An empty answer means silence: nothing is sent and the client runs into its time limit.
        if (!reply.empty()) {
            ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    std::function<Bytes(const Bytes&)> answer_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    Bytes request_;
};

TEST(NetTimestampTest, LoopbackExchangeReadsTheServersTransmitTime) {
    Responder server([](const Bytes& request) { return ServerReply(request); });
    EXPECT_EQ(NetTimestampUtils::RequestTimestampFromNtpThrowException("127.0.0.1", server.port(), 1000, 1000),
              1'602'334'656'500);
    ASSERT_EQ(server.request().size(), 48u);
    EXPECT_EQ(server.request()[0], 0x1B);
}

TEST(NetTimestampTest, LoopbackReplyThatIsNotAnAnswerGivesZero) {
    Responder echo([](const Bytes& request) { return request; });
    EXPECT_EQ(NetTimestampUtils::RequestTimestampFromNtpThrowException("127.0.0.1", echo.port(), 1000, 1000), 0)
        << "our own request sent back is a client packet";
    // A well-formed server reply whose origin is 42, not this request's transmit time, so the echo
    // check alone has to reject it.
    Responder stale([](const Bytes&) { return ServerReply(NetTimestampUtils::MakeRequest(42)); });
    EXPECT_EQ(NetTimestampUtils::RequestTimestampFromNtpThrowException("127.0.0.1", stale.port(), 1000, 1000), 0)
        << "a reply to another request";
}

TEST(NetTimestampTest, SilentServerIsATimeOutErrorAndAnUnknownNameALookUpError) {
    // The responder takes the request but sends nothing, and the short limit of 200 keeps the wait
    // brief.
    Responder silent([](const Bytes&) { return Bytes{}; });
    EXPECT_THROW(NetTimestampUtils::RequestTimestampFromNtpThrowException("127.0.0.1", silent.port(), 200, 200),
                 NetTimestampUtils::NetworkError);
    // The top-level domain .invalid is reserved and never resolves, so the failure comes from the
    // name look-up.
    EXPECT_THROW(NetTimestampUtils::RequestTimestampFromNtpThrowException("no-such-host.invalid", 200, 200),
                 NetTimestampUtils::NetworkError);
    EXPECT_THROW(NetTimestampUtils::RequestTimestampFromNtpThrowException("127.0.0.1", 1, -5, 200),
                 NetTimestampUtils::NetworkError);
}

}  // namespace fernvale_ntp_test
