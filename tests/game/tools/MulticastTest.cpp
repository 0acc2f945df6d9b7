/*
 * Raises a multicast and reads the trace its handlers leave, a string or a counter, to show the
 * call order, which of several equal registrations a removal takes, and what a removal during a
 * raise does.
 */
#include "game/tools/Multicast.h"

#include <gtest/gtest.h>

#include <string>

namespace Tallmoor {
namespace {

struct Recorder {
    std::string seen;
    void OnA(bool v) { seen += v ? "A1" : "A0"; }
    void OnB(bool v) { seen += v ? "B1" : "B0"; }
};

TEST(Multicast, RaisesInOrderAndRemovesTheLastEqualRegistration) {
    Recorder r;
    Multicast<void(bool)> ev;
    EXPECT_FALSE(ev.HasSubscribers());
    ev.Add(Callback<void(bool)>::Bind(&r, &Recorder::OnA));
    ev.Add(Callback<void(bool)>::Bind(&r, &Recorder::OnB));
    ev.Add(Callback<void(bool)>::Bind(&r, &Recorder::OnA));
    ev(true);
    EXPECT_EQ(r.seen, "A1B1A1");
    // A newly built callback equals the held ones because it has the same object and method.
    // Taking the last A out of A, B, A leaves A, B; taking the first would leave B, A and give
    // "B0A0".
    ev.Remove(Callback<void(bool)>::Bind(&r, &Recorder::OnA));
    r.seen.clear();
    ev(false);
    EXPECT_EQ(r.seen, "A0B0");
    ev.Remove(Callback<void(bool)>::Bind(&r, &Recorder::OnB));
    ev.Remove(Callback<void(bool)>::Bind(&r, &Recorder::OnA));
    ev.Remove(Callback<void(bool)>::Bind(&r, &Recorder::OnA));  // not held: no effect
    EXPECT_FALSE(ev.HasSubscribers());
}

TEST(Multicast, AHandlerThatUnsubscribesDuringARaiseDoesNotDisturbIt) {
    Multicast<void(int)> ev;
    int calls = 0;
    Callback<void(int)> second = [&](int) { ++calls; };
    Callback<void(int)> first = [&](int) {
        // The raise in progress still reaches second, so the first raise adds 2. The next one
        // finds only first and adds 1, which makes 3.
        ev.Remove(second);
        ++calls;
    };
    ev.Add(first);
    ev.Add(second);
    ev(1);
    EXPECT_EQ(calls, 2);
    ev(1);
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace Tallmoor
