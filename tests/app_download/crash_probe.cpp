// A program that dies: with a port, it first connects to the device peer
// there (the connection reports its socket to the crash reporter), then it
// writes through a null pointer. The report goes to its standard output
// (the log) and, with the link up, to the device. Bounded: a link that does
// not come up within 15 s ends it with 2, before any fault.
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include "api/connection/tcp_connection.h"
#include "app/crash/crash_filter.h"
#include "kwt/app/program_instance.h"

int main(int argc, char** argv)
{
    programInstance = GetModuleHandleA(nullptr);
    installCrashFilter();
    Reference<TcpConnection> link;
    if (argc > 1) {
        link = new TcpConnection();
        link->connect(string("127.0.0.1"), static_cast<uint32_t>(atoi(argv[1])));
        const DWORD start = GetTickCount();
        while (!link->isOpen() && GetTickCount() - start < 15000) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(10);
        }
        if (!link->isOpen())
            return 2;
        printf("probe: link up\n");
        fflush(stdout);
    }
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
