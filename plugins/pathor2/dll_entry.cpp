// The library entry: keeps the module for icon requests and hands the host
// the constructor on process attach; nothing else runs under the loader
// lock, and nothing is done at detach.
#include <windows.h>

#include "plugins/pathor2/pathor2.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        pathor2::moduleHandle = instance;
        registerCtor(pathor2::pluginConstructor);
    }
    return TRUE;
}
