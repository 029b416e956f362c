/*
 * Checks how long events, listeners and their targets live when a broadcast passes through
 * listeners built by createListener and createRefListener. A test registers a listener with the
 * small in-file source, fires a number, and reads what the receiver recorded. Constructors and
 * destructors move two global counters, so lifetimes are observed by counting rather than by
 * touching objects that may be gone. The fixture zeroes the counters before each test and expects
 * zero after it.
 */
#include "foundation/event.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int g_eventsAlive = 0;

class TestEvent : public IEvent {
public:
    explicit TestEvent(int v) : value(v) { ++g_eventsAlive; }
    ~TestEvent() override { --g_eventsAlive; }
    int value;
};

// A source that follows the delivery rules: one reference on the event for
// the whole broadcast, and a local reference on each one-shot listener whose
// registration is dropped before its call.
class TestSource {
public:
    void add(EventListener* listener, bool oneShot)
    {
        entries.push_back({Reference<EventListener>(listener), oneShot});
    }
    void remove(EventListener* listener)
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            // Stops at the first match, so a listener added twice stays registered once after one
            // call.
            if (entries[i].listener.get() == listener) {
                entries.erase(entries.begin() + i);
                return;
            }
        }
    }
    size_t count() const { return entries.size(); }
    void fire(int value)
    {
        Reference<IEvent> event(new TestEvent(value));
        // The loop runs over a copy because remove() erases from entries, which would invalidate
        // iterators into it.
        std::vector<Entry> now = entries;
        for (Entry& e : now) {
            Reference<EventListener> keep;
            if (e.oneShot) {
                // The local reference must be taken before remove(), so the listener is still held
                // once its registration is gone.
                keep = e.listener.get();
                remove(e.listener.get());
            }
            // The raw pointer is read before the next line clears the copy's reference; afterwards
            // e.listener.get() would give null.
            EventListener* listener = e.oneShot ? keep.get() : e.listener.get();
            // With the copy's reference dropped, a one-shot listener is held here by keep alone,
            // which ends with this iteration, after the call.
            e.listener = nullptr;
            listener->onEvent(event);
        }
    }

private:
    struct Entry {
        Reference<EventListener> listener;
        bool oneShot;
    };
    std::vector<Entry> entries;
};

int g_receiversAlive = 0;

class Receiver : public virtual IBase {
public:
    Receiver() { ++g_receiversAlive; }
    ~Receiver() override { --g_receiversAlive; }
    // The static_cast has no runtime check. It holds because TestSource::fire() creates nothing
    // but TestEvent objects.
    virtual void onTick(IEvent* event) { seen.push_back(static_cast<TestEvent*>(event)->value); }
    void keepEvent(IEvent* event) { kept = static_cast<TestEvent*>(event); }
    void countAliveDuringCall(IEvent*);
    std::vector<int> seen;
    Reference<TestEvent> kept;
};

// -1 means the method has not run, which differs from 0, a call made with no receiver alive.
int g_aliveDuringCall = -1;
void Receiver::countAliveDuringCall(IEvent*) { g_aliveDuringCall = g_receiversAlive; }

class LoudReceiver : public Receiver {
public:
    // The factor of 100 shows which version ran: an event of 2 records 200 here and 2 in the base
    // class.
    void onTick(IEvent* event) override { seen.push_back(static_cast<TestEvent*>(event)->value * 100); }
};

class Events : public ::testing::Test {
protected:
    void SetUp() override { g_eventsAlive = g_receiversAlive = 0; }
    void TearDown() override
    {
        // TearDown runs after the test body's locals are destroyed, so any count left here is an
        // object nobody released.
        EXPECT_EQ(0, g_eventsAlive);
        EXPECT_EQ(0, g_receiversAlive);
    }
};

TEST_F(Events, EventLivesOnlyAsLongAsItIsHeld)
{
    // A receiver on the stack can be a target here because a plain listener takes no reference and
    // so never tries to delete it.
    Receiver r;
    TestSource source;
    source.add(createListener(&r, &Receiver::onTick), false);
    source.fire(3);
    EXPECT_EQ(std::vector<int>{3}, r.seen);
    EXPECT_EQ(0, g_eventsAlive) << "an event no listener kept dies after the call";

    // The onTick listener is still registered, so the next broadcast reaches both listeners with
    // the same event.
    source.add(createListener(&r, &Receiver::keepEvent), false);
    source.fire(4);
    ASSERT_TRUE(r.kept.get());
    EXPECT_EQ(1, g_eventsAlive);
    EXPECT_EQ(4, r.kept->value);
    r.kept = nullptr;
    EXPECT_EQ(0, g_eventsAlive);
}

TEST_F(Events, EachFactoryCallMakesADistinctListener)
{
    Receiver r;
    TestSource source;
    EventListener* a = createListener(&r, &Receiver::onTick);
    EventListener* b = createListener(&r, &Receiver::onTick);
    EXPECT_NE(a, b);
    source.add(a, false);
    source.add(b, false);
    source.remove(a);
    EXPECT_EQ(1u, source.count());
    source.fire(7);
    EXPECT_EQ(std::vector<int>{7}, r.seen) << "the other listener is still registered";
}

TEST_F(Events, VirtualMemberCallsTheOverride)
{
    LoudReceiver loud;
    TestSource source;
    source.add(createListener<Receiver>(&loud, &Receiver::onTick), false);
    source.add(createListener(&loud, &Receiver::onTick), false);
    source.fire(2);
    EXPECT_EQ((std::vector<int>{200, 200}), loud.seen);
}

TEST_F(Events, CastAnswersNull)
{
    Reference<Receiver> r(new Receiver());
    Reference<EventListener> plain(createListener(r.get(), &Receiver::onTick));
    Reference<EventListener> counted(createRefListener(r.get(), &Receiver::onTick));
    Reference<IEvent> event(new TestEvent(1));
    for (unsigned id : {0u, 1u, 3u, 200u, 1002u, 0xFFFFFFFFu}) {
        EXPECT_EQ(nullptr, plain->cast(id));
        EXPECT_EQ(nullptr, counted->cast(id));
        EXPECT_EQ(nullptr, event->cast(id));
    }
}

TEST_F(Events, RefListenerOwnsItsTarget)
{
    Receiver* r = new Receiver();
    EventListener* listener = createRefListener(r, &Receiver::onTick);
    // The one reference is the listener's; the raw pointer from new counts for nothing.
    EXPECT_EQ(1, r->getReferenceCount());
    {
        TestSource source;
        source.add(listener, false);
        source.fire(5);
        EXPECT_EQ(std::vector<int>{5}, r->seen);
        EXPECT_EQ(1, g_receiversAlive);
    }
    // r is dangling from here on, so the check reads the global counter and not the object.
    EXPECT_EQ(0, g_receiversAlive) << "the listener's last release released its target";

    // A null target takes and releases nothing.
    Reference<EventListener> empty(createRefListener<Receiver>(nullptr, &Receiver::onTick));
    empty = nullptr;
}

TEST_F(Events, PlainListenerLeavesTargetAlone)
{
    Receiver* r = new Receiver();
    {
        TestSource source;
        source.add(createListener(r, &Receiver::onTick), false);
        EXPECT_EQ(0, r->getReferenceCount());
    }
    EXPECT_EQ(1, g_receiversAlive);
    // No listener took a reference, so the test has to destroy the receiver itself or TearDown
    // would count it.
    r->release();
}

TEST_F(Events, OneShotListenerSurvivesItsOwnCall)
{
    Receiver* r = new Receiver();
    TestSource source;
    // The source's registration is the sole owner of the listener, and the listener of the
    // receiver, so dropping it too early would destroy the target before its call.
    source.add(createRefListener(r, &Receiver::countAliveDuringCall), true);
    g_aliveDuringCall = -1;
    source.fire(1);
    EXPECT_EQ(0u, source.count());
    EXPECT_EQ(1, g_aliveDuringCall) << "target alive during its own call";
    EXPECT_EQ(0, g_receiversAlive) << "and released when the call returned";
}

} // namespace
