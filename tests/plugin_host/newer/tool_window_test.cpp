// wavor4's tool windows in the stand-in host, opened through the interface
// form's producers: the panes, toolbar and table each window builds, the
// run driven through its buttons and the device's replies (titles, device
// calls and container calls in order), the window's hold on itself until
// its MDI window ends, Scan's network buttons and row windows, and
// Alignment's settings form.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/wavor4/packets_producer.h"
#include "plugins/wavor4/tool_producers.h"
#include "plugins/wavor4/tool_window.h"
#include "plugins/wavor4/wavor4.h"
#include "tests/plugin_host/newer/standin_test_api.h"
#include "tests/plugins/plugin_test_support.h"
#include "tests/support/getter_text.h"

using namespace plugin_test;

namespace {

// The interface a tool works on; the test renames it.
class NamedInterface : public pw::IObject {
public:
    explicit NamedInterface(unsigned int objectId) { id = objectId; }
    const unsigned char* fields() override { return nullptr; }
    pw::string getName() override { return pw::string(name.c_str()); }
    std::string name = "wlan1";
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The windows and containers of the dump (they come last).
std::string windowsPart(const std::string& dump)
{
    size_t at = dump.rfind("\nwindow 1 ", std::string::npos);
    if (dump.rfind("window 1 ", 0) == 0)
        at = 0;
    else if (at != std::string::npos)
        ++at;
    else if ((at = dump.find("\ncontainer 1 ")) != std::string::npos)
        ++at;
    return at == std::string::npos ? "" : dump.substr(at);
}

// What the host saw since the last look: the handler's calls without the
// records' bytes ("request 1 00000001 [88,6] cookie 0", "send 00000002
// [88,6]", "cancel 1", "showError \"T\""; replies left out), then each new
// line of a window's or container's record as "w1: title ..." or "c1:
// clear", and a new window or container as "w3 new ..." or "c1 new ...".
class HostWatch {
public:
    std::string news()
    {
        std::vector<std::string> out;
        std::vector<std::string> log = linesOf(textOf(quenlib_test_handler_log));
        for (size_t i = logSeen; i < log.size(); ++i) {
            const std::string& line = log[i];
            if (line.rfind("reply ", 0) == 0)
                continue;
            bool bytes =
                line.rfind("request ", 0) == 0 || line.rfind("send ", 0) == 0 || line.rfind("showError ", 0) == 0;
            out.push_back(bytes ? line.substr(0, line.rfind(' ')) : line);
        }
        logSeen = log.size();
        std::string record;
        std::map<std::string, size_t> counts;
        for (const std::string& line : linesOf(windowsPart(textOf(quenlib_test_dump)))) {
            if (line.rfind("  ", 0) != 0) {
                std::istringstream words(line);
                std::string kind, number;
                words >> kind >> number;
                record = kind.substr(0, 1) + number;
                if (!seen.count(record))
                    out.push_back(record + " new " + line.substr(kind.size() + number.size() + 2));
                counts[record] = 0;
                continue;
            }
            if (++counts[record] > seen[record])
                out.push_back(record + ": " + line.substr(2));
        }
        for (auto& c : counts)
            seen[c.first] = c.second;
        std::string text;
        for (const std::string& line : out)
            text += (text.empty() ? "" : "; ") + line;
        return text;
    }

private:
    size_t logSeen = 0;
    std::map<std::string, size_t> seen;
};

bool reply(unsigned int k, bool error, bool force)
{
    pw::nv::message m;
    if (error)
        m.setU32(pw::nv::TYPE_U32 | pw::nv::SYS_ERRNO, 5);
    std::string bytes = flatOf(m);
    return quenlib_test_reply(k, reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<unsigned int>(bytes.size()), force ? 1 : 0) == 1;
}

class ToolWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        pw::registerCtor(pw::pluginConstructor);
        ASSERT_EQ(quenlib_test_construct(), 1);
        iface = new NamedInterface(7);
        iface->addRef();
        watch.news(); // what registration made is not the windows'
    }
    void TearDown() override
    {
        iface->release();
        pw::endPacketsProducer(false);
        quenlib_test_reset();
        pw::setBaseAllocHooks(nullptr, nullptr);
    }
    // Opens the tool's window as the host does with its button's producer.
    void openTool(pw::IWindowProducer* (*producerOf)(pw::IObject*))
    {
        pw::IWindowProducer* producer = producerOf(iface);
        ASSERT_NE(producer, nullptr);
        producer->addRef();
        pw::openWindow(producer, nullptr);
        producer->release();
    }
    NamedInterface* iface = nullptr;
    HostWatch watch;
};

struct Opening {
    const char* tool;
    pw::IWindowProducer* (*producer)(pw::IObject*);
    const char* recording;
};

// The window 1 is the MDI pane, 2 its toolbar, 3 its table; container 1
// holds the rows.
const Opening OPENINGS[] = {
    {"Scan", pw::scanProducer,
     "openWindow producer; createMDIPane \"Scan <wlan1>\"; cancel 0; request 1 00000001 [88,6] cookie 0; "
     "w1 new mdi \"Scan <wlan1>\"; w1: destroy listener; w1: persistent; w1: toolbar window 2; "
     "w1: content window 3; w1: opened by \"wlan-scan\" id 7; w1: shown; "
     "w2 new toolbar compact; w2: insets 5 4 3 3; "
     "w2: button 0 \"Start\"; w2: listener on button 0; w2: button 1 \"Stop\"; w2: listener on button 1; "
     "w2: button 2 \"Close\"; w2: listener on button 2; w2: arranged 0; w2: separator 3; "
     "w2: button 4 \"Connect\"; w2: listener on button 4; w2: button 5 \"Use Network\"; w2: listener on button 5; "
     "w3 new table read-only of \"\"; w3: insets 4 4 0 3; w3: rows container 1; "
     "w3: columns \"Address\", \"SSID\", \"Band\", \"Frequency\", \"Signal Strength\", \"Noise Floor\", \"Signal To "
     "Noise\", \"Radio Name\", \"Quendrix Version\", \"active\", \"bss\", \"privacy\", \"quendrix network\", "
     "\"tandrel\"; w3: open handler; "
     "c1 new map \"\"; c1: request field 08fe0001 = 7; c1: clear"},
    {"Frequency Usage", pw::frequencyUsageProducer,
     "openWindow producer; createMDIPane \"Frequency Usage <wlan1>\"; cancel 0; request 1 00000001 [88,8] cookie 0; "
     "w1 new mdi \"Frequency Usage <wlan1>\"; w1: destroy listener; w1: persistent; w1: toolbar window 2; "
     "w1: content window 3; w1: opened by \"wlan-freq\" id 7; w1: shown; "
     "w2 new toolbar compact; w2: insets 5 4 3 3; "
     "w2: button 0 \"Start\"; w2: listener on button 0; w2: button 1 \"Stop\"; w2: listener on button 1; "
     "w2: button 2 \"Close\"; w2: listener on button 2; w2: arranged 0; "
     "w3 new table read-only of \"\"; w3: insets 4 4 0 3; w3: rows container 1; "
     "w3: columns \"Frequency\", \"Usage\", \"Noise Floor\"; "
     "c1 new map \"\"; c1: request field 08fe0001 = 7; c1: clear"},
    // Alignment waits for "Start".
    {"Alignment", pw::alignmentProducer,
     "openWindow producer; createMDIPane \"Alignment <wlan1>\"; "
     "w1 new mdi \"Alignment <wlan1>\"; w1: destroy listener; w1: persistent; w1: toolbar window 2; "
     "w1: content window 3; w1: opened by \"wlan-align\" id 7; w1: shown; "
     "w2 new toolbar compact; w2: insets 5 4 3 3; "
     "w2: button 0 \"Start\"; w2: listener on button 0; w2: button 1 \"Stop\"; w2: listener on button 1; "
     "w2: button 2 \"Close\"; w2: listener on button 2; w2: separator 3; "
     "w2: button 4 \"Settings...\"; w2: listener on button 4; w2: arranged 0; "
     "w3 new table read-only of \"\"; w3: insets 4 4 0 3; w3: rows container 1; "
     "w3: columns \"Address\", \"SSID\", \"Rx Quality\", \"Avg. Rx Quality\", \"Last Rx\", \"Tx Quality\", \"Last "
     "Tx\", \"Correct\", \"access point\", \"Type\"; "
     "c1 new map \"\"; c1: request field 08fe0001 = 7"},
};

TEST_F(ToolWindows, EachToolOpensItsPanesToolbarAndTable)
{
    for (const Opening& o : OPENINGS) {
        SCOPED_TRACE(o.tool);
        quenlib_test_reset();
        pw::registerCtor(pw::pluginConstructor);
        ASSERT_EQ(quenlib_test_construct(), 1);
        watch = HostWatch();
        watch.news();
        openTool(o.producer);
        EXPECT_EQ(watch.news(), o.recording);
        // The table keeps the layout; a closed window is no longer asked.
        ASSERT_EQ(quenlib_test_persist(1, 1), 1);
        ASSERT_EQ(quenlib_test_persist(1, 0), 1);
        EXPECT_EQ(watch.news(), "w3: layout saved to settings 1; w3: layout loaded from settings 1");
        quenlib_test_close(1);
        EXPECT_EQ(quenlib_test_persist(1, 1), 0);
    }
}

// Plays the events on the open window (1 the MDI pane, 2 its toolbar):
// "start", "stop" and "close" press its buttons, "x" closes the MDI window
// as the user does, "ok" and "error" answer the last request, "rename"
// renames the interface, "late" delivers a success to the last request
// even when it was withdrawn. Answers "event: what the host saw" per event.
std::string play(HostWatch& watch, NamedInterface& iface, const std::string& events, unsigned int requests)
{
    std::istringstream words(events);
    std::string event, out;
    while (words >> event) {
        if (event == "start" || event == "stop" || event == "close")
            quenlib_test_press(2, event == "start" ? 0 : event == "stop" ? 1 : 2);
        else if (event == "x")
            quenlib_test_close(1);
        else if (event == "ok" || event == "error")
            reply(requests, event == "error", false);
        else if (event == "late") // a success the host delivers after all
            reply(requests, false, true);
        else if (event == "rename")
            iface.name = "wlan2";
        std::string news = watch.news();
        for (size_t at = news.find("request "); at != std::string::npos; at = news.find("request ", at + 1))
            ++requests;
        out += (out.empty() ? "" : " | ") + event + ": " + news;
    }
    return out;
}

struct WindowScript {
    pw::IWindowProducer* (*producer)(pw::IObject*);
    const char* events;
    const char* expected;
};

// Opened with one request pending (Scan) or none (Alignment); the request
// numbers continue from it.
const WindowScript WINDOW_SCRIPTS[] = {
    // A success: the marker, one refresh, polling at 1000 ms.
    {pw::scanProducer, "ok", "ok: w1: title \"Scan <wlan1> (running)\"; c1: start; c1: poll 1000"},
    // An error: one box with the tool's title, no marker.
    {pw::scanProducer, "error", "error: showError \"Scanning Error\""},
    // Start while running: stop command, idle title, rows reset, a new request.
    {pw::scanProducer, "ok start",
     "ok: w1: title \"Scan <wlan1> (running)\"; c1: start; c1: poll 1000 | "
     "start: send 00000002 [88,6]; request 2 00000001 [88,6] cookie 0; w1: title \"Scan <wlan1>\"; c1: poll 0; "
     "c1: clear"},
    // Stop before the reply withdraws it; the late success is stopped once.
    {pw::scanProducer, "stop ok late", "stop: cancel 1 | ok:  | late: send 00000002 [88,6]"},
    // Closing while running: command 2 once, unregistered, destroyed.
    {pw::scanProducer, "ok close close",
     "ok: w1: title \"Scan <wlan1> (running)\"; c1: start; c1: poll 1000 | "
     "close: send 00000002 [88,6]; w1: destroyed; w1: title \"Scan <wlan1>\"; w1: persistent removed; c1: poll 0 | "
     "close: "},
    // A window closed before the reply withdraws it, and ignores its buttons.
    {pw::scanProducer, "x start late",
     "x: cancel 1; w1: destroyed; w1: persistent removed | start:  | late: send 00000002 [88,6]"},
    // The user closes the MDI window: the same end.
    {pw::scanProducer, "ok x",
     "ok: w1: title \"Scan <wlan1> (running)\"; c1: start; c1: poll 1000 | "
     "x: send 00000002 [88,6]; w1: destroyed; w1: title \"Scan <wlan1>\"; w1: persistent removed; c1: poll 0"},
    // The title reads the interface's name each time.
    {pw::scanProducer, "rename ok", "rename:  | ok: w1: title \"Scan <wlan2> (running)\"; c1: start; c1: poll 1000"},
    // Alignment starts on "Start" only; its error box has its title.
    {pw::alignmentProducer, "start error stop",
     "start: cancel 0; request 1 00000001 [88,5] cookie 0; c1: clear | error: showError \"Alignment Error\" | "
     "stop: cancel 0"},
    {pw::frequencyUsageProducer, "ok stop",
     "ok: w1: title \"Frequency Usage <wlan1> (running)\"; c1: start; c1: poll 1000 | "
     "stop: send 00000002 [88,8]; w1: title \"Frequency Usage <wlan1>\"; c1: poll 0"},
};

TEST_F(ToolWindows, ButtonsAndRepliesDriveTheRun)
{
    for (const WindowScript& script : WINDOW_SCRIPTS) {
        SCOPED_TRACE(script.events);
        quenlib_test_reset();
        pw::registerCtor(pw::pluginConstructor);
        ASSERT_EQ(quenlib_test_construct(), 1);
        iface->name = "wlan1";
        watch = HostWatch();
        watch.news();
        openTool(script.producer);
        unsigned int pending = watch.news().find("request 1") != std::string::npos ? 1 : 0;
        EXPECT_EQ(play(watch, *iface, script.events, pending), script.expected);
        quenlib_test_close(1);
    }
}

TEST_F(ToolWindows, ScanPointsTheInterfaceAtTheFirstSelectedNetwork)
{
    openTool(pw::scanProducer);
    void* north = quenlib_test_container_row(1, 21);
    void* south = quenlib_test_container_row(1, 22);
    ASSERT_TRUE(north && south);
    ASSERT_EQ(quenlib_test_set_text(north, "SSID", "north"), 1);
    ASSERT_EQ(quenlib_test_set_u32(north, "Frequency", 2412), 1);
    ASSERT_EQ(quenlib_test_set_text(south, "SSID", "south"), 1);
    ASSERT_EQ(quenlib_test_set_u32(south, "Frequency", 5180), 1);
    watch.news();
    const unsigned int CONNECT = 4, USE_NETWORK = 5;
    struct Case {
        unsigned int button;
        std::vector<unsigned int> selection;
        const char* ssid; // null: nothing is sent
        unsigned int frequency;
    } cases[] = {
        {USE_NETWORK, {22, 21}, "south", 5180}, // only the first selected row counts
        {CONNECT, {21, 22}, "north", 2412},
        {CONNECT, {}, nullptr, 0},
        {USE_NETWORK, {99, 21}, nullptr, 0}, // the first row is gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_EQ(quenlib_test_select(3, c.selection.data(), static_cast<unsigned int>(c.selection.size())), 1);
        ASSERT_EQ(quenlib_test_press(2, c.button), 1);
        std::string news = watch.news();
        if (!c.ssid) {
            EXPECT_EQ(news, "");
            continue;
        }
        EXPECT_EQ(news, "send 00fe0003 [20,0]");
        std::string bytes(quenlib_test_last_sent(nullptr, 0), '\0');
        quenlib_test_last_sent(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<unsigned int>(bytes.size()));
        pw::nv::message sent;
        ASSERT_TRUE(readInto(sent, bytes));
        EXPECT_EQ(sent.getU32(0x08FE0001, 0), 7u);
        EXPECT_TRUE(sent.hasBool(0x00FE000A));
        EXPECT_FALSE(sent.getBool(0x00FE000A, true));
        EXPECT_STREQ(sent.getString(0x200007D3, pw::string()).c_str(), c.ssid);
        EXPECT_EQ(sent.getU32(0x080007D4, 0), c.frequency);
        // "Connect" also makes the interface a station; "Use Network" leaves the mode.
        EXPECT_EQ(sent.hasU32(0x080007D2), c.button == CONNECT);
        EXPECT_EQ(sent.getU32(0x080007D2, 99), c.button == CONNECT ? 0u : 99u);
        EXPECT_EQ(sent.fieldCount(), c.button == CONNECT ? 5u : 4u);
    }
    quenlib_test_close(1);
}

TEST_F(ToolWindows, ScanRowsOpenTheirWindowsAndAlignmentOpensItsSettings)
{
    openTool(pw::scanProducer);
    watch.news();
    ASSERT_EQ(quenlib_test_open_row(3, 21, 1), 1);
    EXPECT_EQ(watch.news(), "openWindow producer; w4 new window of row id 21; w4: opened by \"row-object\"; w4: shown");
    ASSERT_EQ(quenlib_test_open_row(3, 22, 0), 1);
    EXPECT_EQ(watch.news(), "") << "a row without a window opens nothing";
    quenlib_test_close(1);

    openTool(pw::alignmentProducer); // windows 5 to 7
    watch.news();
    const char* settings = "holder 88,5 refresh; openWindow producer; w8 new form of the object at 88,5; "
                           "w8: opened by \"holder-88,5\"; w8: shown";
    ASSERT_EQ(quenlib_test_press(6, 4), 1);
    EXPECT_EQ(watch.news(), settings) << "idle";
    ASSERT_EQ(quenlib_test_press(6, 0), 1);
    ASSERT_TRUE(reply(2, false, false));
    watch.news();
    ASSERT_EQ(quenlib_test_press(6, 4), 1);
    EXPECT_EQ(watch.news(), "holder 88,5 refresh; openWindow producer; w9 new form of the object at 88,5; "
                            "w9: opened by \"holder-88,5\"; w9: shown")
        << "running";
    quenlib_test_close(5);
}

// The snooper on a card row of the host (its map reports renames): two
// tabs over combined maps of its three tables, its own run, the title
// following the interface at once, and the settings form.
TEST_F(ToolWindows, SnooperShowsItsTablesAndFollowsItsRun)
{
    void* card = quenlib_test_row("Wireless (Atheros AR5212)", 7);
    ASSERT_NE(card, nullptr);
    quenlib_test_set_name(card, "wlan1");
    ASSERT_EQ(quenlib_test_open_tool(card, "Snooper..."), 1);
    std::string opening = watch.news();
    std::string expectedStart = "openWindow producer; subscribe id 7; createMDIPane \"Snooper <wlan1>\"; "
                                "w1 new mdi \"Snooper <wlan1>\"; w1: destroy listener; w1: persistent; "
                                "w1: toolbar window 2; w1: content window 3; w1: opened by \"wlan-snoop\" id 7; "
                                "w1: shown; w2 new toolbar compact; w2: insets 5 2 2 2; "
                                "w2: button 0 \"Start\"; w2: listener on button 0; w2: button 1 \"Stop\"; "
                                "w2: listener on button 1; w2: button 2 \"Close\"; w2: listener on button 2; "
                                "w2: separator 3; w2: button 4 \"Settings...\"; w2: listener on button 4; "
                                "w3 new tabbed; w3: tab \"Networks\" window 4; w3: tab \"Stations\" window 5; ";
    EXPECT_EQ(opening.substr(0, expectedStart.size()), expectedStart) << opening;
    for (const char* table : {"w4: rows container 4; w4: display option 1; w4: sort -1 0; w4: columns ",
                              "; w4: hidden column \"Signal\" 0; w4: key columns 0 2; ",
                              "w5: rows container 5; w5: display option 1; w5: sort -1 0; w5: columns ",
                              "; w5: hidden column \"Band\" 0; w5: hidden column \"Networks\" 0; w5: key columns 0 1; ",
                              "c4 new combined of container 1 and container 2; c5 new combined of container 2 and "
                              "container 3"})
        EXPECT_NE(opening.find(table), std::string::npos) << table << "\n" << opening;
    // The frequency, network and station containers (their types have no
    // factory name; their order shows in the combined maps and polling).
    for (const char* map : {"c1 new map \"\"", "c2 new map \"\"", "c3 new map \"\""})
        EXPECT_NE(opening.find(map), std::string::npos) << map << "\n" << opening;

    ASSERT_EQ(quenlib_test_press(2, 0), 1);
    EXPECT_EQ(watch.news(), "request 1 00000001 [88,10] cookie 0") << "no reset: the rows stay";
    ASSERT_TRUE(reply(1, false, false));
    EXPECT_EQ(watch.news(), "w1: title \"Snooper <wlan1> (running)\"; c1: request field 08002710 = 7; c1: start; "
                            "c1: poll 1000; c2: request field 08002710 = 7; c2: start; c2: poll 1000 option 65541; "
                            "c3: request field 08002710 = 7; c3: start; c3: poll 1000 option 65541");
    quenlib_test_set_name(card, "wlan2");
    EXPECT_EQ(quenlib_test_notify(card), 1);
    EXPECT_EQ(watch.news(), "w1: title \"Snooper <wlan2> (running)\"") << "the title follows at once";
    EXPECT_EQ(quenlib_test_notify(card), 1);
    EXPECT_EQ(watch.news(), "") << "an unchanged title is left alone";
    ASSERT_EQ(quenlib_test_press(2, 4), 1);
    EXPECT_EQ(watch.news(), "openWindow producer; w6 new form of the object at 88,10; "
                            "w6: opened by \"holder-88,10\"; w6: shown");
    ASSERT_EQ(quenlib_test_persist(1, 1), 1);
    EXPECT_EQ(watch.news(), "getSettings 4294967295 level 16384 new 2; settings 1 set \"net\" 02000000; "
                            "getSettings 4294967295 level 16384 new 3; settings 1 set \"sta\" 03000000; "
                            "w3: layout saved to settings 1 level 16384; w4: layout saved to settings 2; "
                            "w5: layout saved to settings 3");
    ASSERT_EQ(quenlib_test_close(1), 1);
    EXPECT_EQ(watch.news(), "send 00000002 [88,10]; cancel 0; unsubscribe id 7; w1: destroyed; "
                            "w1: title \"Snooper <wlan2>\"; w1: persistent removed; c1: poll 0; c2: poll 0; c3: poll 0")
        << "closing while running stops once";
    EXPECT_EQ(quenlib_test_notify(card), 0) << "no longer subscribed";
}

// The sniffer's window is the host's window of a use of the sniffer
// action, its request naming the producer's interface; its "Settings"
// opens the capture settings form, and each "Packets" the packets table
// through the run's one packets producer.
TEST_F(ToolWindows, SnifferRunsItsActionOnItsInterfaceWithSettingsAndPackets)
{
    NamedInterface* other = new NamedInterface(9);
    other->addRef();
    pw::IWindowProducer* first = pw::snifferProducer(iface);
    pw::IWindowProducer* second = pw::snifferProducer(other);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->addRef();
    second->addRef();
    EXPECT_EQ(watch.news(), "createAction \"Sniffer\"; createAction \"Sniffer\"") << "one use per producer";
    EXPECT_EQ(other->references(), 2) << "the producer holds its interface";
    pw::openWindow(second, nullptr);
    pw::openWindow(first, nullptr);
    EXPECT_EQ(watch.news(),
              "openWindow producer; openWindow producer; "
              "w1 new action \"Sniffer\" id 9 interface=00000009; w1: opened by \"wlan-sniff\" id 9; w1: shown; "
              "w2 new action \"Sniffer\" id 7 interface=00000007; w2: opened by \"wlan-sniff\" id 7; w2: shown");
    second->release();
    other->release();

    ASSERT_EQ(quenlib_test_press_slot(2, "Settings"), 1);
    EXPECT_EQ(watch.news(), "holder 88,9 refresh; openWindow producer; w2: pressed \"Settings\"; "
                            "w3 new form of the object at 88,9; w3: opened by \"holder-88,9\"; w3: shown");
    for (const char* packets : {"w4", "w5"}) {
        ASSERT_EQ(quenlib_test_press_slot(2, "Packets"), 1);
        std::string w(packets);
        EXPECT_EQ(watch.news(), "openWindow producer; w2: pressed \"Packets\"; " + w +
                                    " new window of map \"Sniffed Wireless Packets\"; " + w +
                                    ": opened by \"wlan-packs\"; " + w + ": shown");
    }
    pw::IWindowProducer* packets = pw::packetsProducer();
    EXPECT_EQ(packets->references(), 1) << "both presses used the one producer, and the host let it go";
    EXPECT_EQ(quenlib_test_press_slot(2, "Save..."), 0) << "a command, not a button of the plug-in";
    EXPECT_EQ(quenlib_test_press_slot(3, "Settings"), 0) << "not an action window";

    // Opened again, the window runs the same use on the same interface.
    pw::openWindow(first, nullptr);
    EXPECT_EQ(watch.news(), "openWindow producer; w6 new action \"Sniffer\" id 7 interface=00000007; "
                            "w6: opened by \"wlan-sniff\" id 7; w6: shown");
    first->release();

    // Without an action of the host there is no producer.
    quenlib_test_refuse_actions(1);
    EXPECT_EQ(pw::snifferProducer(iface), nullptr);
    quenlib_test_refuse_actions(0);
    EXPECT_EQ(pw::snifferProducer(nullptr), nullptr);
}

std::string settingsText(unsigned int number)
{
    std::string text(quenlib_test_settings(number, nullptr, 0) + 1, '\0');
    quenlib_test_settings(number, &text[0], static_cast<unsigned int>(text.size()));
    text.pop_back();
    return text;
}

// The snooper keeps each table's layout in a settings record of its own
// (windows 4 and 5), and the numbers of the two records in its own
// settings (record 1) under "net" and "sta": new records the first time,
// the same ones after, and a new one for a record the host has dropped.
TEST_F(ToolWindows, SnooperKeepsEachTablesLayoutInARecordOfItsOwn)
{
    openTool(pw::snooperProducer);
    watch.news();
    const struct {
        const char* step;
        int save;
        unsigned int dropped; // the record the host forgets first, 0: none
        const char* news;
        const char* settings;           // of record 1, after the step
        const char* netValue = nullptr; // hex bytes stored under "net" first, null: none
    } steps[] = {
        {"a first load", 0, 0, "w3: layout loaded from settings 1", ""},
        {"a first save", 1, 0,
         "getSettings 4294967295 level 16384 new 2; settings 1 set \"net\" 02000000; "
         "getSettings 4294967295 level 16384 new 3; settings 1 set \"sta\" 03000000; "
         "w3: layout saved to settings 1 level 16384; w4: layout saved to settings 2; w5: layout saved to settings 3",
         "net=02000000 sta=03000000"},
        {"a second save", 1, 0,
         "getSettings 2 level 16384; settings 1 set \"net\" 02000000; "
         "getSettings 3 level 16384; settings 1 set \"sta\" 03000000; "
         "w3: layout saved to settings 1 level 16384; w4: layout saved to settings 2; w5: layout saved to settings 3",
         "net=02000000 sta=03000000"},
        {"a load", 0, 0,
         "getSettings 2 level 16384; getSettings 3 level 16384; w3: layout loaded from settings 1; "
         "w4: layout loaded from settings 2; w5: layout loaded from settings 3",
         "net=02000000 sta=03000000"},
        {"a load without the stations' record", 0, 3,
         "getSettings 2 level 16384; getSettings 3 level 16384 none; w3: layout loaded from settings 1; "
         "w4: layout loaded from settings 2",
         "net=02000000 sta=03000000"},
        {"a save without it", 1, 0,
         "getSettings 2 level 16384; settings 1 set \"net\" 02000000; "
         "getSettings 3 level 16384 new 4; settings 1 set \"sta\" 04000000; "
         "w3: layout saved to settings 1 level 16384; w4: layout saved to settings 2; w5: layout saved to settings 4",
         "net=02000000 sta=04000000"},
        // Only a value of exactly four bytes is a record's number.
        {"a load with five bytes under \"net\"", 0, 0,
         "getSettings 4 level 16384; w3: layout loaded from settings 1; w5: layout loaded from settings 4",
         "net=0200000000 sta=04000000", "0200000000"},
        {"a load with three", 0, 0,
         "getSettings 4 level 16384; w3: layout loaded from settings 1; w5: layout loaded from settings 4",
         "net=020000 sta=04000000", "020000"},
        {"a save after them", 1, 0,
         "getSettings 4294967295 level 16384 new 5; settings 1 set \"net\" 05000000; "
         "getSettings 4 level 16384; settings 1 set \"sta\" 04000000; "
         "w3: layout saved to settings 1 level 16384; w4: layout saved to settings 5; w5: layout saved to settings 4",
         "net=05000000 sta=04000000"},
    };
    for (const auto& step : steps) {
        if (step.netValue) {
            std::vector<unsigned char> bytes;
            for (size_t i = 0; step.netValue[i]; i += 2)
                bytes.push_back(static_cast<unsigned char>(std::stoul(std::string(step.netValue + i, 2), nullptr, 16)));
            ASSERT_EQ(quenlib_test_store_setting(1, "net", bytes.data(), static_cast<unsigned int>(bytes.size())), 1);
        }
        if (step.dropped) {
            ASSERT_EQ(quenlib_test_drop_settings(step.dropped), 1) << step.step;
        }
        ASSERT_EQ(quenlib_test_persist(1, step.save), 1) << step.step;
        EXPECT_EQ(watch.news(), step.news) << step.step;
        EXPECT_EQ(settingsText(1), step.settings) << step.step;
    }
    quenlib_test_close(1);
}

TEST_F(ToolWindows, AWindowWithoutItsPaneEndsAtOnce)
{
    quenlib_test_refuse_mdi_panes(1);
    openTool(pw::scanProducer);
    quenlib_test_refuse_mdi_panes(0);
    // Nothing started, and the window's end withdrew what it could have
    // asked (its destructor's cancel): no hold keeps it alive.
    EXPECT_EQ(watch.news(), "openWindow producer; createMDIPane \"Scan <wlan1>\"; cancel 0; c1 new map \"\"; "
                            "c1: request field 08fe0001 = 7");

    // The snooper has subscribed to its interface by then: it lets go.
    void* card = quenlib_test_row("Wireless (Atheros AR5212)", 8);
    ASSERT_NE(card, nullptr);
    quenlib_test_refuse_mdi_panes(1);
    EXPECT_EQ(quenlib_test_open_tool(card, "Snooper..."), 0);
    quenlib_test_refuse_mdi_panes(0);
    std::string news = watch.news();
    EXPECT_EQ(news.substr(0, news.find("; cancel")),
              "openWindow producer; subscribe id 8; createMDIPane \"Snooper <>\"; unsubscribe id 8");
    EXPECT_EQ(quenlib_test_notify(card), 0);
}

TEST_F(ToolWindows, ProducersFollowTheirInterface)
{
    NamedInterface* other = new NamedInterface(9);
    other->addRef();
    struct Made {
        pw::IWindowProducer* (*producer)(pw::IObject*);
        const char* subtype;
    } made[] = {{pw::scanProducer, "scan"},
                {pw::frequencyUsageProducer, "freq"},
                {pw::alignmentProducer, "align"},
                {pw::snifferProducer, "sniff"},
                {pw::snooperProducer, "snoop"}};
    for (const Made& m : made) {
        pw::IWindowProducer* first = m.producer(iface);
        pw::IWindowProducer* second = m.producer(other);
        first->addRef();
        second->addRef();
        EXPECT_STREQ(first->windowType().c_str(), "wlan-");
        EXPECT_STREQ(first->windowSubtype().c_str(), m.subtype);
        auto idOf = [](pw::IWindowProducer* p) {
            void* ofObject = p->cast(pw::PRODUCER_OF_OBJECT);
            return ofObject ? static_cast<pw::IObjectWindowProducer*>(ofObject)->id() : 0u;
        };
        EXPECT_EQ(idOf(first), 7u) << m.subtype;
        EXPECT_EQ(idOf(second), 9u) << m.subtype;
        EXPECT_EQ(first->answersZero(), 0);
        EXPECT_EQ(first->answersMinusOne(), -1);
        first->release();
        second->release();
    }
    // The producer holds its interface while it lives.
    pw::IWindowProducer* producer = pw::scanProducer(other);
    producer->addRef();
    EXPECT_EQ(other->references(), 2);
    producer->release();
    EXPECT_EQ(other->references(), 1);
    other->release();
    EXPECT_EQ(pw::scanProducer(nullptr), nullptr);
}

} // namespace
