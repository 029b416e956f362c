// The session window's pure parts: the clock and uptime trackers, the boot
// time, the title and the session texts.
#include "app/session/boot_time.h"
#include "app/session/device_trackers.h"
#include "app/session/held_object.h"
#include "app/session/session_device.h"
#include "app/session/session_title.h"
#include "app/start/program_title.h"
#include "api/object/object.h"
#include "api/object/object_owner.h"
#include "tests/support/log_capture.h"
#include "views/slot_ref.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Exercises the code behind a session window with no device, real timer or window. The tracker
// tests replay strings of steps against a fake object and a one-shot fake timer, while the boot
// time, title and path tests run tables of inputs and compare the results. The last part builds a
// whole SessionDevice over fake slot records and holders, so a holder's update reaches the
// trackers through their listeners and ticks are passed in by hand. In both tracker and device
// tests the timer is fired before its tick is delivered, because firing is what disarms it.
std::string str(const string& s) { return std::string(s.c_str(), s.length()); }

std::string repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

class FakeObject : public ITrackedObject {
public:
    bool has(uint32_t value) override { return values.count(value) != 0; }
    // The count check matters: indexing the map would create a missing value, and has() would then
    // report a value the object was not given.
    uint64_t get(uint32_t value) override { return values.count(value) ? values[value] : 0; }
    void set(uint32_t value, uint64_t number) override { values[value] = number; }
    void listen(bool on) override { listening = on; }
    void refresh() override { ++refreshes; }

    std::map<uint32_t, uint64_t> values;
    bool listening = false;
    int refreshes = 0;
};

// A one-shot timer driven by hand. start() arms it, fire() disarms it and tells whether it had
// been armed, and the test then calls the tracker's tick itself.
class FakeTimer : public ITrackerTimer {
public:
    void start() override
    {
        // Catches a tracker that starts the timer twice with no tick in between; two running
        // timers would make the count go at double pace.
        EXPECT_FALSE(armed) << "a second timer while one runs";
        armed = true;
        ++starts;
    }
    bool fire()
    {
        if (!armed)
            return false;
        // Disarmed before the caller delivers the tick, since a tick that counts on calls start()
        // again and would otherwise trip the check there.
        armed = false;
        return true;
    }
    bool armed = false;
    int starts = 0;
};

// Steps: 'u' an update of the object, 't' the timer's tick (when armed),
// 'n' the device's clock notification.
struct ClockCase {
    const char* name;
    uint32_t time;
    std::string steps;
    uint32_t expectTime;
    int expectRefreshes;
    bool expectListening;
    bool expectArmed;
};

// Listening and counting take turns: an update detaches the tracker and arms the timer, and a tick
// adds one second. A tick that lands on a multiple of 60 listens and refreshes instead of
// re-arming. From 30, thirty ticks reach 60 and the first refresh, the next update restarts the
// count, and sixty more ticks reach 120 and the second refresh.
TEST(SessionTrackers, ClockCountsOnAndRereadsAtFullMinutes)
{
    const ClockCase cases[] = {
        {"first update starts the count", 100, "u", 100, 0, false, true},
        {"119 ticks to 120 and reads again", 119, "ut", 120, 1, true, false},
        {"59 ticks to 60", 59, "ut", 60, 1, true, false},
        {"a tick off the minute re-arms", 100, "utt", 102, 0, false, true},
        {"61 counts on to 120", 61, "u" + repeat('t', 59), 120, 1, true, false},
        {"the read's update starts again", 119, "utu", 120, 1, false, true},
        {"updates while counting start no second timer", 10, "uuuut", 11, 0, false, true},
        {"the notification reads again", 10, "utn", 11, 1, true, true},
        {"read again and counted on", 30, "u" + repeat('t', 30) + "u" + repeat('t', 60), 120, 2, true, false},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeObject object;
        object.values[ClockTracker::TIME] = c.time;
        FakeTimer timer;
        ClockTracker tracker(&object, &timer);
        EXPECT_TRUE(object.listening);
        for (char step : c.steps) {
            if (step == 'u') {
                // Stands in for an owner that tells only its listeners. In "uuuut" the first
                // update detaches the tracker, so the other three are dropped here and the single
                // tick turns 10 into 11.
                if (object.listening)
                    tracker.onUpdate();
            } else if (step == 't') {
                // A 't' with the timer unarmed is skipped, so a sequence cannot advance the count
                // while the tracker waits for a reading.
                if (timer.fire())
                    tracker.tick();
            } else {
                // Rereading leaves a running timer alone. After "utn" the tracker listens again
                // while the timer is still armed, the one row where both flags are true.
                tracker.reread();
            }
        }
        EXPECT_EQ(c.expectTime, object.values[ClockTracker::TIME]);
        EXPECT_EQ(c.expectRefreshes, object.refreshes);
        EXPECT_EQ(c.expectListening, object.listening);
        EXPECT_EQ(c.expectListening, tracker.isListening());
        EXPECT_EQ(c.expectArmed, timer.armed);
    }
}

struct UptimeCase {
    const char* name;
    bool jiffies;
    std::string steps;
    uint32_t expectUptime;
    uint32_t expectJiffies;
    int expectRefreshes;
    bool expectListening;
    bool expectArmed;
};

// The first four updates leave the tracker attached; the fifth detaches it and starts the count. A
// reread does not reset the number of updates seen, so afterwards a single update detaches again.
// A tick adds 1 to the uptime and 100 to the jiffies: from 1000 and 5000, sixty ticks give 1060
// and 11000.
TEST(SessionTrackers, UptimeDetachesFromTheFifthUpdateAndRereadsEverySixtyTicks)
{
    const UptimeCase cases[] = {
        {"four updates keep listening", true, "uuuu", 1000, 5000, 0, true, false},
        {"the fifth detaches", true, "uuuuu", 1000, 5000, 0, false, true},
        {"ticks count seconds and hundredths", true, "uuuuuttt", 1003, 5300, 0, false, true},
        {"the 60th tick reads again", true, "uuuuu" + repeat('t', 60), 1060, 11000, 1, true, false},
        {"the read's update detaches at once", true, "uuuuu" + repeat('t', 60) + "u", 1060, 11000, 1, false, true},
        {"the count starts again", true, "uuuuu" + repeat('t', 60) + "u" + repeat('t', 60), 1120, 17000, 2, true,
         false},
        {"without jiffies", false, "uuuuu" + repeat('t', 59), 1059, 0, 0, false, true},
    };
    for (const UptimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeObject object;
        object.values[UptimeTracker::UPTIME] = 1000;
        // Left out of the map rather than set to 0, so that has() is false and the tracker meets
        // an object without this value.
        if (c.jiffies)
            object.values[UptimeTracker::JIFFIES] = 5000;
        FakeTimer timer;
        UptimeTracker tracker(&object, &timer);
        for (char step : c.steps) {
            if (step == 'u') {
                if (object.listening)
                    tracker.onUpdate();
            } else if (timer.fire()) {
                tracker.tick();
            }
        }
        EXPECT_EQ(c.expectUptime, object.values[UptimeTracker::UPTIME]);
        // Checked before JIFFIES is indexed below, because indexing would insert it. In the row
        // without jiffies this also proves that 59 ticks did not create the value.
        EXPECT_EQ(c.jiffies, object.has(UptimeTracker::JIFFIES));
        if (c.jiffies) {
            EXPECT_EQ(c.expectJiffies, object.values[UptimeTracker::JIFFIES]);
        }
        EXPECT_EQ(c.expectRefreshes, object.refreshes);
        EXPECT_EQ(c.expectListening, object.listening);
        EXPECT_EQ(c.expectArmed, timer.armed);
    }
}

// 2025-12-15 00:00:00 and 01:00:00: in hundredths far past 32 bits.
const uint64_t DATE = 1765756800;
const uint64_t TIME = 3600;
// 1765760400 seconds times 100 is 176576040000, about 41 times the range of 32 bits, so a product
// or difference narrowed on the way gives a wrong result.
const uint64_t CLOCK = (DATE + TIME) * 100;

struct BootStep {
    uint64_t date, time, uptime;
    uint64_t expect;
    const char* line; // the log line the step writes, or null
};

// The result is the clock in hundredths minus the uptime, and it is compared with the kept value,
// not with the previous reading. Uptimes 1000, 1200 and 800 lie 400 apart in the last step, yet
// both later ones are exactly 200 from the kept one, so it stays.
TEST(SessionBootTime, KeepsTheFirstValueAndReplacesItPastTwoSeconds)
{
    struct Case {
        const char* name;
        std::vector<BootStep> steps;
    };
    // A result of 0 means unknown and is not kept as the first value. With the clock at 10000,
    // uptimes 10001 and 10000 both give 0 and 9999 then gives 1; a stored 0 would be within the
    // limit of that 1 and would come back instead.
    const Case cases[] = {
        {"64-bit clock", {{DATE, TIME, 12345, CLOCK - 12345, nullptr}}},
        {"unknown uptime or clock", {{DATE, TIME, 0, 0, nullptr}, {0, 0, 500, 0, nullptr}}},
        {"an uptime longer than the clock does not wrap",
         {{0, 100, 10001, 0, nullptr}, {0, 100, 10000, 0, nullptr}, {0, 100, 9999, 1, nullptr}}},
        {"a difference of 200 keeps the first",
         {{DATE, TIME, 1000, CLOCK - 1000, nullptr},
          {DATE, TIME, 1200, CLOCK - 1000, nullptr},
          {DATE, TIME, 800, CLOCK - 1000, nullptr}}},
        {"201 replaces it",
         {{DATE, TIME, 1000, CLOCK - 1000, nullptr},
          {DATE, TIME, 1201, CLOCK - 1201, "INF: updating bootTime 176576039000 -> 176576038799 diff:201"}}},
        {"201 the other way",
         {{DATE, TIME, 1000, CLOCK - 1000, nullptr},
          {DATE, TIME + 3, 1099, CLOCK + 300 - 1099, "INF: updating bootTime 176576039000 -> 176576039201 diff:201"}}},
        {"a failed read keeps nothing new",
         {{DATE, TIME, 1000, CLOCK - 1000, nullptr},
          {DATE, TIME, 0, 0, nullptr},
          {DATE, TIME, 1100, CLOCK - 1000, nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shared by the steps of one case, since the value carried from step to step is what is
        // tested, and made anew for the next case.
        BootTime boot;
        for (const BootStep& s : c.steps) {
            // A fresh capture for each step keeps an earlier step's line out of the comparison and
            // lets a silent step be checked too.
            LogCapture log;
            EXPECT_EQ(s.expect, boot.update(s.date, s.time, s.uptime));
            if (s.line)
                EXPECT_EQ(std::string(s.line) + "\n", log.text());
            else
                EXPECT_EQ("", log.text());
        }
    }
}

// The version decides how much is shown: while it is empty, identity, board and architecture are
// left out even when known. Once it is there, an empty identity still prints as "()", whereas an
// empty board, daughter board, agent or architecture drops its piece of the text together with its
// separator.
TEST(SessionTitle, FollowsTheDeviceInBothWidths)
{
    struct Case {
        const char* name;
        SessionTitleParts parts;
        const char* wide;
        const char* narrow;
    };
    // In the last row 60 letters, the "@" and 19 characters of the address make 80. The cut falls
    // inside the address and the program's name is lost, which is why both widths expect the same
    // text.
    const Case cases[] = {
        {"before the version",
         {"admin", "10.0.0.1", "", "", "", "", "", ""},
         "admin@10.0.0.1 - Zorvel (64bit)",
         "admin@10.0.0.1 - Zorvel"},
        {"identity before the version shows nothing yet",
         {"admin", "10.0.0.1", "Gate", "", "", "board", "", "arm"},
         "admin@10.0.0.1 - Zorvel (64bit)",
         "admin@10.0.0.1 - Zorvel"},
        {"version",
         {"admin", "10.0.0.1", "Gate", "7.1", "", "", "", ""},
         "admin@10.0.0.1 (Gate) - Zorvel (64bit) v7.1",
         "admin@10.0.0.1 (Gate) - Zorvel v7.1"},
        {"board",
         {"admin", "10.0.0.1", "Gate", "7.1", "", "RB-5", "", ""},
         "admin@10.0.0.1 (Gate) - Zorvel (64bit) v7.1 on RB-5",
         "admin@10.0.0.1 (Gate) - Zorvel v7.1 on RB-5"},
        {"daughter board",
         {"admin", "10.0.0.1", "Gate", "7.1", "", "RB-5", "D2", ""},
         "admin@10.0.0.1 (Gate) - Zorvel (64bit) v7.1 on RB-5+D2",
         "admin@10.0.0.1 (Gate) - Zorvel v7.1 on RB-5+D2"},
        {"architecture",
         {"admin", "10.0.0.1", "Gate", "7.1", "", "RB-5", "D2", "mipsbe"},
         "admin@10.0.0.1 (Gate) - Zorvel (64bit) v7.1 on RB-5+D2 (mipsbe)",
         "admin@10.0.0.1 (Gate) - Zorvel v7.1 on RB-5+D2 (mipsbe)"},
        {"architecture without a board",
         {"admin", "10.0.0.1", "Gate", "7.1", "", "", "", "x86"},
         "admin@10.0.0.1 (Gate) - Zorvel (64bit) v7.1 (x86)",
         "admin@10.0.0.1 (Gate) - Zorvel v7.1 (x86)"},
        {"through an agent",
         {"admin", "10.0.0.9", "Far", "6.40", "192.168.88.1", "RB-1", "", "arm"},
         "admin@10.0.0.9 (Far) via 192.168.88.1 - Zorvel (64bit) v6.40 on RB-1 (arm)",
         "admin@10.0.0.9 (Far) via 192.168.88.1 - Zorvel v6.40 on RB-1 (arm)"},
        {"empty identity",
         {"u", "h", "", "7.1", "", "", "", ""},
         "u@h () - Zorvel (64bit) v7.1",
         "u@h () - Zorvel v7.1"},
        {"a long first title is cut at 80",
         {string(60, 'l'), "fe80::1234:5678:9abc:def0", "", "", "", "", "", ""},
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllllllll@fe80::1234:5678:9ab",
         "llllllllllllllllllllllllllllllllllllllllllllllllllllllllllll@fe80::1234:5678:9ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.wide, str(composeSessionTitle(c.parts, " (64bit)")));
        EXPECT_EQ(c.narrow, str(composeSessionTitle(c.parts, "")));
        // sessionTitle takes no width mark, so the expected text has to follow the build: pointers
        // of 8 bytes mean the "(64bit)" form.
        EXPECT_EQ(sizeof(void*) == 8 ? c.wide : c.narrow, str(sessionTitle(c.parts)));
    }
}

TEST(SessionTitle, SessionBoxAndAutosaveItem)
{
    // The box shows what follows the last slash of either kind, so a name ending in one gives an
    // empty text. "%%" turns back into "::", as Windows allows no colon in a file name and an IPv6
    // address needs another spelling there.
    const struct {
        const char* name;
        const char* box;
    } boxes[] = {
        {"C:\\app\\sessions\\fe80%%1", "fe80::1"},
        {"C:\\app\\sessions\\10.0.0.1", "10.0.0.1"},
        {"C:/a/b\\c/office", "office"},
        {"plain", "plain"},
        {"ends\\", ""},
        {"", ""},
    };
    for (const auto& b : boxes)
        EXPECT_EQ(b.box, str(sessionBoxText(b.name))) << b.name;

    // Without a session name the item is disabled and unchecked whatever the flag says; with a
    // name it is enabled, and noAutosave alone decides the check mark.
    const struct {
        const char* name;
        bool noAutosave;
        bool enabled, checked;
    } items[] = {
        {"", false, false, false},
        {"", true, false, false},
        {"C:\\s\\x", false, true, true},
        {"C:\\s\\x", true, true, false},
    };
    for (const auto& i : items) {
        const AutosaveItemState state = autosaveItemState(i.name, i.noAutosave);
        EXPECT_EQ(i.enabled, state.enabled) << i.name << i.noAutosave;
        EXPECT_EQ(i.checked, state.checked) << i.name << i.noAutosave;
    }
}

TEST(SessionTitle, DialogNamesAndFolders)
{
    // The extension is removed in any letter case, but only from the end of the path. A name that
    // is nothing but ".sxf" stays whole, since cutting it would leave an empty session name.
    const struct {
        const char* path;
        const char* name;
    } names[] = {
        {"C:\\s\\office.sxf", "C:\\s\\office"},
        {"C:\\s\\office.SXF", "C:\\s\\office"},
        {"x.Sxf", "x"},
        {".sxf", ".sxf"},
        {"C:\\s\\office", "C:\\s\\office"},
        {"a.sxf.txt", "a.sxf.txt"},
        {"", ""},
    };
    for (const auto& n : names)
        EXPECT_EQ(n.name, str(sessionNameFromPath(n.path))) << n.path;

    EXPECT_EQ("C:\\app\\sessions", str(sessionDialogFolder("C:\\app\\sessions\\office", "C:\\other")));
    // A name without a folder falls back to "sessions" below the second argument, as does an empty
    // name. A name that has a folder uses that one and ignores the second argument.
    EXPECT_EQ("C:\\app\\sessions", str(sessionDialogFolder("office", "C:\\app")));
    EXPECT_EQ("C:\\app\\sessions", str(sessionDialogFolder("", "C:\\app")));
}

// ---- the device's own objects ------------------------------------------------

// A device object whose type has the slots the test gives it, in the kinds
// the descriptor types give them.
class DeviceRecord : public PlaceholderObject {
public:
    // The map that holds a name decides the kind of that slot, and a name in none of the maps is a
    // slot the type lacks. Tests add and erase entries to change the type.
    std::map<std::string, uint32_t> u32s;
    std::map<std::string, uint64_t> u64s;
    std::map<std::string, string> texts;
};

void* recordField(IObject* object, const char* name, unsigned int* kind)
{
    // The cast is unchecked: while this lookup is installed, an object whose slots are read has to
    // be a DeviceRecord.
    DeviceRecord* r = static_cast<DeviceRecord*>(object);
    *kind = 0;
    if (r->u32s.count(name)) {
        *kind = SLOT_FIELD_U32;
        // Points into the map's own node, so a write through it changes the record. Adding other
        // entries does not move the node, but erasing this one leaves the pointer dangling.
        return &r->u32s[name];
    }
    if (r->u64s.count(name)) {
        *kind = SLOT_FIELD_U64;
        return &r->u64s[name];
    }
    if (r->texts.count(name)) {
        *kind = SLOT_FIELD_TEXT;
        return &r->texts[name];
    }
    return nullptr;
}

// The holder as the objects see it: who listens, what is refreshed, how
// often views were told of a change.
class FakeHolder : public IObjectOwner {
public:
    // Duplicates are kept on purpose of the size checks: a tracker that attached twice would show
    // up as two listeners.
    void addListener(IObject*, EventListener* l) override { listeners.push_back(l); }
    void removeListener(IObject*, EventListener* l) override
    {
        for (size_t i = 0; i < listeners.size(); ++i)
            if (listeners[i] == l)
                listeners.erase(listeners.begin() + static_cast<long>(i));
    }
    void commitChanges(IObject*, EventListener*) override {}
    void refreshObject(IObject*, uint32_t) override { ++refreshes; }
    bool isReady() override { return true; }
    bool canChange() override { return false; }
    string getProviderName() override { return string("holder"); }
    void notifyChanged(IObject*) override { ++changes; }
    // The device's reply: every listener hears of the change.
    void update()
    {
        // Works on a copy because a tracker may detach inside onEvent, and removeListener would
        // then change the vector being walked.
        std::vector<EventListener*> now(listeners);
        Reference<IEvent> e(new IEvent());
        for (EventListener* l : now)
            l->onEvent(e);
    }

    std::vector<EventListener*> listeners;
    int refreshes = 0;
    int changes = 0;
};

class SessionDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lookup is shared by the whole program, so the previous one is kept and TearDown puts
        // it back for the tests that follow.
        previous = setSlotFieldLookup(recordField);
        for (DeviceRecord* r : {&clock, &resource, &identity})
            r->addRef(); // on the stack: never freed by the last release
        clock.setOwner(&clockHolder);
        resource.setOwner(&resourceHolder);
        identity.setOwner(&identityHolder);
        // 0xFFFFF1F0 is the 32-bit pattern of -3600: the slot is unsigned, and gmtOffset() has to
        // give the sign back.
        clock.u32s = {{"Time", 3600}, {"Date", 1765756800}, {"GMT Offset", 0xFFFFF1F0u}};
        resource.u32s = {{"Uptime", 1000}};
        resource.texts = {{"Board Name", string("RB-5")}, {"Architecture Name", string("arm")}};
        identity.texts = {{"Identity", string("Gate")}, {"Version", string("7.1")}};
    }
    void TearDown() override { setSlotFieldLookup(previous); }

    SlotFieldLookup previous = nullptr;
    DeviceRecord clock, resource, identity;
    FakeHolder clockHolder, resourceHolder, identityHolder;
    FakeTimer clockTimer, uptimeTimer;
};

TEST_F(SessionDeviceTest, ClockCountsOnBetweenReadsAndViewsFollow)
{
    clock.u32s["Time"] = 119;
    SessionDevice device(&clock, nullptr, nullptr, &clockTimer, &uptimeTimer);
    ASSERT_EQ(1u, clockHolder.listeners.size()) << "the tracker listens from the start";
    clockHolder.update();
    EXPECT_TRUE(clockHolder.listeners.empty()) << "counting on, deaf to the device";
    // The check also does work: fire() disarms the timer that the update armed, and clockTick()
    // then stands for the timer's callback. 119 becomes 120, a full minute, so the tracker
    // attaches again and refreshes.
    ASSERT_TRUE(clockTimer.fire());
    device.clockTick();
    EXPECT_EQ(120u, clock.u32s["Time"]);
    EXPECT_EQ(120u, device.clock());
    EXPECT_EQ(1, clockHolder.changes) << "the views of the clock hear the count";
    EXPECT_EQ(1, clockHolder.refreshes) << "a full minute reads the clock again";
    EXPECT_EQ(1u, clockHolder.listeners.size());
    // The device's notice reads again whatever the count.
    device.clockChanged();
    EXPECT_EQ(2, clockHolder.refreshes);
    EXPECT_EQ(1u, clockHolder.listeners.size()) << "no second listener";
    EXPECT_EQ(1765756800u, device.date());
    EXPECT_EQ(-3600, device.gmtOffset()) << "west of Greenwich";
}

// Boot time comes from the jiffies when the type has them, otherwise from the seconds times 100.
// Two ticks take 1000 to 1002, hence 100200 hundredths, while jiffies go from 100050 to 100250. In
// the last row 0xFFFFFFF0 plus 200 is 4294967480, which 32 bits would wrap to 184.
TEST_F(SessionDeviceTest, UptimeAndBootTimeFromJiffiesOrSeconds)
{
    struct Case {
        const char* name;
        bool jiffies; // a 64-bit "jiffies" slot beside "Uptime"
        uint64_t startJiffies;
        uint64_t expectJiffies; // after five updates and two ticks
        uint64_t expectBoot;
    };
    const uint64_t clockHundredths = (1765756800ull + 3600) * 100;
    const Case cases[] = {
        {"seconds only", false, 0, 0, clockHundredths - 1002 * 100},
        {"jiffies", true, 100050, 100250, clockHundredths - 100250},
        {"jiffies past 32 bits", true, 0xFFFFFFF0ull, 0xFFFFFFF0ull + 200, clockHundredths - (0xFFFFFFF0ull + 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records belong to the fixture and outlive a case, so slots and uptime counted on by
        // the previous case are set back here.
        resource.u64s.clear();
        resource.u32s["Uptime"] = 1000;
        if (c.jiffies)
            resource.u64s["jiffies"] = c.startJiffies;
        LogCapture log;
        {
            SessionDevice device(&clock, &resource, nullptr, &clockTimer, &uptimeTimer);
            for (int i = 0; i < 5; ++i)
                resourceHolder.update();
            EXPECT_TRUE(resourceHolder.listeners.empty()) << "detached at the fifth update";
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(uptimeTimer.fire());
                device.uptimeTick();
            }
            EXPECT_EQ(1002u, device.now());
            // The jiffies are indexed only in rows that have them; otherwise the lookup would
            // create a slot of 0 just before bootTime() reads the record.
            EXPECT_EQ(c.expectJiffies, c.jiffies ? resource.u64s["jiffies"] : 0u);
            EXPECT_EQ(c.expectBoot, device.bootTime());
            EXPECT_EQ(c.expectBoot, device.bootTime()) << "kept";
            // The second tick armed the timer again. It is shared with the next case, where
            // start() would fail if it were still armed.
            uptimeTimer.fire();
        }
        EXPECT_TRUE(resourceHolder.listeners.empty());
        // No update reached the clock, so its tracker was still attached when the block ended; an
        // empty list shows that destroying the device detaches it.
        EXPECT_TRUE(clockHolder.listeners.empty()) << "nothing listens after the session";
        EXPECT_EQ("", log.text()) << "a type without jiffies is no fault";
    }
}

TEST_F(SessionDeviceTest, TitlePartsAndMissingObjects)
{
    SessionDevice device(&clock, &resource, &identity, &clockTimer, &uptimeTimer);
    SessionTitleParts parts;
    parts.login = "admin";
    parts.address = "10.0.0.1";
    device.titleParts(parts);
    EXPECT_TRUE(device.boardKnown());
    EXPECT_EQ("admin@10.0.0.1 (Gate) - Zorvel (64bit) v7.1 on RB-5 (arm)", str(composeSessionTitle(parts, " (64bit)")));

    // A board not read yet, a type whose "Version" is a number: no text.
    resource.texts.erase("Board Name");
    identity.texts.erase("Version");
    // The name now resolves to a slot of the number kind, so titleParts must check the kind before
    // treating the slot as text.
    identity.u32s["Version"] = 7;
    SessionTitleParts early;
    device.titleParts(early);
    EXPECT_FALSE(device.boardKnown());
    EXPECT_EQ("", str(early.version));
    EXPECT_EQ("", str(early.board));

    // None of the objects: every value is 0 and nothing is counted.
    SessionDevice none(nullptr, nullptr, nullptr, &clockTimer, &uptimeTimer);
    none.clockTick();
    none.uptimeTick();
    none.clockChanged();
    SessionTitleParts empty;
    none.titleParts(empty);
    EXPECT_EQ(0u, none.clock() + none.date() + none.now() + none.bootTime());
    EXPECT_EQ(0, none.gmtOffset());
    EXPECT_EQ("", str(empty.identity));
    EXPECT_FALSE(clockTimer.armed || uptimeTimer.armed);
}

} // namespace
