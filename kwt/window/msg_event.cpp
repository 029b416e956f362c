/*
 * Packs a window message's parameters into an event for a listener. The event holds a reference to
 * its source, which therefore lives at least as long.
 */
#include "kwt/window/msg_event.h"

namespace {

class MsgEventImpl : public MsgEvent {
public:
    MsgEventImpl(IBase* s, WPARAM w, LPARAM l) : source(s), wParam(w), lParam(l) {}
    IBase* getSource() override { return source; }
    WPARAM getWParam() override { return wParam; }
    LPARAM getLParam() override { return lParam; }

private:
    Reference<IBase> source;
    WPARAM wParam;
    LPARAM lParam;
};

} // namespace

MsgEvent* createMsgEvent(IBase* source, WPARAM wParam, LPARAM lParam)
{
    return new MsgEventImpl(source, wParam, lParam);
}
