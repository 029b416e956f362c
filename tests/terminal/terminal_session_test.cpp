// A terminal session's messages to and from the device, against a host that
// records what the window would do; and the titles and targets of the kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/terminal/terminal_session.h"
#include "api/terminal/terminal_titles.h"
#include "foundation/message_fields.h"
#include "tests/support/log_capture.h"
#include "tests/support/std_text.h"

namespace {

// The key holds the field's type along with its id, so it fits the u32 getters and setters and no
// others.
const uint32_t CMD = SYS_CMD | nv::FIELD_U32;

// Plays the window's part by recording calls and carrying none of them out. No timer runs and no
// reply comes by itself: a test calls onAckTimer and onOpenReply when it wants them. Messages and
// their request flags are pushed together, so the same index in both lists means the same call.
struct FakeHost : ITerminalSessionHost {
    void sendToDevice(const nv::message& m, bool request) override
    {
        sent.push_back(m);
        requests.push_back(request);
    }
    void cancelOpenRequest() override { ++cancelled; }
    void startAckTimer(uint32_t ms) override { timers.push_back(ms); }
    void cancelAckTimer() override { ++timersCancelled; }
    void writeToTerminal(const string& bytes) override { written += text(bytes); }
    void appendToTitle(const string& piece) override { title += text(piece); }
    void showOpenError(const nv::message&) override { ++errors; }
    void closeWindow() override { ++closes; }

    std::vector<uint32_t> commands() const
    {
        // A message without a command is listed as 0 rather than skipped, so the list keeps the
        // positions of the sent messages.
        std::vector<uint32_t> out;
        for (const nv::message& m : sent)
            out.push_back(m.getU32(CMD, 0));
        return out;
    }

    std::vector<nv::message> sent;
    std::vector<bool> requests;
    std::vector<uint32_t> timers;
    int cancelled = 0;
    int timersCancelled = 0;
    std::string written;
    std::string title;
    int errors = 0;
    int closes = 0;
};

nv::message reply(uint32_t id)
{
    nv::message m;
    m.setU32(TERMINAL_STD_ID, id);
    return m;
}

// Makes a message as the device sends it, with the bytes in a raw field whose length counts, so
// NUL bytes would be carried as well.
nv::message output(const std::string& bytes)
{
    nv::message m;
    m.setU32(CMD, TERMINAL_CMD_DATA);
    m.setRaw(TERMINAL_DATA_BYTES, nv::byte_vector(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return m;
}

nv::message ended()
{
    nv::message m;
    m.setU32(CMD, TERMINAL_CMD_CLOSE);
    return m;
}

struct Session : testing::Test {
    Session() : session(&host, TERMINAL_CONSOLE, string(), string(), nv::message()) {}
    // Takes the session through open and its reply, then drops the open request from the record,
    // so that a test's command list starts empty. The rest is kept: the two new lines written to a
    // console are still in the host's text.
    void openAs(uint32_t id)
    {
        session.open(string("s3cret-pw"), 80, 24);
        session.onOpenReply(reply(id));
        host.sent.clear();
        host.requests.clear();
    }
    // The host is declared before the session, so it is built first and destroyed last, and the
    // session's pointer to it holds for its whole life.
    FakeHost host;
    TerminalSession session;
};

TEST_F(Session, OpenRequestCarriesTheFieldsButNoLogCarriesThePassword)
{
    LogCapture log;
    nv::message parameters;
    parameters.setU32(TERMINAL_FIELD_KIND, TERMINAL_SSH);
    // This second session shares the fixture's host, so its open request is the first message
    // there and the console's, sent further down, is the second.
    TerminalSession ssh(&host, TERMINAL_SSH, string("10.0.0.1"), string("admin"), parameters);
    ssh.open(string("s3cret-pw"), 100, 30);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_TRUE(host.requests[0]);
    const nv::message& m = host.sent[0];
    EXPECT_EQ(m.getU32(CMD, 0), static_cast<uint32_t>(TERMINAL_CMD_OPEN));
    EXPECT_EQ(text(m.getString(TERMINAL_OPEN_PASSWORD, string())), "s3cret-pw");
    EXPECT_EQ(text(m.getString(TERMINAL_OPEN_TYPE, string())), "vt102");
    EXPECT_EQ(m.getU32(TERMINAL_OPEN_COLUMNS, 0), 100u);
    EXPECT_EQ(m.getU32(TERMINAL_OPEN_ROWS, 0), 30u);
    // The default is 9 so that a missing field cannot pass for a kind numbered 0.
    EXPECT_EQ(m.getU32(TERMINAL_OPEN_KIND, 9), static_cast<uint32_t>(TERMINAL_SSH));
    EXPECT_EQ(text(m.getString(TERMINAL_OPEN_ADDRESS, string())), "10.0.0.1");
    EXPECT_EQ(text(m.getString(TERMINAL_OPEN_USER, string())), "admin");
    EXPECT_TRUE(m.getMessage(TERMINAL_OPEN_PARAMETERS, nv::message()).equals(parameters));
    // The id is given out by the device in its reply, so an open request cannot have one yet.
    EXPECT_FALSE(m.hasU32(TERMINAL_STD_ID));
    EXPECT_TRUE(log.contains("sending login msg"));

    // The console sends no empty address or user.
    session.open(string("s3cret-pw"), 80, 24);
    EXPECT_FALSE(host.sent[1].hasField(TERMINAL_OPEN_ADDRESS));
    EXPECT_FALSE(host.sent[1].hasField(TERMINAL_OPEN_USER));

    // A refused login logs the reply, shows the error and closes the window.
    nv::message refusal;
    refusal.setU32(SYS_STATUS | nv::FIELD_U32, 2);
    refusal.setU32(SYS_ERRNO | nv::FIELD_U32, 5);
    refusal.setString(SYS_ERRSTR | nv::FIELD_STRING, string("not permitted"));
    session.onOpenReply(refusal);
    // The number in brackets is the SYS_ERRNO value 5, not the status 2.
    EXPECT_TRUE(log.contains("ERROR: could not login (5)"));
    EXPECT_EQ(host.errors, 1);
    EXPECT_EQ(host.closes, 1);
    // This comes last so that the log of both opens and of the refusal is searched. Looking for
    // just the start of the password also finds a copy that was cut short.
    EXPECT_EQ(log.text().find("s3cret"), std::string::npos) << log.text();
}

TEST_F(Session, LoginReplyKeepsTheIdAndTheConsoleGetsTwoNewLines)
{
    LogCapture log;
    openAs(7);
    EXPECT_EQ(session.getId(), 7u);
    EXPECT_EQ(host.written, "\n\n");
    EXPECT_TRUE(log.contains("login reply"));

    FakeHost other;
    TerminalSession telnet(&other, TERMINAL_TELNET, string("10.0.0.1"), string(), nv::message());
    telnet.open(string("pw"), 80, 24);
    // The reply is empty: with no id field in it the session is left with TERMINAL_NO_ID, and
    // nothing is written to this telnet window.
    telnet.onOpenReply(nv::message());
    EXPECT_EQ(telnet.getId(), static_cast<uint32_t>(TERMINAL_NO_ID));
    EXPECT_EQ(other.written, "");
}

TEST_F(Session, FirstOutputTellsTheSizeOnlyWhenItChanged)
{
    struct SizeCase {
        uint32_t columns, rows;
        size_t winches;
    };
    // The open request has already told 80 by 24, so that size needs no message, while a change of
    // the columns alone or the rows alone needs one.
    const SizeCase cases[] = {{80, 24, 0}, {100, 24, 1}, {80, 40, 1}};
    for (const SizeCase& c : cases) {
        FakeHost h;
        TerminalSession s(&h, TERMINAL_CONSOLE, string(), string(), nv::message());
        s.open(string("pw"), 80, 24);
        // Resized while the open request was out: not yet told.
        s.onResize(c.columns, c.rows);
        s.onOpenReply(reply(3));
        // The reply by itself does not bring out the new size; the open request is still the one
        // message sent, and the size waits for the first output.
        EXPECT_EQ(h.sent.size(), 1u);
        s.onDeviceMessage(output("a"));
        // The second output must not send the size again, which the exact list of commands below
        // checks.
        s.onDeviceMessage(output("b"));
        std::vector<uint32_t> expected{TERMINAL_CMD_OPEN};
        if (c.winches)
            expected.push_back(TERMINAL_CMD_SIZE);
        EXPECT_EQ(h.commands(), expected) << c.columns << "x" << c.rows;
        if (c.winches) {
            EXPECT_EQ(h.sent[1].getU32(TERMINAL_OPEN_COLUMNS, 0), c.columns);
            EXPECT_EQ(h.sent[1].getU32(TERMINAL_OPEN_ROWS, 0), c.rows);
            EXPECT_EQ(h.sent[1].getU32(TERMINAL_STD_ID, 0), 3u);
        }
    }
    // Later resizes are told at once, and only when they differ.
    openAs(4);
    session.onDeviceMessage(output("x"));
    session.onResize(90, 30);
    session.onResize(90, 30);
    // The output at the unchanged 80 by 24 sends nothing, the first resize sends its size at once,
    // and the same size again is dropped. No acknowledgement is listed because the timer was not
    // fired.
    EXPECT_EQ(host.commands(), (std::vector<uint32_t>{TERMINAL_CMD_SIZE}));
}

TEST_F(Session, BurstOfOutputGetsOneAcknowledgementWithTheTotal)
{
    openAs(9);
    session.onDeviceMessage(output("abc"));
    session.onDeviceMessage(output("defg"));
    session.onDeviceMessage(output("h"));
    EXPECT_EQ(host.written, "\n\nabcdefgh");
    // The first output starts a timer of 10 ms; while it is pending, more output adds to the count
    // and starts no other.
    EXPECT_EQ(host.timers, (std::vector<uint32_t>{10}));
    session.onAckTimer();
    ASSERT_EQ(host.commands(), (std::vector<uint32_t>{TERMINAL_CMD_DATA}));
    // The three pieces have 3 + 4 + 1 = 8 bytes, and one acknowledgement covers them.
    EXPECT_EQ(host.sent[0].getU32(TERMINAL_DATA_RECEIVED, 0), 8u);
    EXPECT_EQ(host.sent[0].getU32(TERMINAL_STD_ID, 0), 9u);
    // Acknowledgement and input share a command, and it is the missing bytes field that marks a
    // message with nothing typed in it.
    EXPECT_FALSE(host.sent[0].hasField(TERMINAL_DATA_BYTES));
    // The next output starts a new timer.
    session.onDeviceMessage(output("i"));
    // Firing the timer also ends its pending state; otherwise the later output would never be
    // acknowledged.
    EXPECT_EQ(host.timers.size(), 2u);
}

TEST_F(Session, InputCarriesTheCountAndCancelsTheAcknowledgement)
{
    openAs(9);
    session.onDeviceMessage(output("abc"));
    session.onInput(string("ls\r"));
    ASSERT_EQ(host.commands(), (std::vector<uint32_t>{TERMINAL_CMD_DATA}));
    const nv::message& m = host.sent.back();
    EXPECT_EQ(m.getU32(CMD, 0), static_cast<uint32_t>(TERMINAL_CMD_DATA));
    const nv::byte_vector& bytes = m.rawValue(TERMINAL_DATA_BYTES);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "ls\r");
    // The 3 bytes received are told along with the typed ones, so the separate acknowledgement has
    // nothing left to say and its timer is cancelled.
    EXPECT_EQ(m.getU32(TERMINAL_DATA_RECEIVED, 0), 3u);
    EXPECT_EQ(host.timersCancelled, 1);
}

TEST_F(Session, DeviceEndingTheSession)
{
    struct EndCase {
        std::string lastInput;
        int closes;
    };
    // The window closes by itself only when the last input was exactly one byte 0x04, which is
    // Ctrl+D. Another letter, two such bytes in one input, or no input at all leave it open, with
    // the title telling that the session is over.
    const EndCase cases[] = {{"\x04", 1}, {"a", 0}, {"\x04\x04", 0}, {"", 0}};
    for (const EndCase& c : cases) {
        FakeHost h;
        TerminalSession s(&h, TERMINAL_CONSOLE, string(), string(), nv::message());
        s.open(string("pw"), 80, 24);
        s.onOpenReply(reply(2));
        // An empty entry means that onInput is not called, not that it is called with no bytes.
        if (!c.lastInput.empty())
            s.onInput(string(c.lastInput.data(), static_cast<uint32_t>(c.lastInput.size())));
        s.onDeviceMessage(ended());
        EXPECT_EQ(h.title, " (Disconnected)");
        EXPECT_EQ(h.closes, c.closes) << c.lastInput.size();
        EXPECT_EQ(s.getId(), static_cast<uint32_t>(TERMINAL_NO_ID));
        // Nothing more goes to a session that ended.
        size_t before = h.sent.size();
        // The id is gone by now, so input, a late timer and closing must each do nothing; a
        // message sent here would carry no valid id.
        s.onInput(string("x"));
        s.onAckTimer();
        s.close();
        EXPECT_EQ(h.sent.size(), before);
    }
}

TEST_F(Session, ClosingTheWindow)
{
    openAs(5);
    session.onDeviceMessage(output("abc"));
    session.close();
    session.close();
    // One command for two calls: the second close finds the session over. The output still waiting
    // for its acknowledgement is not acknowledged either, since the close is all that is sent.
    EXPECT_EQ(host.commands(), (std::vector<uint32_t>{TERMINAL_CMD_CLOSE}));
    EXPECT_EQ(host.sent[0].getU32(TERMINAL_STD_ID, 0), 5u);
    // The output had started the timer, and without the cancel it would fire for a session that is
    // closed.
    EXPECT_EQ(host.timersCancelled, 1);

    // Closed while the open request is out: the request is withdrawn, and a
    // reply that still arrives has its session closed at once.
    FakeHost h;
    TerminalSession s(&h, TERMINAL_TELNET, string("10.0.0.1"), string(), nv::message());
    s.open(string("pw"), 80, 24);
    s.close();
    EXPECT_EQ(h.cancelled, 1);
    s.onOpenReply(reply(12));
    // The id is first known from the late reply, so the close command cannot go out before it;
    // otherwise the device would keep a session without a window.
    ASSERT_EQ(h.commands(), (std::vector<uint32_t>{TERMINAL_CMD_OPEN, TERMINAL_CMD_CLOSE}));
    EXPECT_EQ(h.sent[1].getU32(TERMINAL_STD_ID, 0), 12u);
    // The user has closed this window already, so the reply may neither ask the host to close it
    // nor write to it.
    EXPECT_EQ(h.closes, 0);
    EXPECT_EQ(h.written, "");
}

TEST_F(Session, UnknownCommandIsLogged)
{
    LogCapture log;
    openAs(1);
    nv::message m;
    m.setU32(CMD, 0xA0099);
    session.onDeviceMessage(m);
    EXPECT_TRUE(log.contains("WARNING: Terminal unknown cmd recvd"));
    // A command the session does not know is dropped with a warning, and the device gets no answer
    // to it.
    EXPECT_TRUE(host.sent.empty());
}

TEST(TerminalTitles, SmallestFreeNumber)
{
    string first = takeTerminalTitle(string("Telnet"));
    string second = takeTerminalTitle(string("Telnet"));
    // Numbers are counted for each name apart, so SSH starts at 1 although Telnet has reached 2.
    string ssh = takeTerminalTitle(string("SSH"));
    EXPECT_EQ(text(first), "Telnet <1>");
    EXPECT_EQ(text(second), "Telnet <2>");
    EXPECT_EQ(text(ssh), "SSH <1>");
    releaseTerminalTitle(first);
    // Releasing <1> makes it the smallest free number again, even with <2> in use, so the next
    // title is <1> and not <3>.
    string again = takeTerminalTitle(string("Telnet"));
    EXPECT_EQ(text(again), "Telnet <1>");
    // The numbers in use are kept outside the test, so what it took must be given back or later
    // tests in the same run would start higher.
    releaseTerminalTitle(again);
    releaseTerminalTitle(second);
    releaseTerminalTitle(ssh);
}

TEST(TerminalTargets, KindsAndTargets)
{
    nv::message v4;
    // The first part of the address is in the lowest byte: 0x0100000A read from the low end is 0A,
    // 00, 00, 01.
    v4.setU32(TERMINAL_FIELD_IP4, 0x0100000A); // 10.0.0.1
    nv::message v4Interface(v4);
    v4Interface.setU32(TERMINAL_FIELD_INTERFACE, 3);
    nv::message v6;
    nv::addr6 address = {};
    address.bytes[0] = 0xfe;
    address.bytes[1] = 0x80;
    address.bytes[15] = 1;
    v6.setAddr6(TERMINAL_FIELD_IP6, address);
    nv::message mac;
    const unsigned char macBytes[6] = {0x00, 0x0c, 0x42, 0x01, 0x02, 0xab};
    mac.setRaw(TERMINAL_FIELD_MAC, nv::byte_vector(macBytes, 6));
    // Four bytes are too few for a MAC address, and the target must then be empty rather than half
    // an address.
    nv::message shortMac;
    shortMac.setRaw(TERMINAL_FIELD_MAC, nv::byte_vector(macBytes, 4));
    nv::message instance;
    instance.setU32(TERMINAL_FIELD_INSTANCE, 17);

    struct TargetCase {
        uint32_t kind;
        const nv::message* parameters;
        const char* target;
    };
    const TargetCase cases[] = {
        {TERMINAL_TELNET, &v4, "10.0.0.1"},   {TERMINAL_SSH, &v4Interface, "10.0.0.1%3"},
        {TERMINAL_TELNET, &v6, "fe80::1"},    {TERMINAL_MAC_TELNET, &mac, "00:0C:42:01:02:AB"},
        {TERMINAL_MAC_TELNET, &shortMac, ""}, {TERMINAL_NESTPLANE, &instance, "17"},
        {TERMINAL_CONSOLE, &v4, ""},
    };
    for (const TargetCase& c : cases)
        EXPECT_EQ(text(terminalTarget(c.kind, *c.parameters)), c.target) << c.kind;

    EXPECT_EQ(text(terminalKindTitle(TERMINAL_CONSOLE, string())), "Terminal");
    EXPECT_EQ(text(terminalKindTitle(TERMINAL_MAC_TELNET, string())), "MAC Telnet");
    EXPECT_EQ(text(terminalKindTitle(TERMINAL_NESTPLANE, string("arm"))), "Nestplane");
    // For this kind the second argument matters: "x86" gives a title of its own, "arm" the usual
    // one.
    EXPECT_EQ(text(terminalKindTitle(TERMINAL_NESTPLANE, string("x86"))), "KVM");
    // Kind 9 has no title of its own and falls back to the console's.
    EXPECT_EQ(text(terminalKindTitle(9, string())), "Terminal");
}

} // namespace
