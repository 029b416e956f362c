// The table's keys: moving the focus and the selection, activation, the
// find keys and the owner's key bindings.
#include "kwt/table/table_window.h"

#include <windows.h>

#include "kwt/table/table_event.h"

bool TableWindow::onKeyDown(int key, int)
{
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    // Keys typed in the find edit arrive here too, through its key target. Escape is taken only
    // then, so elsewhere it stays free for a key binding.
    if (key == VK_ESCAPE && findHasFocus()) {
        clearFind();
        requestFocus();
        return true;
    }
    // F3 counts as a find key only once there is a text to find again; before that it goes on to
    // the key bindings.
    if (findEdit && ((key == 'F' && ctrl) || (key == 'G' && ctrl) || (key == VK_F3 && !finder.text().empty()))) {
        if (key == 'F')
            findEdit->requestFocus();
        else
            findText(true);
        return true;
    }
    // A pending sort would move rows, so it runs before any row index below is used.
    rows.sortIfPending();
    if (key == VK_RETURN) {
        activate(rows.focusedRow, TableEvent::NONE, 0);
        return true;
    }
    if (rows.rowCount() == 0)
        return hasFocus() && keyBindings.dispatch(static_cast<uint32_t>(key), ctrl, shift);
    if (key == 'A' && ctrl) {
        selectAll();
        if (activateOnSelect && rows.focusedRow < rows.rowCount())
            activate(rows.focusedRow, TableEvent::NONE, 0);
        return true;
    }
    if (key == VK_SPACE) {
        selection.space(shift, ctrl);
    } else {
        uint32_t top = rows.rowAtY(static_cast<uint64_t>(vertical->getPosition()), nullptr, false);
        uint32_t view = viewRows();
        uint32_t bottom = rows.rowAtY(static_cast<uint64_t>(vertical->getPosition()) + view, nullptr, false);
        uint32_t line = rows.lineHeight() ? rows.lineHeight() : 1;
        // A page is the number of whole lines in the view, at least one: 200 pixels with 18 pixel
        // lines give 11, and 10 pixels give 1 instead of 0.
        RowView rowView{top, bottom, view / line ? view / line : 1};
        uint32_t target = selection.navigationTarget(static_cast<uint32_t>(key), rowView);
        switch (key) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_UP:
        case VK_DOWN: break;
        // The target is dropped for other keys. The focus test keeps keys forwarded from the find
        // edit from running the table's bindings.
        default: return hasFocus() && keyBindings.dispatch(static_cast<uint32_t>(key), ctrl, shift);
        }
        selection.focusRow(target, shift, ctrl);
    }
    if (rows.focusedRow < rows.rowCount()) {
        showRow(rows.row(rows.focusedRow).id);
        if (activateOnSelect)
            activate(rows.focusedRow, TableEvent::NONE, 0);
    }
    repaint();
    return true;
}

unsigned int TableWindow::getDialogCode(MSG* msg)
{
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) {
        // Claiming these keys keeps a dialog from using them to move its focus or to close.
        if (msg->wParam == VK_UP || msg->wParam == VK_DOWN || (msg->wParam == VK_ESCAPE && findHasFocus()))
            return DLGC_WANTALLKEYS;
    }
    return IWindow::getDialogCode(msg);
}
