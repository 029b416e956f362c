#include "tests/support/screenshot.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <vector>

std::string artifactsDirectory()
{
    const char* dir = getenv("ZV_ARTIFACTS");
    if (dir && *dir)
        return dir;
    CreateDirectoryA("build", nullptr);
    CreateDirectoryA("build\\artifacts", nullptr);
    return "build/artifacts";
}

std::string windowsPath(const std::string& unixPath)
{
    std::string out = !unixPath.empty() && unixPath[0] == '/' ? "Z:" + unixPath : unixPath;
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

namespace {

// Every window's screen rectangle joined; empty when none is visible.
RECT unionOf(std::initializer_list<HWND> windows)
{
    RECT all = {};
    for (HWND w : windows) {
        RECT r;
        if (!w || !IsWindowVisible(w) || !GetWindowRect(w, &r))
            continue;
        UnionRect(&all, &all, &r);
    }
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    IntersectRect(&all, &all, &screen);
    return all;
}

bool runAndWait(const std::string& command, const std::string& file)
{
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
    for (int i = 0; i < 600 && GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(100);
    return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

bool takeScreenshot(std::initializer_list<HWND> windows, const std::string& name)
{
    // Other tests share the display: raise ours above theirs and let them
    // repaint what they uncover before the picture is taken.
    for (HWND w : windows)
        if (w)
            SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (HWND w : windows)
        if (w)
            RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    GdiFlush();
    RECT area = unionOf(windows);
    if (IsRectEmpty(&area))
        return false;
    std::string path = artifactsDirectory() + "/" + name;
    std::string file = windowsPath(path);
    DeleteFileA(file.c_str());
    char crop[96];
    snprintf(crop, sizeof crop, "%ldx%ld+%ld+%ld", area.right - area.left, area.bottom - area.top, area.left, area.top);
    return runAndWait("Z:\\usr\\bin\\import -window root -crop " + std::string(crop) + " +repage \"" + path + "\"",
                      file);
}
