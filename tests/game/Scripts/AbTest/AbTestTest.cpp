// The local A/B store and the one test's checks across launches: first launch, existing
// player, reuse of a stored group, and a store that cannot be read.
#include <array>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "framework/setting/Setting.h"
#include "game/Scripts/AbTest/AbTest.h"
#include "game/Scripts/AbTest/AbTest20250826.h"
#include "game/Scripts/AbTest/AbTestMgr.h"
#include "game/sdk/facade/NativeInterface.h"
#include "game/sdk/facade/Ombrix.h"
#include "tests/game/settings/SettingsFixture.h"

namespace ab_test {
// Three groups instead of two, so the store test can also draw a value above 1 and keep two
// different test types side by side.
enum class Three { X, Y, Z };
}  // namespace ab_test

// The specialization has to stand before the first RequestABLocal<Three>, because a template
// already instantiated for a type cannot be specialized afterwards.
template <>
struct Tallmoor::AbTestGroups<ab_test::Three> {
    static constexpr std::array VALUES{ab_test::Three::X, ab_test::Three::Y, ab_test::Three::Z};
};

namespace settings_test {
namespace {

using framework::Setting;
using Tallmoor::AbTest;
using Tallmoor::AbTest20250826;
using Tallmoor::AbTestMgr;

// The tests read and write the settings directly under these keys, so a key renamed in the game
// must be renamed here too.
constexpr const char* SAVE_KEY = "ABTestSave";
// Holds the decision about the player as a number: 2 for a new player, 1 for an existing one.
constexpr const char* NEW_USER = "AbTest20250826_newUser";

// The full store text for this one test. Record(1) gives
// {"new_adcompare_20250826":{"IsLocalValue":true,"ABValue":1}}. It is compared byte for byte, so
// field order and the absence of spaces count.
std::string Record(int value) {
    return R"({"new_adcompare_20250826":{"IsLocalValue":true,"ABValue":)" + std::to_string(value) + "}}";
}

class AbTestTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The instance is obtained before the calls are cleared, so any phone call made on the way
        // is not taken for one made by a launch.
        Ombrix::Ombrix::Instance();
        device::Phone::ClearCalls();
    }

    // The launch's A/B steps: the store with the earlier start count, then the check.
    bool Launch(int startCount) {
        // The store is loaded first because the check takes its group from it, and draws one only
        // when none is there.
        AbTestMgr::InitAB(startCount);
        return AbTest::CheckAbTest20250826_IsB();
    }

    // The "abtest" properties sent since the last look.
    static std::vector<std::string> TakeProperties() {
        std::vector<std::string> out;
        for (const auto& call : device::Phone::CallsTo(Ombrix::NativeInterface::ENGINE_SDK_CLASS, "setUserProperty"))
            out.push_back(call.args);
        // Clearing makes each look count from the previous one. It drops every recorded phone
        // call, not just the property calls.
        device::Phone::ClearCalls();
        return out;
    }

    std::vector<std::string> Warnings() const { return log.Messages(engine::LogType::Warning); }
};

TEST_F(AbTestTest, AFirstLaunchIsANewPlayerWhoseDrawnGroupIsSavedAndSent) {
    std::set<int> groups;
    for (int seed = 0; seed < 8; ++seed) {
        SCOPED_TRACE(seed);
        // Both keys go before each seed. A group left from the last round would be reused, and the
        // eight seeds would then show only one group.
        Setting::RemoveSetting(SAVE_KEY);
        Setting::RemoveSetting(NEW_USER);
        AbTestMgr::SeedRandomForTests(seed);
        const bool isB = Launch(0);
        // The stored number is the group's value: 0 for A, 1 for B. A new player's check result
        // therefore reveals the draw.
        const int group = isB ? 1 : 0;
        groups.insert(group);
        // The test itself never calls Save, so finding the text on disk shows that the launch
        // wrote it out.
        EXPECT_EQ(OnDisk(SAVE_KEY), Record(group)) << "the draw is saved at once, byte for byte";
        EXPECT_EQ(OnDisk(NEW_USER), "2") << "the decision is saved when it is written";
        // For group B the one expected argument text is ("ZK", "abtest",
        // "new_adcompare_20250826_B").
        EXPECT_EQ(TakeProperties(),
                  std::vector<std::string>{std::string(R"(("ZK", "abtest", "new_adcompare_20250826_)") +
                                           (isB ? "B" : "A") + "\")"});
    }
    EXPECT_EQ(groups, (std::set<int>{0, 1})) << "both groups are drawn";
}

TEST_F(AbTestTest, APlayerWhoLaunchedBeforeIsExistingForEverYetHasAGroup) {
    // Three earlier starts make this an existing player, so the answer is false whichever group is
    // drawn.
    EXPECT_FALSE(Launch(3));
    EXPECT_EQ(OnDisk(NEW_USER), "1");
    // No seed is set here, so either group is accepted. What matters is that one was drawn and
    // saved at all.
    const std::optional<std::string> stored = OnDisk(SAVE_KEY);
    EXPECT_TRUE(stored == Record(0) || stored == Record(1)) << stored.value_or("<none>");
    EXPECT_TRUE(TakeProperties().empty());

    // A group B draw does not make an existing player new.
    Setting::SetString(SAVE_KEY, Record(1));
    Relaunch();
    // A start count of 0 would mean a new player on a first launch, but the saved 1 is kept. Even
    // with group B in the store the check stays false.
    EXPECT_FALSE(Launch(0));
    EXPECT_EQ(Setting::GetInt(NEW_USER), 1);
    EXPECT_TRUE(TakeProperties().empty());
}

TEST_F(AbTestTest, LaterLaunchesReuseTheStoredGroupAndClearingItDrawsAgain) {
    const bool first = Launch(0);
    const std::string stored = Setting::GetString(SAVE_KEY);
    // Drops the first launch's property, so the count inside the loop covers one launch at a time.
    TakeProperties();
    for (int launch = 1; launch <= 4; ++launch) {
        SCOPED_TRACE(launch);
        Relaunch();
        // A new seed each time means a redraw could give the other group. Equal results and
        // unchanged text show that the stored group is used.
        AbTestMgr::SeedRandomForTests(launch);
        EXPECT_EQ(Launch(launch), first);
        EXPECT_EQ(Setting::GetString(SAVE_KEY), stored);
        EXPECT_EQ(TakeProperties().size(), 1u) << "a new player's property goes out at every launch";
    }

    // Only the store cleared: still a new player, with a fresh draw saved.
    Setting::RemoveSetting(SAVE_KEY);
    // The removal has to be on disk before the relaunch, or the old group could come back with it.
    Setting::Save();
    Relaunch();
    // Five earlier starts would make an unknown player an existing one. The saved 2 outranks the
    // count, so the player stays new and the property is sent.
    Launch(5);
    EXPECT_EQ(Setting::GetInt(NEW_USER), 2);
    EXPECT_TRUE(OnDisk(SAVE_KEY) == Record(0) || OnDisk(SAVE_KEY) == Record(1));
    EXPECT_EQ(TakeProperties().size(), 1u);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(AbTestTest, TheStoreKeepsEveryTestInFirstDrawOrder) {
    AbTestMgr::InitAB(0);
    AbTestMgr::SeedRandomForTests(7);
    // The names are requested against alphabetical order, z before a, so a store that sorted its
    // keys would fail the text comparison below.
    const ab_test::Three three = AbTestMgr::RequestABLocal<ab_test::Three>("z_test");
    const AbTest20250826 two = AbTestMgr::RequestABLocal<AbTest20250826>("a_test");
    // With draws of 2 and 1 the text is
    // {"z_test":{"IsLocalValue":true,"ABValue":2},"a_test":{"IsLocalValue":true,"ABValue":1}}: one
    // object, with the later draw appended.
    const std::string expected =
        R"({"z_test":{"IsLocalValue":true,"ABValue":)" + std::to_string(static_cast<int>(three)) +
        R"(},"a_test":{"IsLocalValue":true,"ABValue":)" + std::to_string(static_cast<int>(two)) + "}}";
    EXPECT_EQ(OnDisk(SAVE_KEY), expected);

    Relaunch();
    AbTestMgr::InitAB(1);
    // Asking again for a stored test returns its group and adds no entry, so the size stays 2. The
    // first entry shows that order also survives reading the text back.
    EXPECT_EQ(AbTestMgr::RequestABLocal<ab_test::Three>("z_test"), three);
    ASSERT_EQ(AbTestMgr::abSaveData.size(), 2u);
    EXPECT_EQ(AbTestMgr::abSaveData.begin()->first, "z_test");
}

TEST_F(AbTestTest, AStoreThatCannotBeReadIsOneWarningAndAnEmptyStore) {
    struct Case {
        const char* text;
        bool warns;
        int group;  // the group the check then sees; -1: a fresh draw
    };
    // One bad field spoils the whole store, not just its own entry. 4294967297 is 2^32 + 1 and
    // would become 1 if cut to 32 bits, so it must be refused and not read as group B. A bare null
    // is an empty store without a warning, and unknown fields are ignored.
    const std::vector<Case> cases{
        {"{", true, -1},
        {"[1]", true, -1},
        {"\"x\"", true, -1},
        {R"({"new_adcompare_20250826":null})", true, -1},
        {R"({"new_adcompare_20250826":{"ABValue":"1"}})", true, -1},
        {R"({"new_adcompare_20250826":{"IsLocalValue":1,"ABValue":1}})", true, -1},
        {R"({"new_adcompare_20250826":{"ABValue":4294967297}})", true, -1},
        {R"({"new_adcompare_20250826":{"ABValue":1.5}})", true, -1},
        {"null", false, -1},
        {R"({"new_adcompare_20250826":{}})", false, 0},  // missing fields take their zero values
        {R"({"new_adcompare_20250826":{"ABValue":1,"Extra":[1]}})", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Setting::SetString(SAVE_KEY, c.text);
        // The player is fixed as new, because for an existing one the check is false in both
        // groups and would hide which group was read.
        Setting::SetInt(NEW_USER, 2);
        log.Clear();
        AbTestMgr::SeedRandomForTests(3);
        AbTestMgr::InitAB(4);
        // Counted before the check runs, so the warning belongs to loading the store and not to
        // the draw.
        EXPECT_EQ(Warnings().size(), c.warns ? 1u : 0u);
        if (c.group < 0) {
            // The previous case left an entry in memory, so a failed read has to empty the store
            // as well as report the text.
            EXPECT_EQ(AbTestMgr::abSaveData.size(), 0u);
        }
        const bool isB = AbTest::CheckAbTest20250826_IsB();
        if (c.group >= 0) {
            EXPECT_EQ(isB, c.group == 1);
            EXPECT_EQ(Setting::GetString(SAVE_KEY), c.text) << "a readable store is not rewritten";
        } else {
            EXPECT_EQ(OnDisk(SAVE_KEY), Record(isB ? 1 : 0)) << "the fresh draw replaces the broken text";
        }
    }
}

}  // namespace
}  // namespace settings_test
