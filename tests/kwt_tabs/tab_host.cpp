#include "tests/kwt_tabs/tab_host.h"

#include <stdlib.h>

#include "kwt/app/application.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"

void Host::realize(IWindow*) { createCanvas(nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, true, nullptr); }

void Host::paint(IDC* dc)
{
    Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
    dc->fillRect(getClientAreaBounds(), face);
}

void Host::layout()
{
    Rect area = getClientAreaBounds();
    IWindow* first = getChild(nullptr);
    if (!first)
        return;
    int bottom = area.bottom;
    std::vector<IWindow*> rest;
    for (IWindow* c = getChild(first); c; c = getChild(c))
        rest.push_back(c);
    for (auto it = rest.rbegin(); it != rest.rend(); ++it) {
        int h = (*it)->computeSize(area.width(), -1).y;
        (*it)->setBounds(nullptr, Rect(area.left, bottom - h, area.right, bottom), 0);
        bottom -= h;
    }
    first->setBounds(nullptr, Rect(area.left, area.top, area.right, bottom), 0);
}

Reference<Host> showHost(Rect const& bounds, std::vector<IWindow*> const& children)
{
    Reference<Host> host(new Host());
    for (IWindow* c : children)
        host->add(c);
    host->create(nullptr);
    host->setBounds(nullptr, bounds, 0);
    host->setVisible(true);
    SetForegroundWindow(host->getHandle());
    host->layout();
    pumpPending();
    return host;
}

Point Page::computeSize(int w, int h)
{
    if (w == 0 && h == 0)
        return minimum;
    return Point(minimum.x * 2, minimum.y * 2);
}

void Page::paint(IDC* dc)
{
    Reference<IBrush> brush(createSolidBrush(color));
    dc->fillRect(getBounds(), brush);
}

void pumpPending()
{
    MSG msg;
    for (int i = 0; i < 500 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT)
            continue;
        processMessage(&msg);
    }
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

void sendMouse(IWindow* window, unsigned int message, Point const& at)
{
    WPARAM keys = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
    PostMessageA(window->getHandle(), message, keys, MAKELPARAM(at.x, at.y));
    pumpPending();
}

Capture::Capture(IWindow* window)
{
    Rect client = window->getClientAreaBounds();
    width = client.width();
    height = client.height();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    memory = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    old = SelectObject(memory, bitmap);
    Reference<IDC> dc(wrapDC(window, memory));
    window->paintAll(dc);
}

Capture::~Capture()
{
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

Color Capture::at(int x, int y) const
{
    if (!bits || x < 0 || y < 0 || x >= width || y >= height)
        return Color(0xFFFFFFFFu);
    uint32_t v = bits[y * width + x];
    return Color((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

int Capture::count(Rect const& r, Color const& c) const
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (at(x, y) == c)
                ++n;
    return n;
}

bool takeScreenshot(std::string const& name)
{
    char const* env = getenv("ZV_ARTIFACTS");
    std::string dir = env && *env ? env : "build/artifacts";
    if (!(env && *env)) {
        CreateDirectoryA("build", nullptr);
        CreateDirectoryA("build\\artifacts", nullptr);
    }
    std::string path = dir + "/" + name;
    std::string file = path[0] == '/' ? "Z:" + path : path;
    for (char& c : file)
        if (c == '/')
            c = '\\';
    DeleteFileA(file.c_str());
    std::string command = "Z:\\usr\\bin\\import -window root \"" + path + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // A Unix program's handle may be signalled before it is done.
    for (int i = 0; i < 300 && GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(100);
    return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Point guiTextSize(char const* text)
{
    Reference<IDC> dc(createScreenDC());
    dc->selectFont(getDefaultGUIFont());
    return dc->getTextSize(string(text));
}
