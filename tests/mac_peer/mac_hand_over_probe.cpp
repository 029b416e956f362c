// The child of the layer-2 hand-over case: takes the session over as the
// program's child does (the shared socket, the connection from its saved
// state, the session proxy restored), sends one request in that session and
// says what came back. Bounded: it ends within 20 s whatever happens.
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>

#include <string>

#include "api/connection/iconnection.h"
#include "api/connection/ihandler.h"
#include "api/connection/message_event.h"
#include "api/connection/system_routing_host.h"
#include "app/start/child_session.h"
#include "app/start/hand_over_reader.h"
#include "app/start/hand_over_socket.h"
#include "foundation/event.h"
#include "foundation/message_fields.h"
#include "tests/mac_peer/mac_hand_over_probe.h"

namespace {

class QuietHooks : public IHandlerHooks {
public:
    void onMessage(const nv::message&) override {}
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
};

class Reply : public EventListener {
public:
    void onEvent(IEvent* event) override
    {
        status = static_cast<IMessageEvent*>(event)->getMessage().getU32(SYS_STATUS | nv::FIELD_U32, 0);
        answered = true;
    }
    bool answered = false;
    uint32_t status = 0;
};

void pumpUntil(const Reply& reply, DWORD boundMs)
{
    const DWORD start = GetTickCount();
    while (!reply.answered && GetTickCount() - start < boundMs) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
}

} // namespace

int main()
{
    // As the program does at its start, before the hand-over is read.
    WSADATA wsa;
    WSAStartup(MAKEWORD(1, 1), &wsa);
    useSystemRoutingHost();
    nv::message params = readHandOver();
    if (!takeOverHandedSocket(params) || !resumeHandedOverLink(params)) {
        printf("unusable hand-over\n");
        fflush(stdout);
        return PROBE_UNUSABLE;
    }
    printf("resumed\n");
    fflush(stdout);
    Reference<IHandler> handler(createHandler(new QuietHooks(), IHandler::NO_HANDLER));
    Reference<Reply> reply(new Reply());
    nv::message request;
    request.setU32(PROBE_REQUEST_MARK | nv::FIELD_U32, params.getU32(PROBE_MARK, 0));
    // Longer than one segment, so that the stream goes on in several.
    request.setString(PROBE_REQUEST_TEXT | nv::FIELD_STRING, string(std::string(2000, 'c').c_str()));
    handler->requestCommand(0x10004, 3, request, reply, 15000);
    pumpUntil(*reply, 18000);
    printf("reply %s status %u\n", reply->answered ? "came" : "missing", static_cast<unsigned>(reply->status));
    fflush(stdout);
    handler = nullptr;
    if (IConnection* c = getConnection())
        c->close(false, string());
    return reply->answered ? PROBE_ANSWERED : PROBE_NO_REPLY;
}
