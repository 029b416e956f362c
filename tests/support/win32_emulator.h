#pragma once
// The emulator that runs this 32-bit program where the kernel cannot run it
// itself (scripts/wine-run names it in ZV_WIN32_EMULATOR); empty elsewhere,
// the 64-bit programs included. Cases that need what the emulator lacks skip
// with the reason there.
#include <windows.h>

#include <string>

inline std::string win32Emulator()
{
    char name[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA("ZV_WIN32_EMULATOR", name, sizeof name);
    return n > 0 && n < sizeof name ? std::string(name, n) : std::string();
}
