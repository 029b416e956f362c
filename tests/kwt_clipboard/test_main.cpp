// The test program's entry. "--clipboard-child" makes it the second process
// of the cross-process clipboard tests.
#include <gtest/gtest.h>

#include <ole2.h>
#include <stdio.h>
#include <string.h>

#include "tests/kwt_clipboard/other_process.h"

int main(int argc, char** argv)
{
    // The application does this at start-up before any window uses OLE.
    if (FAILED(OleInitialize(nullptr)))
        return 2;
    int result;
    if (argc == 5 && strcmp(argv[1], "--clipboard-child") == 0) {
        result = clipboardChildMain(argv[2], argv[3], argv[4]);
    } else {
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    OleUninitialize();
    // The emulated 32-bit Wine falls over in its own process teardown after
    // a process has used the clipboard across processes; every result is
    // written by then.
    fflush(stdout);
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
