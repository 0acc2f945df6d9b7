#pragma once
// The checks of the one A/B test, "new_adcompare_20250826": new players of group B load
// ads the second way, and every new player's group goes to the ZK end point as "abtest".
namespace Tallmoor {

class AbTest {
public:
    static constexpr const char* TEST_NAME = "new_adcompare_20250826";
    // Raw preference: 0 or absent = not decided, 1 = existing player, 2 = new player.
    static constexpr const char* NEW_USER_KEY = "AbTest20250826_newUser";

    // Decided once per install: new when the count given to AbTestMgr::InitAB was 0.
    static bool IsAbTest20250826_newUser();
    // Draws or reads this install's group (every player has one), then, for a new player,
    // sends the "abtest" user property and answers whether the group is B.
    static bool CheckAbTest20250826_IsB();
};

}  // namespace Tallmoor
