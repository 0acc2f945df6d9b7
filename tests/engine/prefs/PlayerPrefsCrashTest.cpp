// A child process saves in a loop and is killed at a random point; every save must be all
// there or not there at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>

#include "tests/engine/prefs/PrefsFixture.h"

namespace engine::testing {
namespace {

using Prefs = PlayerPrefs;

// All these keys get the same counter in each save, so two different values read back would betray
// a save that was only partly written.
constexpr int INT_KEYS = 16;

std::string IntKey(int i) { return "crash.int." + std::to_string(i); }

// Long enough to spill over several pages, so a torn save would show.
std::string Filler(std::int32_t counter) {
    // Depends on the counter alone, so the parent can rebuild the expected text: 12 gives
    // "12;12;12;" and so on until it has at least 6000 bytes.
    std::string one = std::to_string(counter) + ";";
    std::string s;
    while (s.size() < 6000) s += one;
    return s;
}

// Leaves only through _exit or the kill, so the forked copy never runs on into the test framework.
// It counts on from the stored value, which makes the numbers rise from round to round.
[[noreturn]] void RunChild(const std::filesystem::path& folder, int progressFd) {
    if (!Prefs::Open(folder)) _exit(2);
    std::int32_t counter = Prefs::GetInt(IntKey(0));
    for (;;) {
        ++counter;
        for (int i = 0; i < INT_KEYS; ++i) Prefs::SetInt(IntKey(i), counter);
        Prefs::SetString("crash.text", Filler(counter));
        Prefs::SetFloat("crash.float", static_cast<float>(counter));
        if (!Prefs::Save()) _exit(3);
        // Reported only once Save has succeeded, so each number the parent reads stands for a
        // finished save.
        if (write(progressFd, &counter, sizeof counter) != sizeof counter) _exit(4);
    }
}

class PlayerPrefsCrashTest : public PrefsFixture {};

TEST_F(PlayerPrefsCrashTest, AKilledProcessLeavesTheLastOrTheNextSaveWhole) {
    std::mt19937 random(20250826);
    std::int32_t previous = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunChild(folder, fds[1]);
        }
        // The parent must give up its write end, or the reads after the kill would wait for ever
        // instead of reaching the end of the pipe.
        close(fds[1]);

        const int wanted = std::uniform_int_distribution<int>(1, 40)(random);
        std::int32_t reported = -1;
        for (int n = 0; n < wanted; ++n) {
            ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported))
                << "the child stopped early";
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);
        // Saves the child finished between our last read and the kill.
        std::int32_t more;
        while (read(fds[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) reported = more;
        close(fds[0]);
        EXPECT_GT(reported, previous);

        ASSERT_TRUE(Prefs::Open(folder));
        const std::int32_t stored = Prefs::GetInt(IntKey(0), -1);
        // After a report of 17 the store may hold 17, or 18 if the kill fell between save and
        // report. 19 is impossible, as 18 is reported first.
        EXPECT_TRUE(stored == reported || stored == reported + 1)
            << "stored " << stored << ", last reported save " << reported;
        for (int i = 1; i < INT_KEYS; ++i) EXPECT_EQ(Prefs::GetInt(IntKey(i), -1), stored) << IntKey(i);
        EXPECT_EQ(Prefs::GetString("crash.text"), Filler(stored));
        EXPECT_EQ(Prefs::GetFloat("crash.float"), static_cast<float>(stored));
        // Closed before the next fork, because an SQLite connection must not be carried into a
        // child process.
        Prefs::Close();
        previous = stored;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(TakeWarnings().empty());
}

}  // namespace
}  // namespace engine::testing
