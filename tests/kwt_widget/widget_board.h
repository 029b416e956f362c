#pragma once
// A top-level window on which widget tests place widgets at bounds of their
// own choosing, with the tab tests' captures, mouse messages and recorder.
#include <windows.h>

#include <vector>

#include "tests/kwt_tabs/tab_host.h"

class Board : public Host {
public:
    void layout() override {}
    bool onLButtonDown(int, const Point& p) override
    {
        presses.push_back(p);
        return true;
    }
    std::vector<Point> presses;
};

// Shown, foreground, 500 x 400 client pixels at (60, 60), empty. One board
// serves every test: Wine waits for a window manager whenever a top-level
// window goes, which would cost seconds per test.
Reference<Board> showBoard();
// A board of the caller's own, for a test that destroys it.
Reference<Board> showOwnBoard();
// Destroys what a test placed on the shared board.
void clearBoard(Board* board);
// Adds the widget, places it and lays it out.
void place(Board* board, IWindow* widget, const Rect& bounds);
// Pumps for the given time.
void pumpFor(DWORD ms);
// The colour of a system colour index as the capture reads it.
Color sys(int index);
