// Timer bookkeeping against a scripted system side.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "foundation/event.h"
#include "kwt/timer/timer_event.h"
#include "kwt/timer/timer_table.h"

namespace {

// The maps and lists show what the table asked of the system: running holds the timers still live,
// while stopped and posted keep the ids in the order they came in. Nothing here expires by itself,
// so a test plays the system's part by calling expire() with a native id.
struct FakeNatives : public NativeTimers {
    bool start(unsigned int id, unsigned int ms) override
    {
        // A refused start or post returns before anything is recorded, so the lists hold accepted
        // requests.
        if (refuse)
            return false;
        running[id] = ms;
        return true;
    }
    void stop(unsigned int id) override
    {
        // The id is logged even when no such timer is running, which lets a test see a stop for an
        // unknown id.
        stopped.push_back(id);
        running.erase(id);
    }
    bool post(unsigned int id) override
    {
        if (refuse)
            return false;
        posted.push_back(id);
        return true;
    }
    bool refuse = false;
    std::map<unsigned int, unsigned int> running;
    std::vector<unsigned int> stopped;
    std::vector<unsigned int> posted;
};

struct Listener : public EventListener {
    void onEvent(IEvent* e) override
    {
        // The cast relies on the table sending nothing but TimerEvent objects. The cookie is kept
        // before the action runs, so a call is on record whatever the action does to the table.
        cookies.push_back(static_cast<TimerEvent*>(e)->getCookie());
        if (action)
            action(this);
    }
    std::vector<void*> cookies;
    void (*action)(Listener*) = nullptr;
    TimerTable* table = nullptr;
};

// Just the addresses matter: they are two distinct cookies, and the values are not read.
int c1, c2;

TEST(TimerTable, HandlesAreNativeIdsMinusOneStartingAtZero)
{
    FakeNatives natives;
    TimerTable table(&natives);
    Reference<Listener> l(new Listener());
    EXPECT_EQ(table.addTimer(50, l, &c1, false), 0u);
    EXPECT_EQ(table.addTimer(70, l, &c2, true), 1u);
    // The system side sees ids 1 and 2 where the caller got handles 0 and 1. Expiry takes the
    // native id, removal by ID takes the handle, so removing handle 0 stops timer 1.
    EXPECT_EQ(natives.running, (std::map<unsigned int, unsigned int>{{1, 50}, {2, 70}}));
    table.removeTimerByID(0);
    EXPECT_EQ(natives.stopped, std::vector<unsigned int>{1});
    table.removeTimerByID(0);
    // Adding one to this handle wraps to native id 0, which is not given to a timer.
    table.removeTimerByID(0xFFFFFFFFu);
    EXPECT_EQ(natives.stopped.size(), 1u) << "unknown handles touch no system timer";
    EXPECT_EQ(table.size(), 1u);
}

TEST(TimerTable, OneShotIsGoneBeforeItsCallRepeatingStays)
{
    FakeNatives natives;
    TimerTable table(&natives);
    Reference<Listener> once(new Listener());
    Reference<Listener> again(new Listener());
    static bool sawItself;
    // Starting from true means that the false expected below can come only from the action having
    // run and asked the table.
    sawItself = true;
    once->table = &table;
    // The action is a plain function pointer, so the lambda cannot capture; it reaches the table
    // through self and reports through a static.
    once->action = [](Listener* self) { sawItself = self->table->hasTimer(self, &c1); };
    table.addTimer(5, once, &c1, false);
    table.addTimer(5, again, &c2, true);
    table.expire(1);
    table.expire(2);
    table.expire(2);
    EXPECT_EQ(once->cookies, std::vector<void*>{&c1});
    EXPECT_FALSE(sawItself);
    EXPECT_EQ(again->cookies, (std::vector<void*>{&c2, &c2}));
    // A system timer would go on firing, so the one-shot's expiry has to stop it, while the
    // repeating one keeps running after two expiries.
    EXPECT_EQ(natives.stopped, std::vector<unsigned int>{1});
    EXPECT_TRUE(table.hasTimer(again, &c2));
    // One count is the local reference and the other is the table's entry. The finished one-shot
    // is back to the local reference alone.
    EXPECT_EQ(again->getReferenceCount(), 2);
    EXPECT_EQ(once->getReferenceCount(), 1);
}

TEST(TimerTable, AListenerHeldOnlyByItsOneShotSurvivesItsOwnCall)
{
    FakeNatives natives;
    TimerTable table(&natives);
    static int destroyedDuringCall;
    static bool inCall;
    struct Fragile : public Listener {
        // The destructor counts only if it runs while the action is active, which is how a release
        // that comes too early would show up.
        ~Fragile() override { destroyedDuringCall += inCall ? 1 : 0; }
    };
    // A raw pointer on purpose: the table's entry holds the sole reference, so the object may be
    // gone once expire() returns and l must not be used after that.
    Listener* l = new Fragile();
    l->action = [](Listener* self) {
        inCall = true;
        // A new timer from inside the call takes the next id.
        EXPECT_EQ(self->table->addTimer(1, nullptr, nullptr, false), 1u);
        inCall = false;
    };
    l->table = &table;
    destroyedDuringCall = 0;
    table.addTimer(1, l, &c1, false);
    table.expire(1);
    EXPECT_EQ(destroyedDuringCall, 0);
    // The entry left is the one added from inside the call; the one-shot itself is gone.
    EXPECT_EQ(table.size(), 1u);
}

TEST(TimerTable, StrayExpiryStopsTheSystemTimer)
{
    FakeNatives natives;
    TimerTable table(&natives);
    table.expire(42);
    EXPECT_EQ(natives.stopped, std::vector<unsigned int>{42});
}

TEST(TimerTable, RemoveTimerMatchesListenerAndCookie)
{
    FakeNatives natives;
    TimerTable table(&natives);
    Reference<Listener> a(new Listener());
    Reference<Listener> b(new Listener());
    table.addTimer(1, a, &c1, false);
    table.addTimer(1, a, &c2, true);
    table.addTimer(1, a, &c1, true);
    table.addTimer(1, b, &c1, false);
    table.removeTimer(a, &c1);
    // Ids 1 and 3 match both listener and cookie, whether one-shot or repeating. Id 2 has another
    // cookie and id 4 another listener.
    EXPECT_EQ(natives.stopped, (std::vector<unsigned int>{1, 3}));
    EXPECT_FALSE(table.hasTimer(a, &c1));
    EXPECT_TRUE(table.hasTimer(a, &c2));
    EXPECT_TRUE(table.hasTimer(b, &c1));
    EXPECT_EQ(a->getReferenceCount(), 2);
}

TEST(TimerTable, RefusedTimerLeavesNoEntryAndNoReference)
{
    FakeNatives natives;
    TimerTable table(&natives);
    Reference<Listener> l(new Listener());
    natives.refuse = true;
    EXPECT_EQ(table.addTimer(10, l, &c1, true), static_cast<unsigned int>(NO_TIMER));
    EXPECT_FALSE(table.hasTimer(l, &c1));
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(l->getReferenceCount(), 1);
}

TEST(TimerTable, WrappedCounterSkipsZeroAndIdsStillInUse)
{
    FakeNatives natives;
    TimerTable table(&natives);
    Reference<Listener> l(new Listener());
    table.addTimer(1, l, &c1, true); // id 1, long-lived
    table.addTimer(1, l, &c1, true); // id 2
    // The next id is 0xFFFFFFFF, whose handle is 0xFFFFFFFE. After that the counter wraps: 0 is
    // skipped, 1 and 2 are held, so id 3 is taken and its handle is 2.
    table.setLastId(0xFFFFFFFEu);
    EXPECT_EQ(table.addTimer(1, l, &c2, false), 0xFFFFFFFEu) << "id 0xFFFFFFFF";
    EXPECT_EQ(table.addTimer(1, l, &c2, false), 2u) << "0 and the held 1 and 2 are skipped";
    table.removeTimerByID(2);
    EXPECT_TRUE(table.hasTimer(l, &c1)) << "the old timers were not disturbed";
    // Ids 1, 2 and 0xFFFFFFFF remain, since handle 2 removed id 3.
    EXPECT_EQ(table.size(), 3u);
}

// A posted one-shot shares the handles and the entry of a system timer but
// has no system timer: nothing is ever stopped for it, it runs once at its
// posted expiry, and once removed its expiry (still queued) runs nothing.
TEST(TimerTable, PostedOneShotsRunOnceAndHaveNoSystemTimerToStop)
{
    FakeNatives natives;
    TimerTable table(&natives);
    Reference<Listener> l(new Listener());
    EXPECT_EQ(table.addTimer(1000, l, &c1, true), 0u);
    EXPECT_EQ(table.addPostedTimer(l, &c1), 1u);
    EXPECT_EQ(table.addPostedTimer(l, &c2), 2u);
    EXPECT_EQ(natives.posted, (std::vector<unsigned int>{2, 3}));
    EXPECT_EQ(natives.running, (std::map<unsigned int, unsigned int>{{1, 1000}})) << "no system timer for them";
    // The local reference plus one for each of the three entries.
    EXPECT_EQ(l->getReferenceCount(), 4);

    table.expire(2);
    EXPECT_EQ(l->cookies, std::vector<void*>{&c1});
    table.removeTimerByID(2);
    EXPECT_TRUE(natives.stopped.empty()) << "a posted timer has no system timer to stop";
    // Both posted entries have let go, one by running and one by removal, which leaves the local
    // reference and the repeating timer.
    EXPECT_EQ(l->getReferenceCount(), 2);

    // The removed one's expiry arrives anyway: the stray rule, no call.
    table.expire(3);
    EXPECT_EQ(l->cookies, std::vector<void*>{&c1});
    EXPECT_EQ(natives.stopped, std::vector<unsigned int>{3});

    // Removed by listener and cookie: the repeating system timer is stopped,
    // a posted one of the same pair is only forgotten.
    table.addPostedTimer(l, &c1);
    // The stop of id 3 is cleared away so that the next check sees just what removeTimer() does.
    natives.stopped.clear();
    table.removeTimer(l, &c1);
    EXPECT_EQ(natives.stopped, std::vector<unsigned int>{1});
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(l->getReferenceCount(), 1);

    natives.refuse = true;
    EXPECT_EQ(table.addPostedTimer(l, &c1), static_cast<unsigned int>(NO_TIMER));
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(l->getReferenceCount(), 1);
}

} // namespace
