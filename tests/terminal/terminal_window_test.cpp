// Terminal windows against the device peer over TCP with the secure login:
// the console's open, banner, typing and window size; titles and their
// numbers; the batched acknowledgement; the session's end with and without
// Ctrl+D; a refused open; a window reopened from the stored state; a window
// closed while its open request is out.
#include "tests/net_connection/connection_fixture.h"

#include <sstream>

#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/proxy.h"
#include "api/connection/routing_host.h"
#include "api/container/session_services.h"
#include "api/terminal/terminal.h"
#include "api/terminal/terminal_session.h"
#include "app/login/login.h"
#include "app/terminal/terminal_producer.h"
#include "app/terminal/terminal_window.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/persist/persistent.h"
#include "kwt/persist/settings_store.h"
#include "kwt/winmgr/window_manager.h"
#include "tests/kwt_widget/widget_board.h"
#include "kwt/persist/settings_values.h"
#include "tests/terminal/interface_table.h"
#include "tests/kwt_winmgr/fake_workspace.h"
#include "tests/peer/peer_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/screenshot.h"
#include "tests/support/peer_session_test.h"

namespace {

class OutcomeRecorder : public EventListener {
public:
    void onEvent(IEvent*) override {}
};

std::vector<std::string> shownErrors;
void recordError(const string& text) { shownErrors.push_back(std::string(text.data(), text.length())); }

struct PeerTerminal {
    uint32_t id = 0;
    std::string line;
    uint32_t acks = 0;
    uint64_t sent = 0;
    uint64_t acked = 0;
    bool ended = false;
};

class TerminalWindowTest : public PeerSessionTest {
protected:
    void SetUp() override
    {
        PeerSessionTest::SetUp();
        setLoginPolicy(0xFFFFFFFFu);
        outcomes = new OutcomeRecorder();
        ASSERT_NO_FATAL_FAILURE(logIn(outcomes));
        getLogin()->restore(string("admin"), string("secret"), nv::message());

        resetSettings();
        board = showBoard();
        space = createMDIWorkspace();
        place(board, space, Rect(0, 0, 800, 600));
        workspace = new FakeWorkspace(space);
        registerTerminalProvider();
        main = createMessage();
        initWindowManager(workspace, main);
        shownErrors.clear();
        previousErrorHook = setShowErrorHook(recordError);
    }
    void TearDown() override
    {
        // Only what SetUp got to is undone: a peer that could not be
        // reached fails the case, not the program.
        if (board) {
            setShowErrorHook(previousErrorHook);
            closeAllWindows();
            shutdownWindowManager();
            unregisterTerminalProvider();
            clearBoard(board);
            pumpFor(50u);
        }
        PeerSessionTest::TearDown();
    }

    static nv::message parameters(uint32_t kind, uint32_t ip4 = 0, const char* user = nullptr)
    {
        nv::message m;
        m.setU32(TERMINAL_FIELD_KIND, kind);
        if (ip4)
            m.setU32(TERMINAL_FIELD_IP4, ip4);
        if (user)
            m.setString(TERMINAL_FIELD_USER, string(user));
        return m;
    }
    unsigned int windowCount() { return getWindowManager()->getWindowCount(); }
    IMDIPane* pane(unsigned int i)
    {
        return static_cast<IMDIPane*>(getWindowManager()->getWindow(i)->cast(IMDIPane::TYPE_ID));
    }
    std::string title(unsigned int i)
    {
        string t = getWindowManager()->getWindow(i)->getText();
        return std::string(t.data(), t.length());
    }
    // The window behind a managed pane: its persistent state is the window.
    TerminalWindow* windowOf(unsigned int i)
    {
        IPersistent* p = getPersistent(getWindowManager()->getWindow(i));
        return p ? static_cast<TerminalWindow*>(p) : nullptr;
    }
    Terminal* terminalOf(unsigned int i)
    {
        TerminalWindow* w = windowOf(i);
        return w ? w->getTerminal() : nullptr;
    }
    static std::string screenText(Terminal* t)
    {
        TerminalScreen* s = t->getScreen();
        std::string text;
        for (uint32_t i = 0; i < s->getLineCount(); ++i) {
            const TerminalLine& line = s->getLine(i);
            std::string row;
            for (uint32_t c = 0; c < line.size(); ++c)
                row += line[c].character < 0x80 ? static_cast<char>(line[c].character) : '#';
            row.erase(row.find_last_not_of(' ') + 1);
            text += row + '\n';
        }
        return text;
    }
    testing::AssertionResult screenShows(unsigned int i, const std::string& text)
    {
        std::string seen;
        bool found = pumpUntil(
            [&] {
                Terminal* t = windowCount() > i ? terminalOf(i) : nullptr;
                seen = t ? screenText(t) : std::string("<no window>");
                return seen.find(text) != std::string::npos;
            },
            15000);
        if (found)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << seen;
    }
    static void type(Terminal* t, const std::string& text)
    {
        for (char c : text)
            t->onChar(c, 0);
    }
    std::vector<PeerTerminal> terminals()
    {
        std::vector<PeerTerminal> out;
        std::string first = peer.command("terminals");
        size_t n = strtoul(first.substr(first.find(' ') + 1).c_str(), nullptr, 10);
        for (size_t k = 0; k < n; ++k) {
            PeerTerminal t;
            t.line = peer.readLine();
            std::istringstream in(t.line);
            std::string word;
            in >> t.id;
            while (in >> word) {
                if (word == "sent")
                    in >> t.sent;
                else if (word == "acks")
                    in >> t.acks;
                else if (word == "acked")
                    in >> t.acked;
                else if (word == "ended")
                    t.ended = true;
            }
            out.push_back(t);
        }
        return out;
    }
    bool peerSees(size_t count)
    {
        return pumpUntil([&] { return terminals().size() >= count; }, 15000);
    }
    size_t sentOfCommand(uint32_t command)
    {
        size_t n = 0;
        for (const auto& bytes : peer.messages()) {
            nv::message m(bytes.data(), static_cast<uint32_t>(bytes.size()));
            n += m.getU32(nv::FIELD_U32 | SYS_CMD, 0) == command;
        }
        return n;
    }
    // Input messages that carry typed bytes (an acknowledgement carries none).
    size_t typedMessages()
    {
        size_t n = 0;
        for (const auto& bytes : peer.messages()) {
            nv::message m(bytes.data(), static_cast<uint32_t>(bytes.size()));
            n += m.getU32(nv::FIELD_U32 | SYS_CMD, 0) == TERMINAL_CMD_DATA && m.hasField(TERMINAL_DATA_BYTES);
        }
        return n;
    }
    // Waits until the peer heard an acknowledgement of all it sent.
    bool allAcknowledged(size_t index)
    {
        return pumpUntil(
            [&] {
                std::vector<PeerTerminal> t = terminals();
                return t.size() > index && t[index].sent > 0 && t[index].acked == t[index].sent;
            },
            15000);
    }

    Reference<OutcomeRecorder> outcomes;
    Reference<Board> board;
    MDIWorkspace* space = nullptr;
    Reference<FakeWorkspace> workspace;
    Reference<IMessage> main;
    ShowErrorHook previousErrorHook = nullptr;
};

TEST_F(TerminalWindowTest, ConsoleLogsInShowsTheBannerAndTakesTyping)
{
    LogCapture log;
    openTerminal(parameters(TERMINAL_CONSOLE));
    ASSERT_EQ(1u, windowCount());
    EXPECT_EQ("Terminal <1>", title(0));
    ASSERT_TRUE(screenShows(0, "[admin@peer] >"));
    EXPECT_TRUE(screenShows(0, "Quendrix test device console"));
    EXPECT_TRUE(log.contains("sending login msg"));
    EXPECT_TRUE(log.contains("login reply"));
    // The login password travels in the open request only.
    EXPECT_EQ(std::string::npos, log.text().find("secret"));

    Terminal* t = terminalOf(0);
    ASSERT_NE(nullptr, t);
    std::string size = std::to_string(t->getColumns()) + "x" + std::to_string(t->getRows());
    // The size told with the first output may still be on its way.
    std::vector<PeerTerminal> seen;
    EXPECT_TRUE(pumpUntil(
        [&] {
            seen = terminals();
            return seen.size() == 1 &&
                   seen[0].line.find("kind 0 address - user admin size " + size) != std::string::npos;
        },
        10000))
        << (seen.empty() ? std::string("no session") : seen[0].line);
    // The pane's layout changed the size while the open was out: the first
    // output told it once; the peer's record above shows the result.
    const size_t told = sentOfCommand(TERMINAL_CMD_SIZE);
    EXPECT_LE(told, 1u);

    // A typo mended with backspace, then the device's answer.
    type(t, "sx\x7fize\r");
    ASSERT_TRUE(screenShows(0, "> size\n" + size));

    // The peer's test screen at 24 rows, kept as the run's picture of the
    // console.
    type(t, "vt\r");
    ASSERT_TRUE(screenShows(0, "below the region"));
    std::string text = screenText(t);
    EXPECT_EQ(std::string::npos, text.find("alternate buffer")) << text;
    EXPECT_NE(std::string::npos, text.find("region line 8")) << text;
    // The box's corners and lines come from the line-drawing set.
    EXPECT_NE(std::string::npos, text.find("\n############\n# line set #\n############\n")) << text;
    EXPECT_EQ(std::string::npos, text.find("region line 1\n")) << text;
    EXPECT_FALSE(t->getScreen()->isAlternateBuffer());
    pumpFor(100u);
    takeScreenshot(pane(0)->getHandle(), "terminal-console.png");

    // A smaller window tells the device once.
    Rect r = pane(0)->getBounds();
    pane(0)->setBounds(nullptr, Rect(r.left, r.top, r.left + (r.width() * 2) / 3, r.top + (r.height() * 2) / 3), 0);
    pumpFor(100u);
    ASSERT_TRUE(pumpUntil([&] { return sentOfCommand(TERMINAL_CMD_SIZE) == told + 1; }, 10000));
    std::string smaller = std::to_string(t->getColumns()) + "x" + std::to_string(t->getRows());
    EXPECT_NE(size, smaller);
    type(t, "size\r");
    ASSERT_TRUE(screenShows(0, "> size\n" + smaller));
    EXPECT_EQ(told + 1, sentOfCommand(TERMINAL_CMD_SIZE));
}

TEST_F(TerminalWindowTest, TitlesNumberTheWindowsOfAKindAndNameTheTarget)
{
    openTerminal(parameters(TERMINAL_TELNET, 0x0100000A));
    openTerminal(parameters(TERMINAL_TELNET, 0x0100000A));
    openTerminal(parameters(TERMINAL_SSH, 0x0200000A, "operator"));
    ASSERT_EQ(3u, windowCount());
    EXPECT_EQ("Telnet <1> 10.0.0.1", title(0));
    EXPECT_EQ("Telnet <2> 10.0.0.1", title(1));
    EXPECT_EQ("SSH <1> operator@10.0.0.2", title(2));
    ASSERT_TRUE(screenShows(2, "connected to 10.0.0.2 as operator"));
    ASSERT_TRUE(peerSees(3));

    pane(0)->destroy();
    pumpFor(50u);
    ASSERT_EQ(2u, windowCount());
    openTerminal(parameters(TERMINAL_TELNET, 0x0300000A));
    ASSERT_EQ(3u, windowCount());
    EXPECT_EQ("Telnet <1> 10.0.0.3", title(2));
    // The closed window's session was ended on the device.
    ASSERT_TRUE(pumpUntil([&] { return terminals()[0].ended; }, 10000));
    EXPECT_EQ(1u, sentOfCommand(TERMINAL_CMD_CLOSE));
}

TEST_F(TerminalWindowTest, ABurstOfOutputGetsOneAcknowledgementOfTheTotal)
{
    openTerminal(parameters(TERMINAL_TELNET, 0x0100000A));
    ASSERT_TRUE(screenShows(0, "connected to"));
    ASSERT_TRUE(allAcknowledged(0));
    PeerTerminal before = terminals()[0];
    ASSERT_EQ("ok", peer.command("termburst " + std::to_string(before.id) + " 3 6f6e652074776f20"));
    ASSERT_TRUE(screenShows(0, "one two one two one two"));
    ASSERT_TRUE(allAcknowledged(0));
    PeerTerminal after = terminals()[0];
    EXPECT_EQ(before.sent + 24, after.sent);
    EXPECT_EQ(before.acks + 1, after.acks) << after.line;
}

TEST_F(TerminalWindowTest, AcknowledgementsKeepHeldOutputFlowing)
{
    // The device sends no more than 512 unacknowledged bytes: a flood far
    // larger than that arrives only if the window keeps acknowledging.
    ASSERT_EQ("ok", peer.command("set termwindow 512"));
    openTerminal(parameters(TERMINAL_CONSOLE));
    ASSERT_TRUE(screenShows(0, "[admin@peer] >"));
    ASSERT_TRUE(allAcknowledged(0));
    const uint64_t start = terminals()[0].sent;
    type(terminalOf(0), "flood 20000\r");
    ASSERT_TRUE(pumpUntil(
        [&] {
            PeerTerminal t = terminals()[0];
            return t.sent > start + 20000 && t.acked == t.sent;
        },
        20000))
        << terminals()[0].line;
    EXPECT_TRUE(screenShows(0, "[admin@peer] >"));
    EXPECT_GE(terminals()[0].acks, 20000u / 1024u) << terminals()[0].line;
}

TEST_F(TerminalWindowTest, TheSessionsEndClosesTheWindowOnlyAfterCtrlD)
{
    openTerminal(parameters(TERMINAL_CONSOLE));
    openTerminal(parameters(TERMINAL_TELNET, 0x0100000A));
    ASSERT_TRUE(screenShows(0, "[admin@peer] >"));
    ASSERT_TRUE(screenShows(1, "connected to"));
    std::vector<PeerTerminal> seen = terminals();
    ASSERT_EQ(2u, seen.size());

    // Other input last: the window stays with its contents.
    type(terminalOf(1), "x");
    ASSERT_TRUE(screenShows(1, "as admin\nx"));
    ASSERT_EQ("ok", peer.command("termend " + std::to_string(seen[1].id)));
    ASSERT_TRUE(pumpUntil([&] { return title(1).find(" (Disconnected)") != std::string::npos; }, 10000));
    EXPECT_EQ("Telnet <1> 10.0.0.1 (Disconnected)", title(1));
    EXPECT_TRUE(screenShows(1, "connected to 10.0.0.1"));
    // Nothing more goes to an ended session.
    size_t before = typedMessages();
    type(terminalOf(1), "y");
    pumpFor(200u);
    EXPECT_EQ(before, typedMessages());

    // Ctrl+D on the console's empty line: the device ends it, the window goes.
    type(terminalOf(0), "\x04");
    ASSERT_TRUE(pumpUntil([&] { return windowCount() == 1; }, 10000));
    EXPECT_EQ("Telnet <1> 10.0.0.1 (Disconnected)", title(0));
}

TEST_F(TerminalWindowTest, ARefusedOpenShowsTheErrorAndRemovesTheWindow)
{
    getLogin()->restore(string("admin"), string("wrong"), nv::message());
    LogCapture log;
    openTerminal(parameters(TERMINAL_CONSOLE));
    ASSERT_TRUE(pumpUntil([&] { return !shownErrors.empty(); }, 10000));
    EXPECT_NE(std::string::npos, shownErrors[0].find("Terminal <1>")) << shownErrors[0];
    EXPECT_TRUE(log.contains("ERROR: could not login ("));
    EXPECT_EQ(std::string::npos, log.text().find("wrong"));
    pumpFor(50u);
    EXPECT_EQ(0u, windowCount());
    EXPECT_EQ(0u, terminals().size());
}

TEST_F(TerminalWindowTest, AStoredWindowReopensAndLogsInToItsTarget)
{
    openTerminal(parameters(TERMINAL_SSH, 0x0900000A, "operator"));
    ASSERT_TRUE(screenShows(0, "connected to 10.0.0.9 as operator"));
    saveOpenWindows(main);
    closeAllWindows();
    shutdownWindowManager();
    pumpFor(50u);
    initWindowManager(workspace, main);
    ASSERT_TRUE(pumpUntil([&] { return windowCount() == 1; }, 10000));
    EXPECT_EQ("SSH <1> operator@10.0.0.9", title(0));
    ASSERT_TRUE(screenShows(0, "connected to 10.0.0.9 as operator"));
    std::vector<PeerTerminal> seen = terminals();
    ASSERT_EQ(2u, seen.size());
    EXPECT_TRUE(seen[0].ended);
    EXPECT_NE(std::string::npos, seen[1].line.find("kind 2 address 10.0.0.9 user operator")) << seen[1].line;
}

// A Telnet window as the window manager reopens it: its target comes from
// the stored state.
class RestoredTelnet : public TerminalWindowProducer {
public:
    explicit RestoredTelnet(const char* stored) : TerminalWindowProducer(telnet()), stored(stored) {}
    IBase* createWindow() override
    {
        // The window holds itself until its pane goes.
        TerminalWindow* window = new TerminalWindow(telnet());
        Reference<IMessage> state(createMessage());
        state->set(string("addr"), packData(string(stored)));
        window->restoreState(state);
        return window;
    }

private:
    static nv::message telnet()
    {
        nv::message m;
        m.setU32(TERMINAL_FIELD_KIND, TERMINAL_TELNET);
        return m;
    }
    const char* stored;
};

TEST_F(TerminalWindowTest, AnInterfaceNameInTheTargetGoesToTheDeviceAsItsLink)
{
    ASSERT_EQ("ok", peer.command("table 20,0 list"));
    ASSERT_EQ("ok 3", peer.command("fill 20,0 3"));
    InterfaceTable interfaces;

    // The table loads while the login waits; the title and the stored state
    // keep the name.
    const struct {
        const char* stored;
        const char* sent;
    } cases[] = {
        {"fe80::1%item2", "fe80::1%2"},
        {"fe80::1%nosuch", "fe80::1%nosuch"},
    };
    for (const auto& c : cases) {
        const size_t before = terminals().size();
        Reference<RestoredTelnet> producer(new RestoredTelnet(c.stored));
        openWindow(producer, nullptr);
        ASSERT_TRUE(peerSees(before + 1)) << c.stored;
        std::string line = terminals()[before].line;
        EXPECT_NE(std::string::npos, line.find(std::string("address ") + c.sent + " ")) << line;
        const unsigned int last = windowCount() - 1;
        EXPECT_EQ(std::string("Telnet <") + std::to_string(before + 1) + "> " + c.stored, title(last));
        EXPECT_EQ(string(c.stored), windowOf(last)->getAddress());
    }
}

TEST_F(TerminalWindowTest, ANestplaneWindowIsTitledWithItsInstancesName)
{
    ASSERT_EQ("ok", peer.command("table 109,1 list"));
    ASSERT_EQ("ok 3", peer.command("fill 109,1 3"));
    InterfaceTable instances(109, 1);

    // Found in the table, then kept for the program's run (numbers apart
    // from the other tests of this program); an instance the table lacks
    // shows its number.
    const struct {
        uint32_t number;
        const char* title;
    } cases[] = {{2, "Nestplane <1> item2"}, {7, "Nestplane <2> 7"}};
    for (const auto& c : cases) {
        nv::message m = parameters(TERMINAL_NESTPLANE);
        m.setU32(TERMINAL_FIELD_INSTANCE, c.number);
        openTerminal(m);
        const unsigned int last = windowCount() - 1;
        ASSERT_TRUE(screenShows(last, "connected to " + std::to_string(c.number) + " as")) << c.title;
        EXPECT_EQ(c.title, title(last));
    }
}

TEST_F(TerminalWindowTest, AWindowClosedDuringItsOpenEndsTheLateSession)
{
    ASSERT_TRUE(peer.set("delay", "300"));
    openTerminal(parameters(TERMINAL_CONSOLE));
    ASSERT_EQ(1u, windowCount());
    pane(0)->destroy();
    pumpFor(20u);
    EXPECT_EQ(0u, windowCount());
    // The reply's session is ended as soon as it arrives.
    ASSERT_TRUE(pumpUntil(
        [&] {
            std::vector<PeerTerminal> t = terminals();
            return t.size() == 1 && t[0].ended;
        },
        10000));
    EXPECT_EQ(1u, sentOfCommand(TERMINAL_CMD_CLOSE));
}

// The provider reads a stored key back into a kind: 4 bytes little-endian,
// kinds beyond the known ones and keys of any other length as the console.
class ProducerCatcher : public IObjectConsumer {
public:
    void objectFound(IObject* object) override { producer = objectAsProducer(object); }
    Reference<IWindowProducer> producer;
};

TEST(TerminalProvider, StoredKeysBecomeKinds)
{
    struct Case {
        std::string key;
        uint32_t kind;
    };
    const Case cases[] = {
        {std::string("\x02\0\0\0", 4), TERMINAL_SSH},     {std::string("\x04\0\0\0", 4), TERMINAL_NESTPLANE},
        {std::string("\x05\0\0\0", 4), TERMINAL_CONSOLE}, {std::string("\x01\0\0\x01", 4), TERMINAL_CONSOLE},
        {std::string("\x01\0\0", 3), TERMINAL_CONSOLE},   {std::string(), TERMINAL_CONSOLE},
    };
    Reference<TerminalProvider> provider(new TerminalProvider());
    for (const Case& c : cases) {
        Reference<ProducerCatcher> catcher(new ProducerCatcher());
        provider->lookup(string(c.key.data(), static_cast<uint32_t>(c.key.size())), 0, catcher);
        ASSERT_TRUE(catcher->producer);
        TerminalWindowProducer* p = static_cast<TerminalWindowProducer*>(catcher->producer.get());
        EXPECT_EQ(c.kind, p->getKind()) << c.key.size();
        EXPECT_EQ("terminal", std::string(p->getType().c_str()));
        // The producer's key reads back as the same kind.
        string subtype = p->getSubtype();
        ASSERT_EQ(4u, subtype.length());
        EXPECT_EQ(c.kind, static_cast<uint32_t>(static_cast<unsigned char>(subtype[0])));
    }
}

} // namespace
