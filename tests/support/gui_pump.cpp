/*
 * Runs the thread's queued messages through processMessage and fakes modifier keys.
 */
#include "tests/support/gui_pump.h"

#include <windows.h>

#include "kwt/app/application.h"

void pumpPending()
{
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        // A quit message is dropped and pumping goes on.
        if (msg.message == WM_QUIT)
            continue;
        processMessage(&msg);
    }
}

void setModifiers(bool shift, bool ctrl)
{
    BYTE state[256];
    // Read first so that the other 252 keys keep their state.
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_LSHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_LCONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(state);
}
