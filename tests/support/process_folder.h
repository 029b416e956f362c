#pragma once
// Scratch folders of one test process. Test programs run side by side in one
// Wine prefix and one working folder (ctest -j), and a program the emulator
// ended runs again while what it started may still hold its files: a fixed
// name under the temporary folder or in the working folder is then another
// process's too. Wine hands out small process ids again soon, so a folder
// left by an ended process of the same id is emptied first.
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

// %TEMP%\zv-<tag>-<process id>-<n>, fresh, removed with its contents by the
// destructor (what a child still holds stays behind).
class ProcessFolder {
public:
    explicit ProcessFolder(const std::string& tag)
    {
        static LONG made = 0;
        char temp[MAX_PATH];
        const DWORD length = GetTempPathA(sizeof temp, temp);
        if (length == 0 || length >= sizeof temp)
            return;
        const std::string candidate = std::string(temp) + "zv-" + tag + "-" + std::to_string(GetCurrentProcessId()) +
                                      "-" + std::to_string(InterlockedIncrement(&made));
        std::error_code ignored;
        std::filesystem::remove_all(candidate, ignored);
        if (CreateDirectoryA(candidate.c_str(), nullptr))
            folder = candidate;
    }
    ~ProcessFolder()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return folder; }
    std::string at(const std::string& name) const { return folder + "\\" + name; }

private:
    std::string folder;
};

// The process works in a folder of its own for the scope: relative names
// and the program's files written to "." land there.
class OwnWorkingFolder {
public:
    explicit OwnWorkingFolder(const std::string& tag) : own(tag)
    {
        GetCurrentDirectoryA(sizeof previous, previous);
        entered = !own.path().empty() && SetCurrentDirectoryA(own.path().c_str());
    }
    ~OwnWorkingFolder()
    {
        if (entered)
            SetCurrentDirectoryA(previous);
    }
    bool entered = false;
    const std::string& path() const { return own.path(); }

private:
    char previous[MAX_PATH] = {};
    ProcessFolder own;
};

// The process's temporary folder (TMP and TEMP, which GetTempPath reads) is
// a folder of its own for the scope: the program's temporary files, and
// those of the processes it starts, land there.
class OwnTempFolder {
public:
    explicit OwnTempFolder(const std::string& tag) : own(tag)
    {
        for (int i = 0; i < 2; ++i) {
            kept[i] = GetEnvironmentVariableA(NAMES[i], previous[i], sizeof previous[i]) > 0;
            if (!own.path().empty())
                SetEnvironmentVariableA(NAMES[i], own.path().c_str());
        }
    }
    ~OwnTempFolder()
    {
        for (int i = 0; i < 2; ++i)
            SetEnvironmentVariableA(NAMES[i], kept[i] ? previous[i] : nullptr);
    }
    // With its trailing backslash, as GetTempPath gives it.
    std::string path() const { return own.path() + "\\"; }
    bool made() const { return !own.path().empty(); }

private:
    static constexpr const char* NAMES[2] = {"TMP", "TEMP"};
    ProcessFolder own;
    char previous[2][MAX_PATH] = {};
    bool kept[2] = {};
};
