// The stand-in host's library entry: like a host, it seeds the runtime's
// pseudo-random numbers once when it loads, so that plug-ins that draw
// random defaults differ from run to run.
#include <windows.h>

#include <stdlib.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        srand(GetTickCount());
    return TRUE;
}
