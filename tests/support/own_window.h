#pragma once
// Top-level windows of this test program only: every Windows test of a run
// shares one desktop, where FindWindow also finds the windows of the other
// test programs running beside this one.
#include <windows.h>

// The first top-level window of this process with the class and title given
// (either may be null, as for FindWindow); null when it has none.
inline HWND findOwnWindow(const char* className, const char* title)
{
    for (HWND w = FindWindowExA(nullptr, nullptr, className, title); w;
         w = FindWindowExA(nullptr, w, className, title)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process == GetCurrentProcessId())
            return w;
    }
    return nullptr;
}
