// Keyboard navigation without Windows dialog boxes: Tab, the arrows, Enter,
// Esc, Ctrl+Tab, F4 and Ctrl+F4.
#include "foundation/base.h"
#include "foundation/vector.h"
#include "kwt/app/application.h"
#include "kwt/app/default_button.h"
#include "kwt/app/focus.h"
#include "kwt/app/tab_cycle.h"
#include "kwt/window/iwindow.h"

namespace {

// Climbs from the message's window to the nearest one findWindow knows, so a key sent to a native
// child of a toolkit window still finds its toolkit window.
IWindow* keyWindow(HWND h)
{
    while (h) {
        IWindow* w = IWindow::findWindow(h);
        if (w)
            return w;
        // The climb ends at a window without WS_CHILD, because GetParent would answer its owner
        // there and the key would act on another top window.
        if (!(GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD))
            return nullptr;
        h = GetParent(h);
    }
    return nullptr;
}

// GetKeyState sets the top bit while a key is down, which makes its signed result negative.
bool pressed(int key) { return GetKeyState(key) < 0; }

// The top window is tried before its visible descendants, and the first default button found ends
// the search.
bool pressDefault(IWindow* top)
{
    vector<IWindow*> candidates;
    candidates.add(top);
    top->getVisibleChildren(candidates);
    for (IWindow* w : candidates) {
        IDefaultButton* button = static_cast<IDefaultButton*>(w->cast(IDefaultButton::TYPE_ID));
        if (button && button->isDefault()) {
            // The handler behind press may destroy the button's window, so a reference holds it
            // until the call returns.
            Reference<IWindow> keep(w);
            button->press();
            return true;
        }
    }
    return false;
}

bool cycleTabs(IWindow* top, bool forward)
{
    vector<IWindow*> candidates;
    top->getVisibleChildren(candidates);
    for (IWindow* w : candidates) {
        ITabCycle* tabs = static_cast<ITabCycle*>(w->cast(ITabCycle::TYPE_ID));
        if (tabs) {
            tabs->cycle(forward);
            return true;
        }
    }
    return false;
}

// The message goes along in lParam so that a control can answer for this very key.
unsigned int dialogCodeOf(MSG* msg)
{
    return static_cast<unsigned int>(SendMessageA(msg->hwnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)));
}

} // namespace

// Answers true once the window is destroyed. The main window is spared, as is a window whose
// control asks for all keys.
bool closeOnEscape(IWindow* top, MSG* msg)
{
    if (dialogCodeOf(msg) & DLGC_WANTALLKEYS)
        return false;
    if (top == getMainWindow())
        return false;
    top->destroy();
    return true;
}

// True means the key was consumed. leaveF4 is set here but not cleared, so the caller must start
// it as false.
bool handleDialogKeys(MSG* msg, bool* leaveF4)
{
    if (msg->message != WM_KEYDOWN)
        return false;
    IWindow* w = keyWindow(msg->hwnd);
    if (!w)
        return false;
    Reference<IWindow> top(w->getTopParent());
    if (!top)
        return false;
    unsigned int code = dialogCodeOf(msg);
    bool ctrl = pressed(VK_CONTROL);
    bool shift = pressed(VK_SHIFT);
    switch (msg->wParam) {
    case VK_RETURN:
        if (code & DLGC_WANTALLKEYS)
            return false;
        return pressDefault(top);
    case VK_TAB:
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
            return false;
        if (ctrl)
            return cycleTabs(top, !shift);
        return cycleFocusFromFocusWindow(top, !shift, true);
    case VK_LEFT:
    case VK_UP:
        // The arrows answer false even after moving the focus, so the key is not reported as
        // consumed.
        if (!(code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)))
            cycleFocusFromFocusWindow(top, false, false);
        return false;
    case VK_RIGHT:
    case VK_DOWN:
        if (!(code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)))
            cycleFocusFromFocusWindow(top, true, false);
        return false;
    case VK_ESCAPE: return closeOnEscape(top, msg);
    case VK_F4:
        if (ctrl)
            return closeOnEscape(top, msg);
        // A plain F4 is not handled here; the flag only reports that the focused control wants it.
        if (code & DLGC_WANTALLKEYS)
            *leaveF4 = true;
        return false;
    default: return false;
    }
}
