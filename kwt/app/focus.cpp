/*
 * Moves the keyboard focus through the list that getVisibleChildren fills, in that list's order.
 * The other functions choose the candidates and tryFocus decides on each one, so a window that
 * refuses is simply passed over. Nothing is remembered between calls; the starting point comes
 * from the caller or from the current focus window.
 */
#include "kwt/app/focus.h"

#include <windows.h>

#include "foundation/base.h"
#include "foundation/vector.h"
#include "kwt/window/iwindow.h"

bool tryFocus(IWindow* window, bool tabOnly)
{
    // Tab asks for a tab stop, while the arrows accept whatever does not call itself static.
    bool candidate = tabOnly ? window->hasTabStop() : (window->getDialogCode(nullptr) & DLGC_STATIC) == 0;
    if (!candidate)
        return false;
    window->requestFocus();
    // Controls that support a selection get their whole text selected: 0 to -1 means everything.
    if (window->getDialogCode(nullptr) & DLGC_HASSETSEL)
        window->sendMessage(EM_SETSEL, 0, -1);
    return true;
}

bool cycleFocus(IWindow* top, IWindow* current, bool forward, bool tabOnly)
{
    vector<IWindow*> candidates;
    top->getVisibleChildren(candidates);
    uint32_t n = candidates.size();
    if (n == 0)
        return false;
    // n is no valid index, so it marks a current window that is null or not in the list.
    uint32_t start = n;
    for (uint32_t i = 0; current && i < n; ++i)
        if (candidates[i] == current) {
            start = i;
            break;
        }
    if (start == n) {
        // The loop below stops on reaching start without trying it, so candidate 0 has to be tried
        // here first.
        if (tryFocus(candidates[0], tabOnly))
            return true;
        start = 0;
    }
    uint32_t i = start;
    for (;;) {
        // Wraps at both ends: with three candidates, forward from 2 gives 0 and backward from 0
        // gives 2.
        i = forward ? (i + 1 == n ? 0 : i + 1) : (i == 0 ? n - 1 : i - 1);
        if (i == start)
            return false;
        if (tryFocus(candidates[i], tabOnly))
            return true;
    }
}

bool cycleFocusFromFocusWindow(IWindow* top, bool forward, bool tabOnly)
{
    Reference<IWindow> current(IWindow::getFocusWindow());
    return cycleFocus(top, current, forward, tabOnly);
}

bool focusNext(IWindow* top, IWindow* current) { return cycleFocus(top, current, true, false); }

bool focusFirst(IWindow* window)
{
    vector<IWindow*> candidates;
    window->getVisibleChildren(candidates);
    for (IWindow* candidate : candidates)
        if (tryFocus(candidate, true))
            return true;
    return false;
}
