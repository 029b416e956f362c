// Asks the program to close as a user would, with a close request to its
// session window (or its loader when there is none), so that it saves its
// settings and ends by itself. Exit code 0 when a window was found, 1 when
// none was.
//   zv_close_loader [--screenshot <name>]   first saves the window, cropped
//       to it, as <artifacts>/<name> (the Windows tests' screenshot taker)
//   zv_close_loader --screenshot-only <name>  the picture alone
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "tests/support/screenshot.h"

int main(int argc, char** argv)
{
    const char* shot = nullptr;
    bool close = true;
    if (argc == 3 && (strcmp(argv[1], "--screenshot") == 0 || strcmp(argv[1], "--screenshot-only") == 0)) {
        shot = argv[2];
        close = strcmp(argv[1], "--screenshot") == 0;
    } else if (argc != 1) {
        fprintf(stderr, "usage: zv_close_loader [--screenshot <name> | --screenshot-only <name>]\n");
        return 2;
    }
    // The session window once logged in, else the loader.
    HWND loader = FindWindowA("quendrix_main", nullptr);
    if (!loader)
        loader = FindWindowA("quendrix_connect", nullptr);
    if (!loader) {
        fprintf(stderr, "close-loader: no program window\n");
        return 1;
    }
    if (shot) {
        if (takeScreenshot(loader, shot))
            printf("close-loader: screenshot %s/%s\n", artifactsDirectory().c_str(), shot);
        else
            fprintf(stderr, "close-loader: no screenshot of the window\n");
    }
    if (close)
        PostMessageA(loader, WM_CLOSE, 0, 0);
    return 0;
}
