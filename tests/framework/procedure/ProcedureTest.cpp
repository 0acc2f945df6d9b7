/*
 * Drives the procedure state machine through three scripted states and compares the steps they ran
 * with an expected list. Init, enter, leave and destroy steps each append a line to one shared
 * journal, and enter, update and leave steps then run the hook a test stored for that state type.
 * A test builds the machine with Make, enters a state with StartProcedure, and reads and empties
 * the journal with Take. Journal and hooks are static, so the fixture clears them between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "framework/procedure/Procedure.h"
#include "framework/resource/Resource.h"
#include "tests/support/WorldTest.h"

namespace framework::testing {
namespace {

// One list for all three states, so the order of steps across different states can be compared,
// not just the order within one.
std::vector<std::string> journal;

// A procedure that writes its steps and runs what a test hands it.
template <int N>
class Step : public ProcedureBase {
public:
    // Static members of a template exist once per N, so P1, P2 and P3 each have their own hooks,
    // and a hook can be set before or after Make builds the objects.
    static inline std::function<void(Step&, ProcedureOwner&)> onEnter, onLeave;
    static inline std::function<void(Step&, ProcedureOwner&, float, float)> onUpdate;
    static void Clear() {
        onEnter = nullptr;
        onLeave = nullptr;
        onUpdate = nullptr;
    }

    // Lets lambdas and test bodies, which are outside the class, ask this state for a change.
    template <class T>
    void Go(ProcedureOwner& owner) {
        ChangeState<T>(owner);
    }

protected:
    void OnInit(ProcedureOwner& owner) override {
        ProcedureBase::OnInit(owner);
        Note("OnInit");
    }
    void OnEnter(ProcedureOwner& owner) override {
        ProcedureBase::OnEnter(owner);
        // The line is written before the hook runs, so a change made by the hook shows up after
        // it: "P2.OnEnter", then "P2.OnLeave".
        Note("OnEnter");
        if (onEnter) onEnter(*this, owner);
    }
    void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override {
        ProcedureBase::OnUpdate(owner, elapse, realElapse);
        // Updates are not journaled, so the expected lists do not depend on how many frames a test
        // runs.
        if (onUpdate) onUpdate(*this, owner, elapse, realElapse);
    }
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override {
        ProcedureBase::OnLeave(owner, isShutdown);
        Note(isShutdown ? "OnLeave(shutdown)" : "OnLeave");
        if (onLeave) onLeave(*this, owner);
    }
    void OnDestroy(ProcedureOwner& owner) override {
        ProcedureBase::OnDestroy(owner);
        Note("OnDestroy");
    }

private:
    static void Note(const std::string& step) { journal.push_back("P" + std::to_string(N) + "." + step); }
};

using P1 = Step<1>;
using P2 = Step<2>;
using P3 = Step<3>;
using Lines = std::vector<std::string>;

class ProcedureTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        journal.clear();
        P1::Clear();
        P2::Clear();
        P3::Clear();
    }
    // A hook may refer to locals of the test that just ended, such as elapse and real in the first
    // test, so none is left for the next one.
    void TearDown() override {
        WorldTest::TearDown();
        P1::Clear();
        P2::Clear();
        P3::Clear();
    }
    // Hands ownership of the three states to the machine. The order of this list is the order in
    // which OnInit and OnDestroy reach them.
    static void Make() {
        std::vector<std::unique_ptr<ProcedureBase>> list;
        list.push_back(std::make_unique<P1>());
        list.push_back(std::make_unique<P2>());
        list.push_back(std::make_unique<P3>());
        Procedure::Initialize(std::move(list));
    }
    // Leaves the journal empty, so each comparison covers just the steps since the previous Take.
    static Lines Take() { return std::exchange(journal, {}); }
};

TEST_F(ProcedureTest, EntersLeavesAndUpdatesInOrder) {
    Make();
    EXPECT_EQ(Take(), (Lines{"P1.OnInit", "P2.OnInit", "P3.OnInit"}));
    EXPECT_EQ(Procedure::CurrentProcedure(), nullptr);
    ASSERT_TRUE(Procedure::StartProcedure<P1>());
    EXPECT_EQ(Take(), (Lines{"P1.OnEnter"}));
    EXPECT_EQ(Procedure::CurrentProcedure(), Procedure::GetProcedure<P1>());
    EXPECT_FALSE(Procedure::StartProcedure<P2>()) << "a running machine does not start again";

    // No frame passes -1, so the checks below also prove that the hook ran.
    float elapse = -1, real = -1;
    P1::onUpdate = [&](P1& self, ProcedureOwner& owner, float e, float r) {
        elapse = e;
        real = r;
        if (Procedure::CurrentProcedureTime() >= 1.0f) self.Go<P2>(owner);
    };
    // With time stopped, a frame of 0.5 gives elapse 0 and real 0.5, and the state's own time does
    // not move.
    engine::Time::SetTimeScale(0);
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(elapse, 0);
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_FLOAT_EQ(Procedure::CurrentProcedureTime(), 0) << "scaled time";
    engine::Time::SetTimeScale(1);
    // Two frames at normal scale bring the state's time to 0.5 and then 1.0, so the hook changes
    // state on the second one and not on this one.
    Frames(1, 0.5f);
    EXPECT_EQ(Procedure::CurrentProcedure(), Procedure::GetProcedure<P1>());
    Frames(1, 0.5f);
    EXPECT_EQ(Take(), (Lines{"P1.OnLeave", "P2.OnEnter"}));
    EXPECT_EQ(Procedure::CurrentProcedure(), Procedure::GetProcedure<P2>());
    EXPECT_FLOAT_EQ(Procedure::CurrentProcedureTime(), 0);

    // A world reset shuts the machine down.
    engine::Engine::ResetWorld();
    // Just the current state is left, with the shutdown flag set. After that all three are
    // destroyed in list order, whether or not they were ever entered.
    EXPECT_EQ(Take(), (Lines{"P2.OnLeave(shutdown)", "P1.OnDestroy", "P2.OnDestroy", "P3.OnDestroy"}));
    EXPECT_EQ(Procedure::CurrentProcedure(), nullptr);
    EXPECT_FALSE(Procedure::HasProcedure<P1>());
}

TEST_F(ProcedureTest, ChangesFromCallbacksOfLaterFramesAndOtherThreads) {
    engine::AssetDatabase::SetRoot(std::filesystem::path(TALLMOOR_SOURCE_DIR) / "tests/fixtures/assets");
    Make();
    // P1 asks for an asset and moves on when it arrives, as a start-up procedure does.
    P1::onEnter = [](P1& self, ProcedureOwner& owner) {
        // The callback keeps references to the state and its owner, so both must still exist when
        // the asset arrives on a later frame.
        LoadAssetCallbacks callbacks;
        callbacks.success = [&self, &owner](const std::string&, engine::Asset*, float, const std::any&) {
            self.Go<P2>(owner);
        };
        Resource::LoadAsset("Assets/ResourcesBundle/Prefabs/Box.prefab", 0, std::move(callbacks));
    };
    Procedure::StartProcedure<P1>();
    EXPECT_EQ(Procedure::CurrentProcedure(), Procedure::GetProcedure<P1>());
    Frames(1);
    EXPECT_EQ(Procedure::CurrentProcedure(), Procedure::GetProcedure<P2>());

    // From another thread: made on the main thread at the next frame.
    P2* p2 = Procedure::GetProcedure<P2>();
    // Joining first means the request has been made by the time of the next check. P2 still being
    // current then shows that the change waits for a frame.
    std::thread([p2] { p2->Go<P3>(Procedure::Owner()); }).join();
    EXPECT_EQ(Procedure::CurrentProcedure(), p2);
    Frames(1);
    EXPECT_EQ(Procedure::CurrentProcedure(), Procedure::GetProcedure<P3>());
    EXPECT_EQ(Take(), (Lines{"P1.OnInit", "P2.OnInit", "P3.OnInit", "P1.OnEnter", "P1.OnLeave", "P2.OnEnter",
                             "P2.OnLeave", "P3.OnEnter"}));
}

TEST_F(ProcedureTest, ChangesInsideEnterAndLeaveSteps) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Lines expected;
    };
    // Both cases journal the same four lines by different routes. In the first, P2 is entered and
    // moves on from its own enter step. In the second, P1 asks for P3 while the change to P2 is
    // under way, so P2 is still entered and then left.
    const Case cases[] = {
        {"inside an enter step: at once",
         [] { P2::onEnter = [](P2& self, ProcedureOwner& owner) { self.Go<P3>(owner); }; },
         {"P1.OnLeave", "P2.OnEnter", "P2.OnLeave", "P3.OnEnter"}},
        {"inside a leave step: after the change under way",
         [] { P1::onLeave = [](P1& self, ProcedureOwner& owner) { self.Go<P3>(owner); }; },
         {"P1.OnLeave", "P2.OnEnter", "P2.OnLeave", "P3.OnEnter"}},
    };
    for (const Case& c : cases) {
        // A hook left from the previous case would act in this one too.
        P1::Clear();
        P2::Clear();
        Make();  // shuts the previous machine down first
        Procedure::StartProcedure<P1>();
        // Drops the lines from shutdown, init and start, so the expected lists begin with the
        // change itself.
        Take();
        c.arrange();
        Procedure::GetProcedure<P1>()->Go<P2>(Procedure::Owner());
        EXPECT_EQ(Take(), c.expected) << c.name;
        EXPECT_EQ(Procedure::CurrentProcedure(), Procedure::GetProcedure<P3>()) << c.name;
    }
}

TEST_F(ProcedureTest, BadListsAndUnknownStatesWarn) {
    struct Unlisted : ProcedureBase {};
    std::vector<std::unique_ptr<ProcedureBase>> list;
    list.push_back(std::make_unique<P1>());
    list.push_back(nullptr);
    list.push_back(std::make_unique<P1>());
    Procedure::Initialize(std::move(list));
    // Just the first P1 is kept. The null entry and the second P1 are skipped with one warning
    // each, which makes the two counted next.
    EXPECT_EQ(Procedure::Owner().StateCount(), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2u);

    EXPECT_FALSE(Procedure::StartProcedure<Unlisted>());
    Procedure::GetProcedure<P1>()->Go<P2>(Procedure::Owner());
    EXPECT_EQ(Procedure::CurrentProcedure(), nullptr) << "not started";
    Procedure::StartProcedure<P1>();
    Procedure::GetProcedure<P1>()->Go<P2>(Procedure::Owner());
    EXPECT_EQ(Procedure::CurrentProcedure(), Procedure::GetProcedure<P1>()) << "an unlisted state is refused";
    // Three more on top of the first two: starting Unlisted, changing state before the start, and
    // changing to P2, which is not in the list.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 5u);
}

}  // namespace
}  // namespace framework::testing
