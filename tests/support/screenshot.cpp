#include "tests/support/screenshot.h"

#include <windows.h>

#include <stdlib.h>

#include <vector>

std::string artifactsDirectory()
{
    char const* dir = getenv("ZV_ARTIFACTS");
    if (dir && *dir)
        return dir;
    CreateDirectoryA("build", nullptr);
    CreateDirectoryA("build\\artifacts", nullptr);
    return "build/artifacts";
}

std::string windowsPath(std::string const& unixPath)
{
    std::string out = !unixPath.empty() && unixPath[0] == '/' ? "Z:" + unixPath : unixPath;
    for (char& c : out)
        if (c == '/')
            c = '\\';
    return out;
}

bool takeScreenshot(std::string const& name)
{
    std::string path = artifactsDirectory() + "/" + name;
    std::string file = windowsPath(path);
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
    for (int i = 0; i < 600 && GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(100);
    return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}
