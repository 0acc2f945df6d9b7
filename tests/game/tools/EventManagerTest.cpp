/*
 * Checks how the event bus registers listeners and callbacks and in what order it dispatches to
 * them. Listener objects declare their handler methods through EventHandlers, while single
 * callbacks are added per event class; both write to one global trace that the cases compare with
 * the expected order. Handler signatures are checked at compile time by static assertions. The
 * later cases disturb a dispatch from inside, by throwing, changing registrations or destroying a
 * listener, and then send another event or compare what was still called.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/tools/EventManager.h"
#include "tests/support/WorldTest.h"

namespace event_manager_test {

using Tallmoor::Event;
using Tallmoor::EventCallback;
using Tallmoor::EventHandlers;
using Tallmoor::EventManager;
using Tallmoor::HandlerCheck;
using Tallmoor::IListener;
using V = std::vector<std::string>;

// A small class tree like the form events: a change event with two subclasses.
struct ChangeEvent : Event {};
struct CoverEvent : ChangeEvent {};
struct RevealEvent : ChangeEvent {};
struct LoneEvent : Event {};
// The pure virtual method means no object of this exact class can exist, so a handler for it could
// not be reached by exact-class dispatch.
struct AbstractEvent : Event {
    virtual void Kind() = 0;
};
struct NotAnEvent {};

// Global so that free functions, local structs and listeners can all append to it; SetUp empties
// it, since it outlives each test.
V calls;

// Wrong handler signatures are refused when the listener is compiled.
struct Signatures : IListener {
    // Left empty because this type is never registered: its methods exist to have their pointer
    // types checked below.
    void DeclareHandlers(EventHandlers&) override {}
    void Good(CoverEvent&) {}
    void GoodConst(const CoverEvent&) const {}
    void ByValue(CoverEvent) {}
    void TwoParams(CoverEvent&, int) {}
    void NoParams() {}
    void Abstract(AbstractEvent&) {}
    void Base(Event&) {}
    void Plain(NotAnEvent&) {}
    int Returns(CoverEvent&) { return 0; }
    void Rvalue(CoverEvent&&) {}
};
static_assert(EventHandlers::Check<decltype(&Signatures::Good)> == HandlerCheck::Ok);
static_assert(EventHandlers::Check<decltype(&Signatures::GoodConst)> == HandlerCheck::Ok);
// Taking the event by value is accepted, as the handler then works on its own copy.
static_assert(EventHandlers::Check<decltype(&Signatures::ByValue)> == HandlerCheck::Ok);
static_assert(EventHandlers::Check<decltype(&Signatures::TwoParams)> == HandlerCheck::ParamCount);
static_assert(EventHandlers::Check<decltype(&Signatures::NoParams)> == HandlerCheck::ParamCount);
static_assert(EventHandlers::Check<decltype(&Signatures::Abstract)> == HandlerCheck::Abstract);
// Event itself is refused with the same result as an abstract subclass, so a listener cannot
// declare a catch-all handler.
static_assert(EventHandlers::Check<decltype(&Signatures::Base)> == HandlerCheck::Abstract);
static_assert(EventHandlers::Check<decltype(&Signatures::Plain)> == HandlerCheck::NotEvent);
static_assert(EventHandlers::Check<decltype(&Signatures::Returns)> == HandlerCheck::NotVoid);
// An rvalue reference gets its own result, distinct from the accepted lvalue reference and
// by-value forms.
static_assert(EventHandlers::Check<decltype(&Signatures::Rvalue)> == HandlerCheck::RvalueParam);

class FormListener : public IListener {
public:
    explicit FormListener(std::string name) : name_(std::move(name)) {}

    // The order of these calls is the order in which handlers run. CoverEvent has two, with
    // another class declared between them, to show that both are kept and stay in sequence.
    void DeclareHandlers(EventHandlers& h) override {
        h.Add(&FormListener::OnCover);
        h.Add(&FormListener::OnReveal);
        h.Add(&FormListener::OnCoverAgain);
    }

    // Hook run inside the first cover handler, after its trace entry and before the second
    // handler, which lets a test act on the bus in mid-dispatch.
    std::function<void()> onCover;

private:
    void OnCover(CoverEvent&) {
        calls.push_back(name_ + ".cover");
        if (onCover) onCover();
    }
    void OnReveal(const RevealEvent&) const { calls.push_back(name_ + ".reveal"); }
    void OnCoverAgain(CoverEvent&) { calls.push_back(name_ + ".cover2"); }

    std::string name_;
};

class ChangeListener : public IListener {
public:
    void DeclareHandlers(EventHandlers& h) override { h.Add(&ChangeListener::OnChange); }
    void OnChange(ChangeEvent&) { calls.push_back("change"); }
};

// Added by plain function pointer, so two registrations of it compare as the same callback.
void FreeCallback(Event&) { calls.push_back("free"); }

class EventManagerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        calls.clear();
    }
    // Fetched anew on each use, because a world reset replaces the bus and a stored reference
    // would go stale.
    EventManager& bus() { return *EventManager::Inst(); }
    // Each call makes a callback with a new identity, even for the same name. To remove one later,
    // keep the object and pass it again.
    static EventCallback Named(const std::string& name) {
        return EventCallback([name](Event&) { calls.push_back(name); });
    }
};

TEST_F(EventManagerTest, ListenersInOrderAddedWithHandlersInDeclaredOrderThenCallbacks) {
    FormListener a("a"), b("b");
    // Registered before both listeners, yet heard last: callbacks run after the listeners whatever
    // the order of adding.
    bus().AddListener<CoverEvent>(Named("callback"));
    bus().AddListener(&a);
    bus().AddListener(&b);
    bus().Call(CoverEvent{});
    EXPECT_EQ(calls, (V{"a.cover", "a.cover2", "b.cover", "b.cover2", "callback"}));
    calls.clear();
    bus().Call(RevealEvent{});
    EXPECT_EQ(calls, (V{"a.reveal", "b.reveal"}));
}

TEST_F(EventManagerTest, EventReachesOnlyItsOwnClass) {
    FormListener form("form");
    ChangeListener change;
    bus().AddListener(&form);
    bus().AddListener(&change);
    bus().AddListener<ChangeEvent>(Named("change-callback"));

    bus().Call(CoverEvent{});
    EXPECT_EQ(calls, (V{"form.cover", "form.cover2"})) << "no dispatch to the base class";
    calls.clear();
    bus().Call(ChangeEvent{});
    EXPECT_EQ(calls, (V{"change", "change-callback"}));
    calls.clear();
    // Through a base reference the runtime class still decides.
    RevealEvent reveal;
    Event& asEvent = reveal;
    bus().Call(asEvent);
    EXPECT_EQ(calls, (V{"form.reveal"}));
}

TEST_F(EventManagerTest, EventWithNoRegistrationsDoesNothing) {
    bus().Call(LoneEvent{});
    FormListener a("a");
    bus().AddListener(&a);
    bus().Call(LoneEvent{});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EventManagerTest, ListenerAddedTwiceIsCalledTwiceAndRemovedAtOnce) {
    FormListener a("a"), b("b");
    bus().AddListener(&a);
    bus().AddListener(&b);
    bus().AddListener(&a);
    bus().Call(CoverEvent{});
    // The repeated "a" runs directly after its first turn, not after "b" where it was added, so
    // repeats are grouped at the listener's first position.
    EXPECT_EQ(calls, (V{"a.cover", "a.cover2", "a.cover", "a.cover2", "b.cover", "b.cover2"}));

    calls.clear();
    // One removal drops both registrations of "a"; they are not counted down one by one.
    bus().RemoveListener(&a);
    bus().Call(CoverEvent{});
    bus().Call(RevealEvent{});
    EXPECT_EQ(calls, (V{"b.cover", "b.cover2", "b.reveal"}));
    bus().RemoveListener(&a);  // not registered any more: harmless
}

TEST_F(EventManagerTest, CallbacksAreASetByIdentity) {
    // Owner is no IListener. A bound callback is identified by object and member together, so
    // "first" and "second" differ though they share the member.
    struct Owner {
        std::string name;
        void OnEvent(Event&) { calls.push_back(name); }
    } first{"first"}, second{"second"};
    const EventCallback kept = Named("lambda");

    bus().AddListener<CoverEvent>(EventCallback::Bind(&first, &Owner::OnEvent));
    bus().AddListener<CoverEvent>(EventCallback::Bind(&first, &Owner::OnEvent));  // same object, same member
    bus().AddListener<CoverEvent>(EventCallback::Bind(&second, &Owner::OnEvent));
    bus().AddListener<CoverEvent>(&FreeCallback);
    bus().AddListener<CoverEvent>(&FreeCallback);
    bus().AddListener<CoverEvent>(kept);
    bus().AddListener<CoverEvent>(EventCallback(kept));  // a copy shares the identity
    bus().Call(CoverEvent{});
    // Seven registrations collapse to four calls: the second bind of "first", the second
    // FreeCallback and the copy of kept each match an entry already in the set.
    EXPECT_EQ(calls, (V{"first", "second", "free", "lambda"}));

    // A new callback object made from an equal lambda is another callback.
    EXPECT_FALSE(Named("x") == Named("x"));

    calls.clear();
    // A newly bound callback is enough for removal, since it equals the registered one by object
    // and member.
    bus().RemoveListener<CoverEvent>(EventCallback::Bind(&first, &Owner::OnEvent));
    bus().RemoveListener<CoverEvent>(&FreeCallback);
    bus().RemoveListener<CoverEvent>(Named("lambda"));  // not the kept one: nothing removed
    bus().RemoveListener<RevealEvent>(kept);            // other class: nothing removed
    bus().Call(CoverEvent{});
    EXPECT_EQ(calls, (V{"second", "lambda"}));

    calls.clear();
    bus().RemoveListener<CoverEvent>(EventCallback::Bind(&second, &Owner::OnEvent));
    bus().RemoveListener<CoverEvent>(kept);
    bus().Call(CoverEvent{});
    EXPECT_TRUE(calls.empty());
    // The class's set went with its last callback; a new one starts a fresh set.
    bus().AddListener<CoverEvent>(kept);
    bus().Call(CoverEvent{});
    EXPECT_EQ(calls, (V{"lambda"}));
}

TEST_F(EventManagerTest, HandlerExceptionEndsDispatchAndReachesCaller) {
    FormListener a("a"), b("b");
    a.onCover = [] { throw std::runtime_error("handler failed"); };
    bus().AddListener(&a);
    bus().AddListener(&b);
    bus().AddListener<CoverEvent>(Named("callback"));
    EXPECT_THROW(bus().Call(CoverEvent{}), std::runtime_error);
    // The hook throws after "a.cover" is recorded, so a's second handler, listener b and the
    // callback are all skipped.
    EXPECT_EQ(calls, (V{"a.cover"}));

    // The bus is whole afterwards: changes take effect, later events reach everyone.
    a.onCover = nullptr;
    bus().RemoveListener(&b);
    calls.clear();
    bus().Call(CoverEvent{});
    EXPECT_EQ(calls, (V{"a.cover", "a.cover2", "callback"}));
}

TEST_F(EventManagerTest, ChangesInsideAHandlerApplyFromTheNextEvent) {
    FormListener a("a"), b("b"), c("c");
    const EventCallback selfRemoving([](Event&) { calls.push_back("once"); });
    a.onCover = [&] {
        bus().RemoveListener(&b);
        bus().AddListener(&c);
        bus().RemoveListener<CoverEvent>(selfRemoving);
        bus().AddListener<CoverEvent>(Named("late"));
    };
    bus().AddListener(&a);
    bus().AddListener(&b);
    bus().AddListener<CoverEvent>(selfRemoving);

    bus().Call(CoverEvent{});
    // The running dispatch keeps the registrations it started with: b and "once" still get their
    // turn though already removed, while c and "late" wait for the next event.
    EXPECT_EQ(calls, (V{"a.cover", "a.cover2", "b.cover", "b.cover2", "once"}));
    calls.clear();
    a.onCover = nullptr;
    bus().Call(CoverEvent{});
    EXPECT_EQ(calls, (V{"a.cover", "a.cover2", "c.cover", "c.cover2", "late"}));
}

TEST_F(EventManagerTest, DestroyedListenerIsNotCalled) {
    auto a = std::make_unique<FormListener>("a");
    auto b = std::make_unique<FormListener>("b");
    auto c = std::make_unique<FormListener>("c");
    bus().AddListener(a.get());
    bus().AddListener(b.get());
    bus().AddListener(c.get());
    // The bus has to cope with a listener that dies while registered, without calling through the
    // dangling pointer.
    c.reset();  // never removed itself
    bus().Call(RevealEvent{});
    EXPECT_EQ(calls, (V{"a.reveal", "b.reveal"}));

    // Destroyed by an earlier handler of the same dispatch.
    calls.clear();
    // Unlike a listener that is merely removed in mid-dispatch, a destroyed one must be skipped at
    // once, because its handlers would run on freed memory.
    a->onCover = [&] { b.reset(); };
    bus().Call(CoverEvent{});
    EXPECT_EQ(calls, (V{"a.cover", "a.cover2"}));
}

TEST_F(EventManagerTest, FreshWorldGivesAFreshBus) {
    FormListener a("a");
    bus().AddListener(&a);
    bus().AddListener<CoverEvent>(Named("callback"));
    // The listener is still alive here, so the empty trace shows that its registration went with
    // the old world, not that it was destroyed.
    engine::Engine::ResetWorld();
    bus().Call(CoverEvent{});
    EXPECT_TRUE(calls.empty());
}

}  // namespace event_manager_test
