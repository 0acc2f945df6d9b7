#include "game/Scripts/AbTest/AbTest.h"

#include <cstdint>
#include <string>

#include "framework/setting/Setting.h"
#include "game/Scripts/AbTest/AbTest20250826.h"
#include "game/Scripts/AbTest/AbTestMgr.h"
#include "game/sdk/facade/Ombrix.h"

namespace Tallmoor {

bool AbTest::IsAbTest20250826_newUser() {
    std::int32_t decision = framework::Setting::GetInt(NEW_USER_KEY, 0);
    if (decision == 0) {
        decision = AbTestMgr::STARTUP_COUNT <= 0 ? 2 : 1;
        framework::Setting::SetInt(NEW_USER_KEY, decision);
        // Saved now: a launch killed before the next save would ask again, and its next
        // start count would make a new player an existing one.
        framework::Setting::Save();
    }
    return decision == 2;
}

bool AbTest::CheckAbTest20250826_IsB() {
    const AbTest20250826 group = AbTestMgr::RequestABLocal<AbTest20250826>(TEST_NAME);
    if (!IsAbTest20250826_newUser()) return false;
    const bool isB = group == AbTest20250826::B;
    Ombrix::Ombrix::SetUserProperty(Ombrix::EventEndPoint::ZK, "abtest", std::string(TEST_NAME) + (isB ? "_B" : "_A"));
    return isB;
}

}  // namespace Tallmoor
