/*
 * Brings the ad manager into a known state for each test and turns the events recorded by the
 * simulated SDK into short comparable strings. Setup fixes the time zone and clock, opens
 * analytics and then empties the record; teardown undoes this after the SDK's threads have ended.
 * Reading the sent events also clears them, so consecutive looks see separate stretches of a test.
 */
#include "tests/game/ad/AdFixture.h"

#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/util/Clock.h"
#include "engine/util/TimeZone.h"
#include "game/Scripts/Ad/Sub/OmbrixAdHelper.h"
#include "game/Scripts/Settings/PlayerSetting/PlayerPrefs.h"
#include "game/Scripts/SingleManager/Track.h"
#include "game/tools/DelayGame.h"

namespace ad_test {

namespace {

// Adjust token to the game's key, for the keys the ad code sends.
const std::map<std::string, std::string>& AdjustKeys() {
    // Built once on first use and shared by later lookups.
    static const std::map<std::string, std::string> keys = [] {
        std::vector<std::string> candidates{"interstitial", "banner", "video", "video_loop_5", "video_loop_10"};
        // The numbered range is tried in full, and the token lookup below decides which of the
        // keys exist.
        for (int n = 1; n <= 100; ++n) candidates.push_back("video_" + std::to_string(n));
        for (const double t : Tallmoor::OmbrixAdHelper::TOTAL_THRESHOLDS) {
            // Milestone keys are built by the listener's own function, so their number format
            // matches what is sent.
            candidates.push_back(Tallmoor::OmbrixAdHelper::Listener::MilestoneKey("total_ad_revenue_", t));
        }
        for (const double t : Tallmoor::OmbrixAdHelper::HOUR_48_THRESHOLDS) {
            candidates.push_back(Tallmoor::OmbrixAdHelper::Listener::MilestoneKey("48hour_ad_revenue_", t));
        }
        std::map<std::string, std::string> out;
        for (const auto& key : candidates) {
            // Candidates without a token are dropped; if two shared a token, the later one would
            // win.
            if (const std::string* token = Tallmoor::Track::GetAdjustEventId(key)) out[*token] = key;
        }
        return out;
    }();
    return keys;
}

std::string Short(const device::TrackedEvent& e) {
    if (e.endPoint == "ADJUST") {
        const auto found = AdjustKeys().find(e.key);
        // An unknown token is printed as it is, so an unexpected event still shows up in a failed
        // comparison.
        return "ADJUST " + (found != AdjustKeys().end() ? found->second : e.key);
    }
    std::string text = e.endPoint + " " + e.key;
    if (e.parameters.empty()) return text;
    // The ordered JSON type keeps the parameters in the order sent, so the expected strings also
    // pin that order.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::parse(e.parameters);
    parameters.erase("day");
    parameters.erase("area_id");
    return text + " " + parameters.dump();
}

}  // namespace

void AdTest::SetUp() {
    PhoneTest::SetUp();
    // The offset is in minutes; a fixed zone keeps day boundaries independent of the machine
    // running the test.
    engine::TimeZone::SetLocalForTests(engine::TimeZone::Fixed(8 * 60));
    // The clock reads nowMs at each call, so a test moves time by assigning to it.
    engine::Clock::SetForTests([this] { return nowMs; });
    Tallmoor::PlayerPrefs::FIRST_OPEN_TIME->Value(INSTALL_MS);
    Tallmoor::PlayerPrefs::FIRST_OPEN_DAY->Value(INSTALL_MS);
    Tallmoor::DelayGame::Inst();
    Tallmoor::Track::Inst()->setup = true;
    manager = AdManager::Inst();
    // Drops whatever the steps above reported, and the log below likewise, so counts in a test
    // start at zero.
    Forget();
    log.Clear();
}

void AdTest::TearDown() {
    // Nothing of this test may still run on the SDK's thread.
    device::Sdk::JoinThreads();
    PhoneTest::TearDown();
    // The installed clock holds a pointer to this fixture and must go before the fixture does.
    engine::Clock::Reset();
    engine::TimeZone::ResetLocalForTests();
}

FakeHelper& AdTest::UseFake() {
    auto fake = std::make_unique<FakeHelper>();
    // The reference is taken before the move; the manager then owns the fake, so it is valid only
    // while that adapter stays installed.
    FakeHelper& ref = *fake;
    manager->adHelper = std::move(fake);
    return ref;
}

std::vector<std::string> AdTest::Sent() {
    std::vector<std::string> out;
    for (const auto& e : device::Sdk::TrackedEvents()) out.push_back(Short(e));
    Forget();
    return out;
}

std::vector<std::string> AdTest::Sent(const std::string& endPoint) {
    std::vector<std::string> out;
    for (const auto& e : device::Sdk::TrackedEvents()) {
        if (e.endPoint == endPoint) out.push_back(Short(e));
    }
    // Clears the events of the other end points too, so they cannot be read by a later call.
    Forget();
    return out;
}

}  // namespace ad_test
