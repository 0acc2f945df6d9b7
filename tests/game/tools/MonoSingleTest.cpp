/*
 * Checks two singleton bases: MonoSingle, whose instance is a component on a game object, and
 * Single, a plain object. Small probe classes count their initializations and call Inst again from
 * inside them, which shows that the instance is stored before it is set up. The cases follow a
 * component instance through creation on demand, placement in a scene, duplicates, destruction,
 * application quit and world reset.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/tools/MonoSingle.h"
#include "game/tools/Single.h"
#include "tests/support/WorldTest.h"

namespace Tallmoor {

class Alpha : public MonoSingle<Alpha> {
    ENGINE_OBJECT(Alpha, MonoSingle<Alpha>)
public:
    static inline int initCount = 0;
    // What Inst returned while Initialization was still running; it should equal the pointer the
    // outer caller receives.
    static inline Alpha* nestedInst = nullptr;

protected:
    void Initialization() override {
        ++initCount;
        // Calling Inst here would create a second instance or recurse if the first were not stored
        // yet.
        nestedInst = Inst();
    }
};
// The registered name is the one that appears in the singleton's log messages.
ENGINE_REGISTER(Alpha, "Tallmoor.Alpha")

class Beta : public MonoSingle<Beta> {
    ENGINE_OBJECT(Beta, MonoSingle<Beta>)
};
ENGINE_REGISTER(Beta, "Tallmoor.Beta")

class Broken : public MonoSingle<Broken> {
    ENGINE_OBJECT(Broken, MonoSingle<Broken>)
public:
    // Throws during construction, so creation fails before there is an instance to store.
    Broken() { throw std::runtime_error("no resources"); }
};
ENGINE_REGISTER(Broken, "Tallmoor.Broken")

class Plain : public Single<Plain> {
    // The constructor is private, so the base needs friendship to create the instance.
    friend class Single<Plain>;
    Plain() = default;

public:
    static inline int initCount = 0;
    static inline Plain* nested = nullptr;

protected:
    void Initialization() override {
        ++initCount;
        nested = Inst();
    }
};

namespace {

class MonoSingleTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // These statics outlive the world, so counts from an earlier test would carry over without
        // this.
        Alpha::initCount = 0;
        Alpha::nestedInst = nullptr;
        Plain::initCount = 0;
    }
};

TEST_F(MonoSingleTest, InstCreatesMonoSinglesOnceAndSharesIt) {
    Alpha* a = Alpha::Inst();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "MonoSingles");
    EXPECT_EQ(Alpha::initCount, 1);
    EXPECT_EQ(Alpha::nestedInst, a) << "Inst from inside Initialization returns the instance being set up";
    Beta* b = Beta::Inst();
    EXPECT_EQ(b->gameObject(), a->gameObject()) << "a second class joins the same object";
    EXPECT_EQ(Alpha::Inst(), a);
    EXPECT_EQ(Alpha::initCount, 1);
    EXPECT_TRUE(engine::World::IsPersistent(a->gameObject()));
    EXPECT_TRUE(Alpha::HasInstance());
}

TEST_F(MonoSingleTest, SceneComponentIsFoundWithoutASecondInitialization) {
    auto* placed = engine::GameObject::Create("Placed");
    // Inactive before the component is added, which holds back its wake-up and with it the
    // registration.
    placed->SetActive(false);
    Alpha* a = placed->AddComponent<Alpha>();
    // SafeInst reports the missing instance without creating one, so the placed component can
    // still become the instance.
    EXPECT_EQ(Alpha::SafeInst(), nullptr) << "not registered before it wakes";
    placed->SetActive(true);
    EXPECT_EQ(Alpha::initCount, 1);
    EXPECT_EQ(Alpha::Inst(), a);
    EXPECT_EQ(Alpha::initCount, 1);
}

TEST_F(MonoSingleTest, SecondSceneComponentDestroysItsOwnObject) {
    auto* first = engine::GameObject::Create("First")->AddComponent<Alpha>();
    auto* secondObject = engine::GameObject::Create("Second");
    secondObject->AddComponent<Alpha>();
    // The Ref turns false once its object is destroyed, which a raw pointer could not show. One
    // frame is then run to let the destruction take effect.
    engine::Ref<engine::GameObject> second(secondObject);
    Frames(1);
    EXPECT_FALSE(second) << "the duplicate's whole object is gone";
    EXPECT_EQ(Alpha::Inst(), first);
    EXPECT_EQ(Alpha::initCount, 1);
}

TEST_F(MonoSingleTest, DestroyedInstanceIsReplacedOnNextInst) {
    Alpha* a = Alpha::Inst();
    engine::DestroyImmediate(a);
    EXPECT_FALSE(Alpha::HasInstance());
    Alpha* again = Alpha::Inst();
    ASSERT_NE(again, nullptr);
    // The count proves that a new instance was set up; comparing addresses would not, since memory
    // can be reused.
    EXPECT_EQ(Alpha::initCount, 2);
}

TEST_F(MonoSingleTest, QuitNoticeClosesOnlyTheClassesThatGotIt) {
    Alpha::Inst();
    engine::Application::Quit();
    // Asked twice to show that the warning is repeated on each call; SafeInst below adds none.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Alpha::Inst(), nullptr);
    }
    EXPECT_EQ(
        log.Messages(engine::LogType::Warning),
        (std::vector<std::string>(2, "[MonoSingle] Instance 'Tallmoor.Alpha' already destroyed on application quit.")));
    EXPECT_EQ(Alpha::SafeInst(), nullptr);
    EXPECT_FALSE(Alpha::HasInstance());
    EXPECT_NE(Beta::Inst(), nullptr) << "a class whose instance never existed got no quit notice";
}

TEST_F(MonoSingleTest, FailedCreationIsOneErrorAndNone) {
    // The constructor's exception does not reach the caller: Inst returns null and its text ends
    // up in the error entry.
    EXPECT_EQ(Broken::Inst(), nullptr);
    EXPECT_EQ(log.Messages(engine::LogType::Error),
              (std::vector<std::string>{"[MonoSingle] Failed to create instance of Tallmoor.Broken: no resources"}));
}

TEST_F(MonoSingleTest, FreshWorldForgetsInstances) {
    Alpha::Inst();
    engine::Application::Quit();
    engine::Engine::ResetWorld();
    EXPECT_FALSE(Alpha::HasInstance());
    EXPECT_NE(Alpha::Inst(), nullptr) << "the quit flag is reset too";
}

TEST_F(MonoSingleTest, SingleStoresBeforeInitialization) {
    Plain* p = Plain::Inst();
    // Equal to p because the instance was already stored when Initialization called Inst.
    EXPECT_EQ(Plain::nested, p);
    EXPECT_EQ(Plain::Inst(), p);
    EXPECT_EQ(Plain::initCount, 1);
}

}  // namespace
}  // namespace Tallmoor
