// Asks the loader to close as a user would, with a close request to its
// window, so that it saves its settings and ends by itself. Exit code 0 when
// a loader window was found, 1 when none was.
#include <stdio.h>
#include <windows.h>

int main()
{
    HWND loader = FindWindowA("quendrix_connect", nullptr);
    if (!loader) {
        fprintf(stderr, "close-loader: no loader window\n");
        return 1;
    }
    PostMessageA(loader, WM_CLOSE, 0, 0);
    return 0;
}
