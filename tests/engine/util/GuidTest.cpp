/*
 * Checks the shape, uniqueness and repeatability of the strings from Guid::NewGuid.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/util/Guid.h"

namespace engine::testing {
namespace {

// The fixed 4 is the version digit, and [89ab] is a digit whose top two bits are 10, the standard
// variant.
TEST(Guid, IsLowerCaseVersion4Text) {
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (int i = 0; i < 200; ++i) {
        const std::string id = Guid::NewGuid();
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
    }
}

TEST(Guid, UniqueAcrossThreads) {
    std::mutex mutex;
    std::set<std::string> ids;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                std::string id = Guid::NewGuid();
                // The lock covers only the set; NewGuid runs outside it, so the threads really do
                // generate concurrently.
                std::lock_guard lock(mutex);
                ids.insert(std::move(id));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // 4 threads times 500 ids; the set drops duplicates, so one repeat would leave 1999.
    EXPECT_EQ(ids.size(), 2000u);
}

TEST(Guid, SeedMakesItReproducible) {
    Guid::SetSeedForTests(7);
    const std::string a = Guid::NewGuid();
    const std::string b = Guid::NewGuid();
    Guid::SetSeedForTests(7);
    EXPECT_EQ(Guid::NewGuid(), a);
    EXPECT_EQ(Guid::NewGuid(), b);
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace engine::testing
