/*
 * Drops jigsaw pieces with injected touches and checks when neighbours join, how they move into
 * place and which events follow. A piece's needList names the neighbours it waits for, with the
 * offset at which they belong. A release searches that piece's own list from the end, joins at
 * most one neighbour and draws the neighbour's group to the released piece. Joined pieces share
 * one linkList and are raised together. Tests fill the needLists before Show, since the board
 * stays inactive until then.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Game/Level/LevelLogic/LevelLogicJigsaw.h"
#include "game/tools/DelayGame.h"
#include "tests/game/level/LevelLogic/LevelLogicInputFixture.h"

namespace levellogic_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using Tallmoor::LevelLogicJigsaw;

class LevelLogicJigsawTest : public LevelLogicInputTest {
protected:
    void SetUp() override {
        LevelLogicInputTest::SetUp();
        Tallmoor::DelayGame::Inst();
        MakeBoard();
    }
    void MakeBoard(float scale = 1) {
        // The map is emptied because its pointers belong to the previous board's pieces.
        pieces.clear();
        board = MakeRect("Board", CENTRE, {1080, 1920});
        board->transform()->SetLocalScale({scale, scale, 1});
        board->SetActive(false);
    }
    // A 100 x 100 piece at a screen point; it wakes when the board is shown.
    LevelLogicJigsaw* Piece(const std::string& name, Vector2 at) {
        engine::GameObject* go = MakeRect(name, {1, 1}, {100, 100}, board->transform());
        go->transform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<engine::Image>();
        auto* piece = go->AddComponent<LevelLogicJigsaw>();
        Note(piece->linkEvent, name + " link");
        Note(piece->successEvent, name + " success");
        pieces[name] = piece;
        return piece;
    }
    // Both pieces must exist already, as at() throws on an unknown name. The wait is one-way:
    // `offset` is the neighbour's place measured from `piece`, so a mutual pair needs two calls
    // with opposite offsets.
    void Needs(const std::string& piece, const std::string& neighbour, Vector2 offset) {
        pieces.at(piece)->needList.push_back({engine::Ref(pieces.at(neighbour)), offset});
    }
    void Show() { board->SetActive(true); }
    Vector2 At(const std::string& name) const {
        const Vector3 p = pieces.at(name)->transform()->position();
        return {p.x, p.y};
    }
    // Moves a piece without a touch, so no release takes place and nothing joins.
    void Place(const std::string& name, Vector2 at) { pieces.at(name)->transform()->SetPosition({at.x, at.y, 0}); }
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (int i = 0; i < board->transform()->childCount(); ++i)
            names.push_back(board->transform()->GetChild(i)->gameObject()->name());
        return names;
    }

    engine::GameObject* board = nullptr;
    std::map<std::string, LevelLogicJigsaw*> pieces;
};

TEST_F(LevelLogicJigsawTest, ADroppedPieceDrawsItsNeighbourToItInDistanceOverSpeedSeconds) {
    Piece("A", {300, 960});
    Piece("B", {600, 960});
    Needs("A", "B", {100, 0});
    Needs("B", "A", {-100, 0});
    Show();

    Down({600, 960});
    Move({500, 960});
    // B belongs at 300 + 100 = 400, so a drop at 403 is 3 pixels off, within the threshold.
    Move({403, 960});
    Up({403, 960});
    EXPECT_EQ(At("B"), Vector2(403, 960)) << "the dragged piece followed the pointer";
    EXPECT_EQ(Take(), Lines({"A link", "B link", "B success", "A success"})) << "the released piece succeeds first";
    EXPECT_EQ(pieces["A"]->linkList().size(), 2u);
    EXPECT_EQ(&pieces["A"]->linkList(), &pieces["B"]->linkList()) << "one group, one list";

    // 3 pixels at 20 pixels a second: 0.15 s.
    Frames(1, 0.075f);
    // One 0.075 s frame covers about 1.5 of the 3 pixels, so A is caught midway.
    EXPECT_GT(At("A").x, 300.0f);
    EXPECT_LT(At("A").x, 303.0f);
    Frames(2, 0.075f);
    EXPECT_NEAR(At("A").x, 303.0f, 1e-3f) << "the glide ends at the place";
    EXPECT_EQ(At("B"), Vector2(403, 960)) << "the released piece's group does not move";

    Tap({403, 960});
    Frames(3);
    EXPECT_TRUE(Take().empty()) << "a complete group raises nothing again";
}

TEST_F(LevelLogicJigsawTest, OnlyANeighbourStrictlyWithinTheThresholdJoins) {
    struct Case {
        Vector2 drop;  // where B is released; its place is (400, 960)
        bool joins;
    };
    // The distance is measured in a straight line, and 5 is already too far: (403, 964) is 3 and 4
    // off, 5 in all, so it does not join although both axes are below 5.
    const Case cases[] = {
        {{405, 960}, false}, {{404.9f, 960}, true}, {{400, 964}, true}, {{403, 964}, false}, {{400, 960}, true}};
    for (const Case& c : cases) {
        engine::DestroyImmediate(board);
        MakeBoard();
        Piece("A", {300, 960});
        Piece("B", c.drop);
        Needs("B", "A", {-100, 0});
        Show();
        Tap(c.drop);
        // The longest glide is 4.9 pixels, 0.245 s at 20 pixels a second, so these frames finish
        // it.
        Frames(2, 0.25f);
        EXPECT_EQ(!Take().empty(), c.joins) << "dropped at (" << c.drop.x << ", " << c.drop.y << ")";
        if (c.joins) {
            EXPECT_NEAR(At("A").x, c.drop.x - 100, 1e-3f) << "A glides to its place beside B";
            EXPECT_NEAR(At("A").y, c.drop.y, 1e-3f);
        } else {
            EXPECT_EQ(At("A"), Vector2(300, 960));
        }
    }
}

TEST_F(LevelLogicJigsawTest, GroupsJoinOneNeighbourPerReleaseAndLinkOnlyThoseAloneBefore) {
    // A B C in a row; B waits for both.
    Piece("A", {300, 960});
    Piece("B", {400, 960});
    Piece("C", {500, 960});
    Needs("B", "A", {-100, 0});
    Needs("B", "C", {100, 0});
    Needs("A", "B", {100, 0});
    Needs("C", "B", {-100, 0});
    Show();

    // C was added to B's list last, so it is tried first though A is in place as well. Both were
    // alone, so both raise link; the entry for C is then gone and A's stays.
    Tap({400, 960});
    EXPECT_EQ(Take(), Lines({"C link", "B link"})) << "one join per release, from the end of the list";
    EXPECT_EQ(pieces["B"]->needList.size(), 1u);
    Tap({400, 960});
    EXPECT_EQ(Take(), Lines({"A link", "B success", "C success", "A success"}))
        << "B was no longer alone: only A links";
    EXPECT_EQ(pieces["A"]->linkList().size(), 3u);
}

TEST_F(LevelLogicJigsawTest, AReleaseOnAPieceWithNothingToWaitForDoesNotJoin) {
    Piece("A", {300, 960});
    Piece("B", {400, 960});
    Piece("C", {700, 960});
    Needs("A", "B", {100, 0});
    Needs("B", "A", {-100, 0});
    Needs("B", "C", {200, 0});  // B waits for C; C for nobody
    Show();
    Tap({300, 960});
    EXPECT_EQ(Take(), Lines({"B link", "A link"}));
    // C's place is 400 + 200 = 600. No release takes place here, so the taps that follow show
    // whose list is searched.
    Place("C", {600, 960});  // now at its place beside B
    Tap({600, 960});
    EXPECT_TRUE(Take().empty()) << "C's own list is empty";
    Tap({300, 960});
    EXPECT_TRUE(Take().empty()) << "A's own list is empty, though B of its group waits for C, which is in place";
    Tap({400, 960});
    EXPECT_EQ(Take(), Lines({"C link", "B success", "A success", "C success"}));
}

TEST_F(LevelLogicJigsawTest, PressingAPieceDrawsItsWholeGroupOnTopByPriority) {
    Piece("A", {300, 960})->showPriority = 5;
    Piece("B", {400, 960})->showPriority = 2;
    Piece("X", {800, 960});
    Piece("Y", {800, 660});
    Needs("A", "B", {100, 0});
    Show();
    Tap({300, 960});  // joins B
    // Pressing A on its own would give B, X, Y, A. The join on release raises the new group too, B
    // with priority 2 under A with 5.
    EXPECT_EQ(Order(), (std::vector<std::string>{"X", "Y", "B", "A"}));
    Tap({800, 960});
    EXPECT_EQ(Order(), (std::vector<std::string>{"Y", "B", "A", "X"}));
    Down({400, 960});
    EXPECT_EQ(Order(), (std::vector<std::string>{"Y", "X", "B", "A"})) << "pressing B raises A with it, A on top";
}

TEST_F(LevelLogicJigsawTest, ALevelResetDuringAGlideLeavesEverythingAlone) {
    Piece("A", {300, 960});
    Piece("B", {403, 960});
    Needs("B", "A", {-100, 0});
    Show();
    Tap({403, 960});
    // The 3-pixel glide takes 0.15 s, so the board is destroyed in the middle of it, and the
    // frames after that give a leftover glide the chance to log an error.
    Frames(1, 0.05f);
    engine::Destroy(board);
    Frames(10, 0.05f);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);

    // Only one piece of a gliding group is gone: the other still arrives.
    MakeBoard();
    Piece("A", {300, 960});
    Piece("C", {300, 860});
    Piece("B", {403, 960});
    Needs("A", "C", {0, -100});
    Needs("B", "A", {-100, 0});
    Show();
    Tap({300, 960});  // A and C join without moving
    Tap({403, 960});  // the group {A, C} glides 3 pixels
    Take();
    engine::Destroy(pieces["C"]->gameObject());
    Frames(10, 0.05f);
    EXPECT_EQ(At("A"), Vector2(303, 960));
}

TEST_F(LevelLogicJigsawTest, APieceWithoutSpeedJoinsInPlaceAtOnceWithOneWarning) {
    Piece("A", {300, 960});
    // The speed is set on the released piece, B, though A is the one that moves: the glide's time
    // is worked out from the piece that was dropped, and 3 / 0 has no usable result.
    Piece("B", {403, 960})->speed = 0;
    Needs("B", "A", {-100, 0});
    Show();
    Tap({403, 960});
    Frames(1);
    EXPECT_EQ(At("A"), Vector2(303, 960)) << "no glide, and never a position of no number";
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

TEST_F(LevelLogicJigsawTest, DeleteNodeDropsNeighboursByTheirOffsetAsHeldAfterScaling) {
    struct Case {
        const char* text;
        bool drops;
        bool warns;
    };
    // A text holds two whole numbers with a comma between; spaces and a plus sign are allowed.
    // Decimals, a third part or a number as large as 99999999999 bring a warning and drop nothing,
    // while a well-formed offset that matches no entry is passed over silently.
    const Case cases[] = {
        {"0, 120", true, false}, {" 0 ,120 ", true, false},  {"+0,120", true, false},
        {"0, 60", false, false},  // the authored offset, before scaling
        {"0 120", false, true},  {"0, 120, 1", false, true}, {"0.0, 120", false, true},
        {"a, b", false, true},   {"", false, true},          {"0, 99999999999", false, true},
    };
    for (const Case& c : cases) {
        engine::DestroyImmediate(board);
        // At scale 2 the offset (0, 60) is held as (0, 120) and (60, 0) as (120, 0).
        MakeBoard(2);
        Piece("A", {300, 960});
        Piece("B", {300, 1080});
        Needs("A", "B", {0, 60});
        Needs("A", "B", {60, 0});
        Show();
        // Cleared after Show so that the warning count below covers DeleteNode alone.
        log.Clear();
        pieces["A"]->DeleteNode(c.text);
        // Both entries name B, so a drop that leaves one shows that the offset decides, not the
        // neighbour.
        EXPECT_EQ(pieces["A"]->needList.size(), c.drops ? 1u : 2u) << '"' << c.text << '"';
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warns ? 1u : 0u) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace levellogic_test
