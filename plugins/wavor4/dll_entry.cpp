// The library entry: keeps the module for icon requests and hands the host
// the constructor on process attach; nothing else runs under the loader
// lock. startWLan is the exported marker, called by no one.
#include <windows.h>

#include "plugins/wavor4/wavor4.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        moduleHandle = instance;
        registerCtor(pluginConstructor);
    }
    return TRUE;
}

__declspec(dllexport) void startWLan() {}
