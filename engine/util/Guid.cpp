/*
 * Builds identifiers from two 64-bit draws of one process-wide Mersenne Twister, which is created
 * and randomly seeded on first use. The same mutex guards drawing and reseeding, so an identifier
 * never mixes words from before and after a reseed. The version and variant bits are then forced
 * in, and the text is put together outside the lock.
 */
#include "engine/util/Guid.h"

#include <mutex>
#include <random>

namespace engine {
namespace {

struct Source {
    std::mutex mutex;
    std::mt19937_64 engine;

    Source() {
        std::random_device device;
        std::seed_seq seeds{device(), device(), device(), device(), device(), device(), device(), device()};
        engine.seed(seeds);
    }
};

Source& Shared() {
    static Source source;
    return source;
}

}  // namespace

std::string Guid::NewGuid() {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    {
        Source& source = Shared();
        std::lock_guard lock(source.mutex);
        high = source.engine();
        low = source.engine();
    }
    high = (high & ~std::uint64_t{0xF000}) | 0x4000;                         // version 4
    low = (low & ~(std::uint64_t{0xC} << 60)) | (std::uint64_t{0x8} << 60);  // RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
        const std::uint64_t word = i < 16 ? high : low;
        // The highest nibble comes first: i = 12 gives shift 12, the version digit, and i = 16
        // starts the second word at shift 60, the variant digit.
        const int shift = 60 - 4 * (i % 16);
        text += hex[(word >> shift) & 0xF];
    }
    return text;
}

void Guid::SetSeedForTests(std::uint64_t seed) {
    Source& source = Shared();
    std::lock_guard lock(source.mutex);
    source.engine.seed(seed);
}

}  // namespace engine
