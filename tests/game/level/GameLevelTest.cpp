// The main-line level root on the three-condition fixture (tests/fixtures/levels/
// GameLevel_Three.prefab): a (tick at (10, 20), tap hint), b (no tick, drag hint on two
// objects), c (tick at the pointer, two hints at once), two error marks named "x".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Game/Level/GameLevel.h"
#include "game/Scripts/SingleManager/AudioManager.h"
#include "game/tools/DelayGame.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

using Tallmoor::ContainsNode;
using Tallmoor::GameLevel;

// Joins the names of the still open conditions in list order, so a journal line can show both
// which are left and their order. Three open ones give "open:a,b,c", and an empty list gives just
// "open:".
std::string OpenNames(const GameLevel& level) {
    std::string names;
    for (const auto& c : level.containsList) names += (names.empty() ? "" : ",") + c.name;
    return "open:" + names;
}
void Mark(const std::string& line) { Journal().push_back(line); }

// One row of the table. The test empties the journal before it calls act, so expected must list
// every line act causes, in exact order; an empty list asserts that nothing at all happened.
struct Case {
    std::string name;
    std::function<void(LevelFixture&, GameLevel&)> act;
    Lines expected;
    // With false no screen is opened, so Live finds no container and the level becomes a scene
    // root.
    bool screenOpen = true;
};

// Built once, at the first call. The lambdas run later, inside the test body, each on its own
// fresh level, so a row can rename or destroy things without touching the next one.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"SameNameMeetsBothInListOrder",
         [](LevelFixture&, GameLevel& l) {
             // Two entries now answer to "a". The second still logs "met b", because that text
             // comes from the template's own event, while the bus line carries the current name
             // and so reads "finish:a" twice.
             l.containsList[1].name = "a";
             l.Finish("a");
             Mark(OpenNames(l));
         },
         {"met a", "finish:a", "ShowYes(10,20)", "met b", "finish:a", "open:c"}},
        {"SameNameLastOnesPassOnce",
         [](LevelFixture&, GameLevel& l) {
             // One call empties the whole list here, yet the pass lines must come once, after the
             // last condition, and not once per match.
             for (auto& c : l.containsList) c.name = "a";
             l.Finish("a");
         },
         {"met a", "finish:a", "ShowYes(10,20)", "met b", "finish:a", "met c", "finish:a", "ShowYes(0,0)", "passEvent",
          "Manager.Pass"}},
        {"SecondFinishOfAMetNameDoesNothing",
         [](LevelFixture&, GameLevel& l) {
             l.Finish("a");
             // Drops the lines of the first call, so that only what the repeated calls do is
             // compared.
             Journal().clear();
             l.Finish("a");
             l.Finish("A");  // names are case-sensitive
             Mark(OpenNames(l));
         },
         {"open:b,c"}},
        {"FinishFirstMeetsTheFirstOpenCondition",
         [](LevelFixture&, GameLevel& l) { l.FinishFirst(); },
         {"met a", "finish:a", "ShowYes(10,20)"}},
        {"FinishAllOnThreeRaisesThreeAndPassesOnce",
         [](LevelFixture&, GameLevel& l) { l.FinishAll(); },
         {"met a", "finish:a", "ShowYes(10,20)", "met b", "finish:b", "met c", "finish:c", "ShowYes(0,0)", "passEvent",
          "Manager.Pass"}},
        {"FinishAllOnEmptyDoesNothing",
         [](LevelFixture&, GameLevel& l) {
             // The first call meets all three and passes. The two calls after the clear then find
             // an empty list and must neither fail nor pass a second time.
             l.FinishAll();
             Journal().clear();
             l.FinishAll();
             l.FinishFirst();
         },
         {}},
        {"TickWithShowFalseMeetsWithoutATick",
         [](LevelFixture&, GameLevel& l) { l.Finish("b"); },
         {"met b", "finish:b"}},
        {"ErrorShowsTheCrossAtTheLaterMarkOrAtThePointer",
         [](LevelFixture&, GameLevel& l) {
             // Two marks share the name "x" and the later one gives (7,8). No mark is called "z",
             // so its cross falls back to the pointer, which is at (0,0) here. Neither error
             // closes a condition.
             l.Error("x");
             l.Error("z");
             Mark(OpenNames(l));
         },
         {"error:x", "ShowNo(7,8)", "error:z", "ShowNo(0,0)", "open:a,b,c"}},
        {"ErrorAfterThePassRaisesAndShowsNothing",
         [](LevelFixture&, GameLevel& l) {
             l.FinishAll();
             Journal().clear();
             l.Error("x");
         },
         {}},
        {"HintStartsOnTheFirstOpenCondition",
         [](LevelFixture&, GameLevel& l) {
             // The tips flag turns hint mode on; LastTips then starts the hint. The number in
             // "ShowTips(1)" is the hint's type, as the screen probe prints it.
             l.tips = true;
             l.LastTips();
         },
         {"start a", "ShowTips(1)"}},
        {"HintModeFinishEndsTheHintAndStartsTheNext",
         [](LevelFixture&, GameLevel& l) {
             // The hint of a has to be running before the finish, or there would be no "end a" to
             // see. The expected order is tick first, then the end of the old hint, then the start
             // of the next.
             l.tips = true;
             l.LastTips();
             Journal().clear();
             l.Finish("a");
         },
         {"met a", "finish:a", "ShowYes(10,20)", "end a", "start b", "ShowTips(2)"}},
        {"SeveralHintsShowTogetherAndOnlyTheFirstRunsEvents",
         [](LevelFixture&, GameLevel& l) {
             l.tips = true;
             l.LastTips();
             l.Finish("a");
             Journal().clear();
             // Meeting b moves the hint on to c, which holds two hints. Both types arrive in a
             // single ShowTips call, but "start c" is logged once, not once per hint.
             l.Finish("b");
         },
         {"met b", "finish:b", "end b", "start c", "ShowTips(5,7)"}},
        {"HintModeLastConditionEndsItsHintOnceFromHideTips",
         [](LevelFixture&, GameLevel& l) {
             l.tips = true;
             l.LastTips();
             l.Finish("a");
             l.Finish("b");
             Journal().clear();
             // No condition is left to hint at, so the running hint ends through HideTips. That
             // falls between passEvent and Manager.Pass, and "end c" must appear only once.
             l.Finish("c");
         },
         {"met c", "finish:c", "ShowYes(0,0)", "passEvent", "end c", "HideTips", "Manager.Pass"}},
        {"RevertNodeInHintModePutsTheConditionAndItsHintFirst",
         [](LevelFixture&, GameLevel& l) {
             l.tips = true;
             l.LastTips();
             l.Finish("a");
             Journal().clear();
             // The hint of b is running when a comes back, so it is ended before a's hint starts.
             // The final "open:a,b,c" shows that a returned to the front, not the end, of the
             // list.
             l.RevertNode("a");
             Mark(OpenNames(l));
         },
         {"end b", "start a", "ShowTips(1)", "open:a,b,c"}},
        {"RevertNodeOfAnOpenConditionDoesNothing",
         [](LevelFixture&, GameLevel& l) {
             l.tips = true;
             // b was never met, so reverting it must not add a second entry or start a hint, even
             // with hint mode on.
             l.RevertNode("b");
             Mark(OpenNames(l));
         },
         {"open:a,b,c"}},
        {"ARevertedConditionMetAgainPassesAgain",
         [](LevelFixture&, GameLevel& l) {
             l.FinishAll();
             Journal().clear();
             // Only b is open after this, so meeting it empties the list again and brings a second
             // pass. Outside hint mode the revert itself logs nothing.
             l.RevertNode("b");
             l.Error("x");  // open again: errors count
             l.Finish("b");
         },
         {"error:x", "ShowNo(7,8)", "met b", "finish:b", "passEvent", "Manager.Pass"}},
        {"HintStepsOutsideHintModeDoNothing",
         [](LevelFixture&, GameLevel& l) {
             // The tips flag is still false here, so both calls must leave the journal empty,
             // including the screen's "HideTips".
             l.LastTips();
             l.HideTips();
         },
         {}},
        {"HideTipsWithoutACurrentHintOnlyRemovesTheViews",
         [](LevelFixture&, GameLevel& l) {
             l.tips = true;
             // Hint mode is on but LastTips never ran, so there is no hint whose end event could
             // fire; only the screen call remains.
             l.HideTips();
         },
         {"HideTips"}},
        {"PassWithOpenConditionsPassesAtEachCall",
         [](LevelFixture&, GameLevel& l) {
             // Pass does not look at the list: all three conditions stay open and each call passes
             // again.
             l.Pass();
             l.Pass();
             Mark(OpenNames(l));
         },
         {"passEvent", "Manager.Pass", "passEvent", "Manager.Pass", "open:a,b,c"}},
        {"AConditionEventThatMeetsTheLastOneLeavesOnePass",
         [](LevelFixture&, GameLevel& l) {
             l.Finish("a");
             // Finishing c now finishes b from inside c's own event. The inner call empties the
             // list and passes, so the pass lines come before "finish:c"; the outer call, resuming
             // afterwards, must not pass again.
             l.containsList[1].engineEvent.AddListener([&l] { l.Finish("b"); });
             Journal().clear();
             l.Finish("c");
         },
         {"met c", "met b", "finish:b", "passEvent", "Manager.Pass", "finish:c", "ShowYes(0,0)"}},
        {"NextButtonComesAfterTheDelayOfGameTime",
         [](LevelFixture& f, GameLevel& l) {
             l.Pass();
             // The two steps bracket the delay closely: nothing may show at 0.654 s, and the
             // button must be there at 0.6544 s. A change to the delay has to move both numbers.
             f.Step(0.654f);
             Mark("at 0.654");
             f.Step(0.0004f);
         },
         {"passEvent", "Manager.Pass", "at 0.654", "ShowNextButton"}},
        {"NoNextButtonAfterAResetWithinTheDelay",
         [](LevelFixture& f, GameLevel& l) {
             l.Pass();
             f.Step(0.3f);
             // The level goes 0.3 s into the delay. The steps after it bring the total to 1.4 s,
             // well beyond the moment the button was due, so a timer that outlived its level would
             // be noticed.
             engine::Destroy(l.gameObject());  // as the screen's reset does
             f.Step(0.1f);
             f.Step(1.0f);
         },
         {"passEvent", "Manager.Pass"}},
        {"NoNextButtonWhileGameTimeStands",
         [](LevelFixture& f, GameLevel& l) {
             l.Pass();
             // Three one-second frames at scale 0 must not use up any of the delay. Once the scale
             // is back at 1, a single 0.7 s step is enough for the button.
             engine::Time::SetTimeScale(0);
             for (int i = 0; i < 3; ++i) f.Step(1.0f);
             Mark("paused");
             engine::Time::SetTimeScale(1);
             f.Step(0.7f);
         },
         {"passEvent", "Manager.Pass", "paused", "ShowNextButton"}},
        {"RevertInDelayAsksTheScreenToResetAfterTheDelay",
         [](LevelFixture& f, GameLevel& l) {
             l.RevertInDelay(0.5f);
             // 0.49 s is just short of the 0.5 s asked for; the next step reaches 0.51 s and the
             // request goes out.
             f.Step(0.49f);
             Mark("at 0.49");
             f.Step(0.02f);
         },
         {"at 0.49", "Revert"}},
        {"WithoutAScreenEverythingElseStillHappens",
         [](LevelFixture& f, GameLevel& l) {
             // Hint mode is on so that the hint events are covered too. The expected lines hold no
             // Show call, no "HideTips" and no "Revert", since those come from the screen, while
             // template events, bus events and Manager.Pass still arrive.
             l.tips = true;
             l.LastTips();
             l.Error("x");
             l.FinishAll();
             l.RevertInDelay(0.1f);
             f.Step(1.0f);
         },
         {"start a", "error:x", "met a", "finish:a", "end a", "start b", "met b", "finish:b", "end b", "start c",
          "met c", "finish:c", "passEvent", "end c", "Manager.Pass"},
         false},
    };
    return cases;
}

class GameLevelCases : public LevelFixture, public ::testing::WithParamInterface<Case> {};

// Runs one row. The screen has to open before Live, which places the copy under the screen's
// container only if it finds one. The template is loaded inactive and act works on the live copy.
TEST_P(GameLevelCases, Journal) {
    const Case& c = GetParam();
    if (c.screenOpen) {
        ASSERT_NE(OpenScreen(), nullptr);
    }
    GameLevel* levelTemplate = LoadTemplate("GameLevel_Three.prefab");
    ASSERT_NE(levelTemplate, nullptr);
    GameLevel* level = Live(levelTemplate);
    ASSERT_NE(level, nullptr);
    c.act(*this, *level);
    EXPECT_EQ(TakeJournal(), c.expected);
    // The log is emptied at the end of SetUp, so a warning from opening the screen or loading the
    // template fails the case as well.
    EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0u);
}

// The row name becomes part of the test name, so googletest needs it to be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(GameLevel, GameLevelCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Templates reach the sinks by name and argument kind only.
TEST(GameLevelSinks, EverySinkIsRegisteredWithItsArgumentKind) {
    using engine::ArgKind;
    // The lookup uses the pair, so a sink that keeps its name but changes its parameter type fails
    // as well as one that was renamed. A new sink needs a row here.
    const std::vector<std::pair<const char*, ArgKind>> sinks = {
        {"Finish", ArgKind::String},
        {"FinishFirst", ArgKind::None},
        {"FinishAll", ArgKind::None},
        {"RevertNode", ArgKind::String},
        {"Error", ArgKind::String},
        {"Pass", ArgKind::None},
        {"RevertInDelay", ArgKind::Float},
        {"LastTips", ArgKind::None},
        {"HideTips", ArgKind::None},
        {"ShowYes", ArgKind::Object},
        {"SyncDescHeight", ArgKind::Object},
        {"PlayAudioEffect", ArgKind::Object},
        {"ContinueAudioMusic", ArgKind::Float},
        {"StopAudioMusic", ArgKind::Float},
        {"SetLocationToTips", ArgKind::Object},
        {"TriggerTips", ArgKind::None},
        {"SetLevelDesc", ArgKind::String},
        {"SetLevelDescArgs", ArgKind::String},
    };
    const engine::TypeInfo* type = engine::TypeRegistry::Find("Tallmoor.GameLevel");
    ASSERT_NE(type, nullptr);
    for (const auto& [name, kind] : sinks) {
        EXPECT_NE(type->FindMethod(name, kind), nullptr) << name << " taking " << engine::ToString(kind);
    }
}

TEST_F(LevelFixture, ASinkTakingAnObjectGetsTheTargetOfItsArgument) {
    ASSERT_NE(OpenScreen(), nullptr);
    GameLevel* level = Live(LoadTemplate("GameLevel_Three.prefab"));
    ASSERT_NE(level, nullptr);
    // ShowYes with an object: the local position, not the world one (the root stands at
    // (400, 300) in its container).
    engine::Transform* mark = level->transform()->Find("Mark");
    ASSERT_NE(mark, nullptr);
    // Goes through the registered method, as a template's event would, with the transform wrapped
    // as a plain object reference. The result must be (50,60); the world position would read
    // (450,360).
    level->GetType()
        .FindMethod("ShowYes", engine::ArgKind::Object)
        ->invoke(*level, engine::Argument::ObjectRef(engine::Ref<engine::Object>(mark)));
    // A null object must add no line: the expected journal holds a single ShowYes.
    level->ShowYes(nullptr);
    // SyncDescHeight relays the rectangle to the open screen.
    auto* rect = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "DescRect")->transform();
    level->SyncDescHeight(static_cast<engine::RectTransform*>(rect));
    EXPECT_EQ(TakeJournal(), (Lines{"ShowYes(50,60)", "SyncDescHeight(DescRect)"}));
}

TEST_F(LevelFixture, HintPointsComeFromTheObjectsOrTheFixedPoints) {
    GameLevel* level = Live(LoadTemplate("GameLevel_Three.prefab"));
    ASSERT_NE(level, nullptr);
    ContainsNode::TipsData& fixed = level->containsList[0].tips;
    ContainsNode::TipsData& objects = level->containsList[1].tips;
    EXPECT_EQ(fixed.Position(), (std::vector<engine::Vector2>{{1, 2}}));
    // World x and y of Anchor (100, 200) and Mark (50, 60) under a root at (400, 300).
    EXPECT_EQ(objects.Position(), (std::vector<engine::Vector2>{{500, 500}, {450, 360}}));

    // Two points replace the one from the template, so the list is swapped whole rather than
    // merged.
    fixed.SetPosition({{3, 4}, {5, 6}});
    EXPECT_EQ(fixed.Position(), (std::vector<engine::Vector2>{{3, 4}, {5, 6}}));
    objects.SetPosition({{9, 9}});  // ignored: the points follow the objects
    // Destroyed at once, so the reference is already dead at the next line. The lost object keeps
    // its place as (0,0), and the number and order of points stay the same.
    engine::DestroyImmediate(level->transform()->Find("Mark")->gameObject());
    EXPECT_EQ(objects.Position(), (std::vector<engine::Vector2>{{500, 500}, {0, 0}}));
}

TEST_F(LevelFixture, HintWithMissingPiecesWarnsAndShowsWhatItHas) {
    ASSERT_NE(OpenScreen(), nullptr);
    GameLevel* level = Live(LoadTemplate("GameLevel_Three.prefab"));
    ASSERT_NE(level, nullptr);
    level->tips = true;
    level->containsList[0].tips.events.resize(1);  // enableEvent but no end event
    level->containsList[1].tipsArray.clear();
    level->containsList[1].multipleTips = true;  // several hints, but none given
    level->LastTips();
    // Ends a's hint, which has no end event, and moves on to b, which has no hints. Each gap costs
    // one warning, and neither "end a" nor a second ShowTips appears.
    level->Finish("a");
    EXPECT_EQ(TakeJournal(), (Lines{"start a", "ShowTips(1)", "met a", "finish:a", "ShowYes(10,20)"}));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2u);
    EXPECT_FALSE(level->tipsData.has_value());
}

TEST_F(LevelFixture, RelaysUseTheScreenThatHostsTheLevel) {
    LevelScreenProbe* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    GameLevel* level = Live(LoadTemplate("GameLevel_Three.prefab"));
    ASSERT_NE(level, nullptr);

    engine::Transform* mark = level->transform()->Find("Mark");
    level->SetLocationToTips(mark);
    EXPECT_EQ(mark->position(), screen->btn_tips->transform()->position());

    int taps = 0;
    // Counts real clicks on the button, so TriggerTips is checked by its effect on the button's
    // own listeners.
    screen->btn_tips->onClick.AddListener([&taps] { ++taps; });
    level->TriggerTips();
    EXPECT_EQ(taps, 1);

    level->SetLevelDesc("GameLevelDesc.12");
    EXPECT_EQ(screen->txt_levelDesc->path(), "GameLevelDesc.12");

    // A copy that is not under the screen reaches none of it, though the screen is open.
    GameLevel* outside = engine::Instantiate(level, nullptr);
    outside->TriggerTips();
    outside->SetLevelDesc("Other");
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(screen->txt_levelDesc->path(), "GameLevelDesc.12");
}

TEST_F(LevelFixture, LevelDescArgsSplitAtEveryLineFeed) {
    LevelScreenProbe* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    GameLevel* level = Live(LoadTemplate("GameLevel_Three.prefab"));
    ASSERT_NE(level, nullptr);
    // The number of parts is the number of line feeds plus one: "\n\n" gives three empty parts,
    // and the empty string gives one, not none.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"3\n7", {"3", "7"}},         {"", {""}}, {"3\n", {"3", ""}}, {"\n\n", {"", "", ""}},
        {" a \r\nb", {" a \r", "b"}},  // no trimming
    };
    for (const auto& [args, expected] : cases) {
        level->SetLevelDescArgs(args);
        const auto& given = screen->txt_levelDesc->args();
        ASSERT_TRUE(given.has_value()) << args;
        std::vector<std::string> texts;
        for (const auto& a : *given) texts.push_back(a.AsString());
        EXPECT_EQ(texts, expected) << '"' << args << '"';
    }
}

TEST_F(LevelFixture, AudioRelaysDriveTheAudioManager) {
    Tallmoor::DelayGame::Inst();  // the fades run on the game-time timer, as after start-up
    GameLevel* level = Live(LoadTemplate("GameLevel_Three.prefab"));
    ASSERT_NE(level, nullptr);
    auto effect = std::make_unique<engine::AudioClip>("pass", 1.0f);
    auto music = std::make_unique<engine::AudioClip>("bgm", 30.0f);
    level->PlayAudioEffect(effect.get());
    Tallmoor::AudioManager* audio = Tallmoor::AudioManager::SafeInst();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->AudioEffect()->lastOneShot(), effect.get());

    engine::AudioSource* source = audio->AudioMusic();
    // The clip lasts 30 s, so it cannot run out during the test and be mistaken for a finished
    // fade.
    source->SetClip(music.get());
    source->Play();
    level->StopAudioMusic(0.5f);
    EXPECT_TRUE(source->isPlaying()) << "a fade, not a hard stop";
    // 40 frames of 1/60 s make about 0.67 s, enough for the 0.5 s fade to end and stop the source.
    Frames(40, 1.0f / 60);
    EXPECT_FALSE(source->isPlaying());
    level->ContinueAudioMusic(0.5f);
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace level_test
