#include "tests/support/system_drag.h"

static SystemDrag* running = nullptr;

void setLeftButton(bool down)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_LBUTTON] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

SystemDrag::SystemDrag(POINT start, const std::vector<POINT>& points, UINT ms) : path(points), at(start)
{
    running = this;
    SetCursorPos(start.x, start.y);
    setLeftButton(true);
    timer = SetTimer(nullptr, 0, ms, step);
}

SystemDrag::~SystemDrag()
{
    KillTimer(nullptr, timer);
    setLeftButton(false);
    running = nullptr;
}

void CALLBACK SystemDrag::step(HWND, UINT, UINT_PTR, DWORD)
{
    SystemDrag* drag = running;
    if (!drag)
        return;
    ++drag->ticks;
    if (drag->next < drag->path.size())
        drag->at = drag->path[drag->next++];
    else
        setLeftButton(false);
    // Set on every tick, whoever else moved the cursor meanwhile.
    SetCursorPos(drag->at.x, drag->at.y);
    // Never past the bound, whatever the loop does with the moves.
    if (drag->ticks > 100)
        setLeftButton(false);
}
