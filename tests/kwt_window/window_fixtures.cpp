/*
 * Fills the test windows with plain colours and drives the message queue, either until a condition
 * holds or for a single key press.
 */
#include "tests/kwt_window/window_fixtures.h"

#include <stdlib.h>

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"

void Box::paint(IDC* dc)
{
    Reference<IBrush> brush(createSolidBrush(color));
    Rect r = getBounds();
    dc->fillRect(r, brush);
}

void Frame::paint(IDC* dc)
{
    Reference<IBrush> brush(createSolidBrush(Color(255, 255, 255)));
    dc->fillRect(getClientAreaBounds(), brush);
}

bool pumpUntil(bool (*done)(void*), void* context, unsigned int boundMs)
{
    DWORD start = GetTickCount();
    while (!done(context)) {
        // When the time is up the predicate is asked once more, so work done by the last pump
        // still counts.
        if (GetTickCount() - start > boundMs)
            return done(context);
        // Wakes early for a message, and after 20 ms at the latest.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        pumpPending();
    }
    return true;
}

void pressKey(HWND hwnd, WPARAM key)
{
    PostMessageA(hwnd, WM_KEYDOWN, key, 1);
    pumpPending();
}
