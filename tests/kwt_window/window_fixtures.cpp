#include "tests/kwt_window/window_fixtures.h"

#include <stdlib.h>

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"

void Box::paint(IDC* dc)
{
    Reference<IBrush> brush(createSolidBrush(color));
    Rect r = getBounds();
    dc->fillRect(r, brush);
}

void Frame::paint(IDC* dc)
{
    Reference<IBrush> brush(createSolidBrush(Color(255, 255, 255)));
    dc->fillRect(getClientAreaBounds(), brush);
}

void pumpPending()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        processMessage(&msg);
    }
}

bool pumpUntil(bool (*done)(void*), void* context, unsigned int boundMs)
{
    DWORD start = GetTickCount();
    while (!done(context)) {
        if (GetTickCount() - start > boundMs)
            return done(context);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        pumpPending();
    }
    return true;
}

void setModifiers(bool shift, bool ctrl)
{
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_LSHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_LCONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(state);
}

void pressKey(HWND hwnd, WPARAM key)
{
    PostMessageA(hwnd, WM_KEYDOWN, key, 1);
    pumpPending();
}

std::string windowsPath(std::string const& unixPath)
{
    std::string out = unixPath[0] == '/' ? "Z:" + unixPath : unixPath;
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

std::string artifactsDirectory()
{
    char const* dir = getenv("ZV_ARTIFACTS");
    if (dir && *dir)
        return dir;
    CreateDirectoryA("build", nullptr);
    CreateDirectoryA("build\\artifacts", nullptr);
    return "build/artifacts";
}
