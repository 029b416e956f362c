// Timers on the manager's null window, driven by the real message pump.
#include <gtest/gtest.h>

#include "kwt/timer/timer_event.h"
#include "kwt/timer/timer_manager.h"
#include "tests/kwt_window/window_fixtures.h"

namespace {

// What the pumpUntil predicate needs, passed through its void pointer: whose events to count, and
// how many to wait for.
struct Counts {
    Recorder* recorder;
    size_t wanted;
};

bool reached(void* c)
{
    Counts* counts = static_cast<Counts*>(c);
    // At least, not exactly, the wanted number: one pump pass may deliver several events and step
    // over it.
    return counts->recorder->events.size() >= counts->wanted;
}

// The cast is unchecked, so it may be used only on events that came from a timer.
void* cookieOf(const Reference<IEvent>& e) { return static_cast<TimerEvent*>(e.get())->getCookie(); }

TEST(TimerManager, OneShotAndRepeatingTimersReachTheirListenerWithTheirCookie)
{
    // Only the addresses serve as cookies; static variables give distinct ones that stay valid
    // while timers are pending.
    static int cookieA, cookieB;
    Reference<Recorder> once(new Recorder());
    Reference<Recorder> again(new Recorder());
    // A one-shot timer is gone before its own call.
    static bool sawItself;
    // Starts as true so that the later check for false also proves that the callback ran. It is
    // static because the lambda becomes a plain function pointer and cannot capture.
    sawItself = true;
    once->onCall = [](Recorder* self, IEvent*) { sawItself = hasTimer(self, &cookieA); };

    unsigned int h1 = addTimer(10, once, &cookieA, false);
    unsigned int h2 = addTimer(10, again, &cookieB, true);
    ASSERT_NE(h1, 0xFFFFFFFFu);
    EXPECT_EQ(h2, h1 + 1) << "handles follow the native ids";
    EXPECT_TRUE(hasTimer(once, &cookieA));
    EXPECT_FALSE(hasTimer(once, &cookieB));

    Counts counts = {again, 3};
    ASSERT_TRUE(pumpUntil(reached, &counts, 5000));
    ASSERT_EQ(once->events.size(), 1u);
    EXPECT_EQ(cookieOf(once->events[0]), &cookieA);
    EXPECT_FALSE(sawItself);
    EXPECT_FALSE(hasTimer(once, &cookieA));
    for (const auto& e : again->events)
        EXPECT_EQ(cookieOf(e), &cookieB);
    EXPECT_TRUE(hasTimer(again, &cookieB)) << "a repeating timer stays until stopped";
    EXPECT_GE(again->getReferenceCount(), 2) << "its entry holds the listener";

    removeTimerByID(h2);
    EXPECT_FALSE(hasTimer(again, &cookieB));
    EXPECT_EQ(again->getReferenceCount(), 1);
    size_t seen = again->events.size();
    // Six periods of the 10 ms timer: had it survived the removal, it would have fired again by
    // now.
    Sleep(60);
    pumpPending();
    EXPECT_EQ(again->events.size(), seen);
    removeTimerByID(0xFFFFFFFFu);
    removeTimerByID(h1);
}

TEST(TimerManager, HandleIsNativeIdMinusOneAndStrayTimersAreKilled)
{
    Reference<Recorder> r(new Recorder());
    static int cookie;
    unsigned int h = addTimer(100000, r, &cookie, true);
    HWND window = getTimerManager()->getWindow()->getHandle();
    // The native timer behind the handle exists under id h + 1.
    EXPECT_TRUE(KillTimer(window, h + 1));
    // The first call removed the native timer, so this one fails. The manager's own entry is still
    // there until removeTimer drops it.
    EXPECT_FALSE(KillTimer(window, h + 1));
    removeTimer(r, &cookie);
    EXPECT_FALSE(hasTimer(r, &cookie));

    // A native timer without an entry fires once and is stopped.
    const UINT_PTR stray = 0x7FFF0000;
    ASSERT_TRUE(SetTimer(window, stray, 10, nullptr));
    Sleep(40);
    pumpPending();
    // A second wait of several periods gives the stray timer the chance to fire again if the
    // manager had not stopped it.
    Sleep(40);
    pumpPending();
    EXPECT_FALSE(KillTimer(window, stray)) << "the manager already killed it";
    EXPECT_TRUE(r->events.empty());
}

TEST(TimerManager, RemoveTimerStopsOnlyTheGivenCookie)
{
    Reference<Recorder> r(new Recorder());
    static int one, two;
    // One-shot and repeating timers share a cookie here, and a single removeTimer call must drop
    // both. The 100000 ms period keeps them from firing during the test.
    addTimer(100000, r, &one, false);
    addTimer(100000, r, &one, true);
    unsigned int kept = addTimer(100000, r, &two, false);
    removeTimer(r, &one);
    EXPECT_FALSE(hasTimer(r, &one));
    EXPECT_TRUE(hasTimer(r, &two));
    removeTimerByID(kept);
    EXPECT_FALSE(hasTimer(r, &two));
    // Only the test's own reference is left, so no entry still holds the listener.
    EXPECT_EQ(r->getReferenceCount(), 1);
}

// A posted one-shot runs from the very next pass of the message loop, with
// no system timer behind it, once; one removed before that never runs.
TEST(TimerManager, PostedOneShotsRunAtTheNextPassOnceUnlessRemoved)
{
    Reference<Recorder> r(new Recorder());
    static int kept, dropped;
    HWND window = getTimerManager()->getWindow()->getHandle();
    unsigned int h = addPostedTimer(r, &kept);
    unsigned int gone = addPostedTimer(r, &dropped);
    ASSERT_NE(h, 0xFFFFFFFFu);
    EXPECT_EQ(gone, h + 1) << "handles follow the same ids as system timers";
    EXPECT_FALSE(KillTimer(window, h + 1)) << "no system timer behind it";
    // Removed before the loop runs, so only the event of the kept timer may arrive.
    removeTimerByID(gone);
    EXPECT_TRUE(r->events.empty()) << "nothing runs before the handler returns to the loop";

    pumpPending();
    ASSERT_EQ(r->events.size(), 1u);
    EXPECT_EQ(cookieOf(r->events[0]), &kept);
    EXPECT_FALSE(hasTimer(r, &kept));
    Sleep(30);
    pumpPending();
    EXPECT_EQ(r->events.size(), 1u);
    EXPECT_EQ(r->getReferenceCount(), 1);
}

} // namespace
