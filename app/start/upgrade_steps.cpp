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

bool copyFile(HANDLE from, HANDLE to)
{
    char block[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, block, sizeof block, &got, nullptr))
            return false;
        if (got == 0)
            return true;
        DWORD written = 0;
        if (!WriteFile(to, block, got, &written, nullptr) || written != got)
            return false;
    }
}

// Writes the whole source into a new file at the path; a partial file is
// deleted.
bool writeCopy(const char* source, const string& path)
{
    HANDLE from = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (from == INVALID_HANDLE_VALUE) {
        logStream << "ERROR: could not open " << source << endl;
        return false;
    }
    HANDLE to = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (to == INVALID_HANDLE_VALUE) {
        logStream << "ERROR: could not create " << path << endl;
        CloseHandle(from);
        return false;
    }
    bool copied = copyFile(from, to);
    copied = FlushFileBuffers(to) && copied;
    copied = CloseHandle(to) && copied;
    CloseHandle(from);
    if (!copied) {
        logStream << "ERROR: could not write " << path << endl;
        DeleteFileA(path.c_str());
    }
    return copied;
}

} // namespace

bool replaceExecutable(const char* source, const string& target, uint32_t limitMs)
{
    // The copy is made beside the target, on the same volume, so that one
    // rename replaces the old program: a failed or cut copy never reaches
    // the target's name, and the old program stays as it was.
    string fresh(target);
    fresh += ".new";
    if (!writeCopy(source, fresh))
        return false;
    const DWORD start = GetTickCount();
    for (;;) {
        if (MoveFileExA(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        // The old program may still be ending: its file stays locked meanwhile.
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (!held) {
            logStream << "ERROR: could not overwrite executable: error=" << static_cast<unsigned int>(error) << endl;
            break;
        }
        if (GetTickCount() - start >= limitMs) {
            logStream << "ERROR: could not overwrite executable: still in use after " << limitMs << " ms" << endl;
            break;
        }
        Sleep(RETRY_PAUSE_MS);
    }
    DeleteFileA(fresh.c_str());
    return false;
}

void copyOverOldExecutable(const string& target)
{
    char self[261];
    const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    if (n == 0 || n >= sizeof self) {
        logStream << "ERROR: could get path to myself" << endl;
        return;
    }
    // Whatever the outcome the program at the target is whole, the new one
    // or the old one; it starts and deletes this copy.
    replaceExecutable(self, target, RETRY_LIMIT_MS);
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
