#pragma once
// One terminal session on the device's terminal service (path 76), without
// windows or sockets: what the session sends, and what it does with what
// the device sends, behind a small host that the terminal window
// implements and tests fake.
//
// Messages: 0xA0065 opens (the reply carries the session's id in STD_ID),
// 0xA0066 closes either way, 0xA0067 carries typed bytes and the count of
// bytes received to the device and output to the client, 0xA0068 tells the
// window size. Output is acknowledged 10 ms after it arrives, one
// acknowledgement for a burst.
#include <stdint.h>

#include "foundation/message.h"
#include "foundation/string.h"

enum : uint32_t {
    TERMINAL_CMD_OPEN = 0xA0065,
    TERMINAL_CMD_CLOSE = 0xA0066,
    TERMINAL_CMD_DATA = 0xA0067,
    TERMINAL_CMD_SIZE = 0xA0068,
    TERMINAL_NO_ID = 0xFFFFFFFFu,
    TERMINAL_ACK_DELAY_MS = 10,

    TERMINAL_FIELD_KIND = 0x08000001,
    TERMINAL_FIELD_IP4 = 0x08000002,
    TERMINAL_FIELD_IP6 = 0x18000003,
    TERMINAL_FIELD_INTERFACE = 0x08000004,
    TERMINAL_FIELD_MAC = 0x30000005,
    TERMINAL_FIELD_USER = 0x20000006,
    TERMINAL_FIELD_INSTANCE = 0x08000007,

    TERMINAL_OPEN_PASSWORD = 0x20000001,
    TERMINAL_OPEN_TYPE = 0x20000007,
    TERMINAL_OPEN_COLUMNS = 0x08000005,
    TERMINAL_OPEN_ROWS = 0x08000006,
    TERMINAL_OPEN_KIND = 0x08000008,
    TERMINAL_OPEN_ADDRESS = 0x20000009,
    TERMINAL_OPEN_USER = 0x2000000A,
    TERMINAL_OPEN_PARAMETERS = 0x2800000B,
    TERMINAL_DATA_BYTES = 0x30000002,
    TERMINAL_DATA_RECEIVED = 0x08000003,
    TERMINAL_STD_ID = 0x08FE0001,
};

// The session kinds: the device's console, then the remote sessions the
// device opens for the user.
enum TerminalKind : uint32_t {
    TERMINAL_CONSOLE = 0,
    TERMINAL_TELNET = 1,
    TERMINAL_SSH = 2,
    TERMINAL_MAC_TELNET = 3,
    TERMINAL_NESTPLANE = 4,
};

// The kind's window title ("KVM" for a Nestplane console on "x86" boards).
string terminalKindTitle(uint32_t kind, const string& boardArch);
// The target text the parameters name for the kind; empty for the console.
string terminalTarget(uint32_t kind, const nv::message& parameters);

class ITerminalSessionHost {
public:
    virtual ~ITerminalSessionHost() {}
    // One message to the device's terminal service; the open request's
    // reply comes back through TerminalSession::onOpenReply.
    virtual void sendToDevice(const nv::message& message, bool request) = 0;
    // Withdraws the open request in flight: its reply reaches nobody.
    virtual void cancelOpenRequest() = 0;
    virtual void startAckTimer(uint32_t ms) = 0;
    virtual void cancelAckTimer() = 0;
    virtual void writeToTerminal(const string& bytes) = 0;
    virtual void appendToTitle(const string& text) = 0;
    // Shows the failed open's error; the window then goes (closeWindow).
    virtual void showOpenError(const nv::message& reply) = 0;
    virtual void closeWindow() = 0;
};

class TerminalSession {
public:
    TerminalSession(ITerminalSessionHost* host, uint32_t kind, const string& address, const string& user,
                    const nv::message& parameters);

    // Sends the open request with the terminal's size; the password is sent
    // and never written anywhere else.
    void open(const string& password, uint32_t columns, uint32_t rows);
    void onOpenReply(const nv::message& reply);
    void onDeviceMessage(const nv::message& message);
    void onAckTimer();
    void onInput(const string& bytes);
    void onResize(uint32_t columns, uint32_t rows);
    // The window closes: the device hears of it; a late open reply's session
    // is closed as it arrives.
    void close();

    uint32_t getId() const { return id; }
    bool isOpening() const { return opening; }
    uint32_t getBytesReceived() const { return received; }

private:
    nv::message command(uint32_t cmd) const;
    void tellSize(uint32_t columns, uint32_t rows);

    ITerminalSessionHost* host;
    uint32_t kind;
    string address;
    string user;
    nv::message parameters;
    uint32_t id;
    uint32_t toldColumns;
    uint32_t toldRows;
    uint32_t currentColumns;
    uint32_t currentRows;
    uint32_t received;
    bool opening;
    bool closed;
    bool waitingForFirstData;
    bool closeWhenDisconnected;
    bool ackPending;
};
