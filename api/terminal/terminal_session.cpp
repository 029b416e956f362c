/*
 * Drives one terminal session from the host's calls. open() sends the request, onOpenReply()
 * stores the id the device gave, and from then on input, size changes and acknowledgements go out
 * under that id. When id is TERMINAL_NO_ID those three send nothing, so a disconnect only has to
 * clear it. Output from the device goes to the host's terminal and raises the count in received,
 * which both typed input and the ack timer report back.
 */
#include "api/terminal/terminal_session.h"

#include <string.h>

#include "api/connection/ihandler.h"
#include "foundation/ip4_address.h"
#include "foundation/ip6_address.h"
#include "foundation/mac_address.h"
#include "foundation/message_fields.h"
#include "foundation/stream.h"

namespace {

const uint32_t CMD_KEY = SYS_CMD | nv::FIELD_U32;

} // namespace

string terminalKindTitle(uint32_t kind, const string& boardArch)
{
    switch (kind) {
    case TERMINAL_TELNET: return string("Telnet");
    case TERMINAL_SSH: return string("SSH");
    case TERMINAL_MAC_TELNET: return string("MAC Telnet");
    case TERMINAL_NESTPLANE: return string(boardArch == string("x86") ? "KVM" : "Nestplane");
    default: return string("Terminal");
    }
}

string terminalTarget(uint32_t kind, const nv::message& parameters)
{
    switch (kind) {
    case TERMINAL_TELNET:
    case TERMINAL_SSH: {
        string text;
        // An IPv4 value of 0 counts as no address, and the IPv6 field is then tried.
        uint32_t v4 = parameters.getU32(TERMINAL_FIELD_IP4, 0);
        if (v4) {
            text = Ip4Address(v4).toString();
        } else if (parameters.hasField(TERMINAL_FIELD_IP6)) {
            Ip6Address v6;
            const nv::addr6& bytes = parameters.addr6Value(TERMINAL_FIELD_IP6);
            memcpy(v6.bytes, bytes.bytes, sizeof v6.bytes);
            text = v6.toString();
        }
        // Interface 3 appends "%3"; 0 stands for no interface.
        uint32_t interface = parameters.getU32(TERMINAL_FIELD_INTERFACE, 0);
        if (interface) {
            text += '%';
            text += string(interface);
        }
        return text;
    }
    case TERMINAL_MAC_TELNET: {
        if (!parameters.hasField(TERMINAL_FIELD_MAC))
            return string();
        const nv::byte_vector& raw = parameters.rawValue(TERMINAL_FIELD_MAC);
        // Six bytes make an address; anything else names none.
        if (raw.size() != 6)
            return string();
        return MacAddress(raw).toString();
    }
    case TERMINAL_NESTPLANE: return string(parameters.getU32(TERMINAL_FIELD_INSTANCE, 0));
    default: return string();
    }
}

TerminalSession::TerminalSession(ITerminalSessionHost* host, uint32_t kind, const string& address, const string& user,
                                 const nv::message& parameters)
    : host(host), kind(kind), address(address), user(user), parameters(parameters), id(TERMINAL_NO_ID), toldColumns(0),
      toldRows(0), currentColumns(0), currentRows(0), received(0), opening(false), closed(false),
      waitingForFirstData(false), closeWhenDisconnected(false), ackPending(false)
{
}

// Starts a message with the command number, and with the session's id once there is one. The open
// request therefore goes out without an id.
nv::message TerminalSession::command(uint32_t cmd) const
{
    nv::message m;
    m.setU32(CMD_KEY, cmd);
    if (id != TERMINAL_NO_ID)
        m.setU32(TERMINAL_STD_ID, id);
    return m;
}

void TerminalSession::open(const string& password, uint32_t columns, uint32_t rows)
{
    // A second open while one is out or running sends nothing, nor does one after close(). After a
    // disconnect that left closed false, a new open passes, because id is TERMINAL_NO_ID again.
    if (opening || closed || id != TERMINAL_NO_ID)
        return;
    nv::message m = command(TERMINAL_CMD_OPEN);
    m.setString(TERMINAL_OPEN_PASSWORD, password);
    m.setString(TERMINAL_OPEN_TYPE, string("vt102"));
    m.setU32(TERMINAL_OPEN_COLUMNS, columns);
    m.setU32(TERMINAL_OPEN_ROWS, rows);
    m.setU32(TERMINAL_OPEN_KIND, kind);
    if (!address.empty())
        m.setString(TERMINAL_OPEN_ADDRESS, address);
    if (!user.empty())
        m.setString(TERMINAL_OPEN_USER, user);
    m.setMessage(TERMINAL_OPEN_PARAMETERS, parameters);
    // The request carries the size itself, so it counts as told and tellSize() later sends only a
    // change.
    toldColumns = currentColumns = columns;
    toldRows = currentRows = rows;
    // Set before the send: if the host delivered the reply inside sendToDevice(), setting it
    // afterwards would leave opening true for good.
    opening = true;
    logStream << "sending login msg" << endl;
    host->sendToDevice(m, true);
}

void TerminalSession::onOpenReply(const nv::message& reply)
{
    opening = false;
    uint32_t code = 0;
    bool failed = isError(reply, &code, nullptr);
    if (closed) {
        // The window went while the request was out: the device's session
        // must not stay open behind it.
        if (!failed && reply.hasU32(TERMINAL_STD_ID)) {
            // Built by hand because command() would leave out the id: this session never stored
            // the one in the reply.
            nv::message m;
            m.setU32(CMD_KEY, TERMINAL_CMD_CLOSE);
            m.setU32(TERMINAL_STD_ID, reply.getU32(TERMINAL_STD_ID, 0));
            host->sendToDevice(m, false);
        }
        return;
    }
    if (failed) {
        logStream << "ERROR: could not login (" << code << ")" << endl;
        reply.dump(logStream, "", 0);
        host->showOpenError(reply);
        // Set before closeWindow(), so that a close() made from there returns at once.
        closed = true;
        host->closeWindow();
        return;
    }
    logStream << "login reply" << endl;
    id = reply.getU32(TERMINAL_STD_ID, TERMINAL_NO_ID);
    if (kind == TERMINAL_CONSOLE)
        host->writeToTerminal(string("\n\n"));
    waitingForFirstData = true;
}

void TerminalSession::onDeviceMessage(const nv::message& message)
{
    uint32_t cmd = message.getU32(CMD_KEY, 0);
    if (cmd == TERMINAL_CMD_CLOSE) {
        // The device has already ended the session, so close() must not send it a close command
        // later.
        id = TERMINAL_NO_ID;
        host->appendToTitle(string(" (Disconnected)"));
        // The window goes by itself only if the latest input was a lone Ctrl-D (see onInput);
        // otherwise it stays, with the title marked.
        if (closeWhenDisconnected && !closed) {
            closed = true;
            host->closeWindow();
        }
        return;
    }
    if (cmd != TERMINAL_CMD_DATA) {
        logStream << "WARNING: Terminal unknown cmd recvd" << endl;
        return;
    }
    // A resize during the open is only stored, as there is no id to send it under. If the open
    // said 80x24 and the window is 100x30 by now, this sends 100x30; if nothing changed,
    // tellSize() sends nothing.
    if (waitingForFirstData) {
        waitingForFirstData = false;
        tellSize(currentColumns, currentRows);
    }
    if (!message.hasField(TERMINAL_DATA_BYTES))
        return;
    const nv::byte_vector& bytes = message.rawValue(TERMINAL_DATA_BYTES);
    host->writeToTerminal(string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    received += bytes.size();
    // Later blocks do not restart the timer, and the count is read when it fires: a first block of
    // 100 bytes and then one of 50 are told as 150.
    if (!ackPending) {
        ackPending = true;
        host->startAckTimer(TERMINAL_ACK_DELAY_MS);
    }
}

void TerminalSession::onAckTimer()
{
    ackPending = false;
    // The device may have closed the session while the timer ran.
    if (id == TERMINAL_NO_ID)
        return;
    nv::message m = command(TERMINAL_CMD_DATA);
    m.setU32(TERMINAL_DATA_RECEIVED, received);
    host->sendToDevice(m, false);
}

void TerminalSession::onInput(const string& bytes)
{
    // Byte 4 is Ctrl-D, which ends a shell's input. It must be the whole of the input, and any
    // later input clears the flag again.
    closeWhenDisconnected = bytes.length() == 1 && bytes[0] == 4;
    if (id != TERMINAL_NO_ID) {
        nv::message m = command(TERMINAL_CMD_DATA);
        m.setRaw(TERMINAL_DATA_BYTES, nv::byte_vector(bytes.data(), bytes.length()));
        m.setU32(TERMINAL_DATA_RECEIVED, received);
        host->sendToDevice(m, false);
    }
    // The input carried the count: no separate acknowledgement.
    if (ackPending) {
        ackPending = false;
        host->cancelAckTimer();
    }
}

void TerminalSession::onResize(uint32_t columns, uint32_t rows)
{
    // Kept even when tellSize() cannot send yet, for the first output to pick up.
    currentColumns = columns;
    currentRows = rows;
    tellSize(columns, rows);
}

void TerminalSession::tellSize(uint32_t columns, uint32_t rows)
{
    if (id == TERMINAL_NO_ID || (columns == toldColumns && rows == toldRows))
        return;
    nv::message m = command(TERMINAL_CMD_SIZE);
    m.setU32(TERMINAL_OPEN_COLUMNS, columns);
    m.setU32(TERMINAL_OPEN_ROWS, rows);
    // Recorded only when a message really goes out, so a size held back for want of an id still
    // counts as a change.
    toldColumns = columns;
    toldRows = rows;
    logStream << "sending winch " << columns << "x" << rows << endl;
    host->sendToDevice(m, false);
}

void TerminalSession::close()
{
    if (closed)
        return;
    closed = true;
    // No id has come yet, so the request is withdrawn and the close command below is skipped.
    // Should the reply still arrive, onOpenReply() sees closed and ends the device's session.
    if (opening)
        host->cancelOpenRequest();
    if (id != TERMINAL_NO_ID) {
        host->sendToDevice(command(TERMINAL_CMD_CLOSE), false);
        id = TERMINAL_NO_ID;
    }
    if (ackPending) {
        ackPending = false;
        host->cancelAckTimer();
    }
}
