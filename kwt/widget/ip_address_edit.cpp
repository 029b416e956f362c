#include "kwt/widget/ip_address_edit.h"

#include <string.h>

#include "foundation/event.h"
#include "kwt/widget/host_lookup.h"
#include "kwt/widget/tooltip.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/null_window.h"
#include "kwt/window/window_event.h"

namespace {

const unsigned int LOOKUP_REPLY = 0x8001;

} // namespace

IPAddressEdit::IPAddressEdit() : pending(nullptr)
{
    setColumns(8);
    lookupListener = createListener(this, &IPAddressEdit::onLookupReply);
    lookupWindow = createNullWindow(LOOKUP_REPLY, lookupListener.get());
}

IPAddressEdit::~IPAddressEdit()
{
    // Released without being destroyed: no reply may reach a freed edit.
    if (pending)
        cancelHostLookup(pending);
    if (lookupWindow)
        lookupWindow->destroy();
}

IWindow* IPAddressEdit::getTooltipWindow(const Point&)
{
    string text = getText();
    // inet_addr stops at a zero byte; a text holding one is no address.
    if (memchr(text.data(), 0, text.length()))
        return nullptr;
    unsigned long a = inet_addr(text.c_str());
    if (a == INADDR_NONE && text != "255.255.255.255")
        return nullptr;
    in_addr address;
    address.s_addr = a;
    const char* dotted = inet_ntoa(address);
    tooltip = createTooltip(string(dotted ? dotted : ""));
    tooltip->addDestroyListener(createListener(this, &IPAddressEdit::onTooltipGone));
    // Given back when the tooltip goes.
    addRef();
    if (a != 0 && a != INADDR_NONE && !pending && lookupWindow)
        pending = startHostLookup(lookupWindow->getHandle(), LOOKUP_REPLY, a);
    return tooltip.get();
}

void IPAddressEdit::onLookupReply(IEvent* event)
{
    MsgEvent* e = static_cast<MsgEvent*>(event);
    HANDLE lookup = reinterpret_cast<HANDLE>(e->getWParam());
    unsigned int error = WSAGETASYNCERROR(e->getLParam());
    string name;
    if (!takeHostLookupReply(lookup, error, &name))
        return;
    // A late reply of a cancelled lookup changes neither the tooltip nor a
    // newer lookup.
    if (lookup != pending)
        return;
    pending = nullptr;
    if (error == 0 && tooltip && !name.empty())
        tooltip->setLines(name);
}

void IPAddressEdit::onTooltipGone(IEvent* event)
{
    WindowEvent* e = static_cast<WindowEvent*>(event);
    // Only the current tooltip's going drops it; an older one's does not.
    if (tooltip && e->getWindow() == static_cast<IWindow*>(tooltip.get())) {
        if (pending) {
            cancelHostLookup(pending);
            pending = nullptr;
        }
        tooltip = nullptr;
    }
    release();
}

void IPAddressEdit::destroyed()
{
    if (pending) {
        cancelHostLookup(pending);
        pending = nullptr;
    }
    if (lookupWindow)
        lookupWindow->destroy();
    EditField::destroyed();
}

ITextEdit* createIPAddressEdit() { return new IPAddressEdit(); }
