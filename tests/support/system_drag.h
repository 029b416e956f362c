#pragma once
// Drives the system's drag loop from a thread timer, for tests of real drags:
// each tick moves the cursor to the next point of a path, and after the path
// the left button goes up. The loop reads the button from the thread's
// keyboard state, which this sets.
#include <windows.h>

#include <vector>

void setLeftButton(bool down);

class SystemDrag {
public:
    // Puts the cursor at start with the button down and starts the ticks.
    SystemDrag(POINT start, const std::vector<POINT>& path, UINT ms = 120);
    // Stops the ticks and lets the button go.
    ~SystemDrag();

private:
    SystemDrag(const SystemDrag&) = delete;
    SystemDrag& operator=(const SystemDrag&) = delete;
    static void CALLBACK step(HWND, UINT, UINT_PTR, DWORD);

    std::vector<POINT> path;
    POINT at;
    size_t next = 0;
    int ticks = 0;
    UINT_PTR timer = 0;
};
