/*
 * Keeps one top-level window alive across widget tests and empties it between them. showBoard
 * reuses that window, or rebuilds it through showOwnBoard once it has been destroyed, then runs
 * clearBoard so that a test starts without widgets or recorded presses. Messages are pumped after
 * each of these steps, so pending work is done before the test goes on.
 */
#include "tests/kwt_widget/widget_board.h"

#include "kwt/gdi/dc.h"

Reference<Board> showOwnBoard()
{
    Reference<Board> board(new Board());
    board->create(nullptr);
    RECT r = {0, 0, 500, 400};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    // The adjusted rectangle has a negative left and top, so the outer size is right - left by
    // bottom - top, moved to (60, 60).
    board->setBounds(nullptr, Rect(60, 60, 60 + r.right - r.left, 60 + r.bottom - r.top), 0);
    board->setVisible(true);
    SetForegroundWindow(board->getHandle());
    pumpPending();
    return board;
}

Reference<Board> showBoard()
{
    static Reference<Board> shared;
    if (!shared || !getWindowHandle(shared.get()) || shared->hasFlag(IWindow::FLAG_DESTROYED))
        shared = showOwnBoard();
    clearBoard(shared);
    SetForegroundWindow(shared->getHandle());
    return shared;
}

void clearBoard(Board* board)
{
    board->destroyChildren();
    // Native children (an MDI workspace a fixture placed, a system control)
    // outlive the lightweight ones and would lie over the next case's
    // widgets, taking its clicks.
    std::vector<HWND> natives;
    // The handles are collected first, because destroying a child during the GW_HWNDNEXT walk
    // would break the chain.
    for (HWND child = GetWindow(board->getHandle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        natives.push_back(child);
    for (HWND child : natives)
        if (IsWindow(child))
            DestroyWindow(child);
    board->presses.clear();
    board->invalidate(true);
    pumpPending();
}

void place(Board* board, IWindow* widget, const Rect& bounds)
{
    if (!widget->getParent())
        board->add(widget);
    widget->setBounds(nullptr, bounds, 0);
    widget->layout();
}

void pumpFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    // The unsigned difference stays correct when the tick count wraps to zero.
    while (GetTickCount() - start < ms) {
        pumpPending();
        Sleep(5);
    }
}

Color sys(int index) { return SysColor(index); }
