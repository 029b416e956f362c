#include "api/connection/lingering_close.h"

#include "foundation/event.h"
#include "foundation/timer_handle.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/null_window.h"

namespace {

const unsigned int SOCKET_MESSAGE = 0x8001;
// Long enough for a device to read what was sent, short enough that a
// device that never closes does not hold a socket for long.
const unsigned int LINGER_MS = 5000;

// Keeps itself alive until the socket is closed.
class LingeringSocket : public IBase {
public:
    explicit LingeringSocket(SOCKET s) : socket(s), timer(NO_TIMER), window(nullptr) {}

    void start()
    {
        addRef();
        window = createNullWindow(SOCKET_MESSAGE, createListener(this, &LingeringSocket::onSocketEvent));
        if (!window || WSAAsyncSelect(socket, window->getHandle(), SOCKET_MESSAGE, FD_READ | FD_CLOSE) != 0) {
            finish();
            return;
        }
        shutdown(socket, SD_SEND);
        timer = addTimer(LINGER_MS, createListener(this, &LingeringSocket::onTimeout), nullptr, false);
    }

private:
    void onSocketEvent(IEvent* event)
    {
        LPARAM lParam = static_cast<MsgEvent*>(event)->getLParam();
        if (static_cast<SOCKET>(static_cast<MsgEvent*>(event)->getWParam()) != socket)
            return;
        if (WSAGETSELECTERROR(lParam) || (WSAGETSELECTEVENT(lParam) & FD_CLOSE)) {
            closeSocket();
            // Not from inside the window's own message: from a timer.
            timer = addTimer(0, createListener(this, &LingeringSocket::onTimeout), nullptr, false);
            if (timer == NO_TIMER)
                window = nullptr; // left to the process's end rather than destroyed under its own message
            return;
        }
        // What the device still sends is of no use now, but must be read so
        // that nothing unread is left when the socket closes.
        char discard[4096];
        while (recv(socket, discard, sizeof discard, 0) > 0) {
        }
    }

    void onTimeout(IEvent*)
    {
        timer = NO_TIMER;
        finish();
    }

    void closeSocket()
    {
        if (timer != NO_TIMER) {
            removeTimerByID(timer);
            timer = NO_TIMER;
        }
        if (socket == INVALID_SOCKET)
            return;
        WSAAsyncSelect(socket, window ? window->getHandle() : nullptr, 0, 0);
        closesocket(socket);
        socket = INVALID_SOCKET;
    }

    void finish()
    {
        closeSocket();
        if (window) {
            window->destroy();
            window = nullptr;
        }
        release();
    }

    SOCKET socket;
    unsigned int timer;
    IWindow* window;
};

} // namespace

void closeAfterPeer(SOCKET socket)
{
    if (socket == INVALID_SOCKET)
        return;
    Reference<LingeringSocket> lingering(new LingeringSocket(socket));
    lingering->start();
}
