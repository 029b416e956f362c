#pragma once
// The edit field made for IPv4 addresses: eight characters wide, and its
// tooltip shows the address the text stands for (as the system reads it,
// short forms included) and then the host name that a reverse lookup finds.
// At most one lookup runs at a time; a tooltip keeps the edit alive.
#include <winsock2.h>

#include "kwt/widget/edit_field.h"

class Tooltip;

class IPAddressEdit : public EditField {
public:
    IPAddressEdit();
    ~IPAddressEdit() override;

    IWindow* getTooltipWindow(const Point& point) override;
    void destroyed() override;

    // The lookup still running, null when none.
    HANDLE pendingLookup() const { return pending; }
    Tooltip* currentTooltip() { return tooltip.get(); }

private:
    void onLookupReply(IEvent* event);
    void onTooltipGone(IEvent* event);

    Reference<IWindow> lookupWindow;
    Reference<EventListener> lookupListener;
    Reference<Tooltip> tooltip;
    HANDLE pending;
};

ITextEdit* createIPAddressEdit();
