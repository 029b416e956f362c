// The library entry: keeps the module for icon requests and hands the host
// the constructor on process attach; nothing else runs under the loader
// lock, and nothing is done at detach.
#include <windows.h>

#include "plugins/hyvo/hyvo.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        hyvo::moduleHandle = instance;
        registerCtor(hyvo::pluginConstructor);
    }
    return TRUE;
}
