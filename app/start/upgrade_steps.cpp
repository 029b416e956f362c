#include "app/start/upgrade_steps.h"
#include "app/start/retry_pacing.h"
#include "foundation/stream.h"
#include <windows.h>

char upgradeStep(const char* commandLine, string& path)
{
    if (!commandLine || commandLine[0] != '\\' || commandLine[1] == '\0' || commandLine[2] != ' ')
        return 0;
    const char step = commandLine[1];
    if (step != 'c' && step != 'd')
        return 0;
    path.clear();
    for (const char* p = commandLine + 3; *p; ++p) {
        if (*p != '"')
            path += *p;
    }
    return step;
}

namespace {

void startUpdated(const string& target, const string& self)
{
    string commandLine("zorvel \\d ");
    commandLine += self;
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(target.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        logStream << "ERROR: failed to start updated version" << endl;
        return;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Opens the target for writing, waiting at RETRY_PAUSE_MS while the old
// program still runs (a sharing violation), up to RETRY_LIMIT_MS.
HANDLE openTarget(const string& target, HANDLE source)
{
    const DWORD start = GetTickCount();
    for (;;) {
        HANDLE h = CreateFileA(target.c_str(), GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE, 0, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, source);
        if (h != INVALID_HANDLE_VALUE)
            return h;
        const DWORD error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION) {
            logStream << "ERROR: could not overwrite executable" << endl;
            return INVALID_HANDLE_VALUE;
        }
        if (!retryDue(GetTickCount() - start)) {
            logStream << "ERROR: could not overwrite executable: still in use after " << RETRY_LIMIT_MS << " ms"
                      << endl;
            return INVALID_HANDLE_VALUE;
        }
        Sleep(RETRY_PAUSE_MS);
    }
}

void copyFile(HANDLE from, HANDLE to)
{
    char block[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, block, sizeof block, &got, nullptr) || got == 0)
            return;
        DWORD written = 0;
        if (!WriteFile(to, block, got, &written, nullptr) || written != got)
            return;
    }
}

} // namespace

void copyOverOldExecutable(const string& target)
{
    char self[261];
    const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    if (n == 0 || n >= sizeof self) {
        logStream << "ERROR: could get path to myself" << endl;
        return;
    }
    HANDLE source = CreateFileA(self, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (source == INVALID_HANDLE_VALUE) {
        logStream << "ERROR: could not open myself" << endl;
    } else {
        HANDLE destination = openTarget(target, source);
        if (destination != INVALID_HANDLE_VALUE) {
            copyFile(source, destination);
            CloseHandle(destination);
        }
        CloseHandle(source);
    }
    startUpdated(target, string(self));
}

void deleteDownloadedCopy(const string& path)
{
    const DWORD start = GetTickCount();
    DWORD lastError = 0;
    while (!DeleteFileA(path.c_str())) {
        const DWORD error = GetLastError();
        // One line per change of the reason, not one per attempt.
        if (error != lastError)
            logStream << "error=" << static_cast<unsigned int>(error) << endl;
        lastError = error;
        // The copy that started this one may still be ending: Windows refuses
        // to delete a running program's file with "access denied".
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)
            return;
        if (!retryDue(GetTickCount() - start)) {
            logStream << "ERROR: gave up deleting " << path << " after " << RETRY_LIMIT_MS << " ms" << endl;
            return;
        }
        Sleep(RETRY_PAUSE_MS);
    }
}
