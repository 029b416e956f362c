#include "kwt/persist/settings_save.h"

#include "foundation/hook.h"

#include <stdio.h>
#include <windows.h>
#include <shlobj.h>

#include "foundation/stream.h"
#include "kwt/persist/settings_store.h"

namespace {

SettingsCollector collector = 0;

// Writes the store to the file; answers false when a write or the close
// failed, so that a partial file is never put in the target's place.
bool writeStoreTo(const char* file)
{
    FILE* f = fopen(file, "wb");
    if (!f)
        return false;
    bool ok = writeAllSettings(f);
    if (fclose(f) != 0)
        ok = false;
    return ok;
}

// A look at the attributes first: the calls that change the file system cost
// even when there is nothing to do (under Wine each is a round trip to its
// server, and SHCreateDirectoryExA takes some 30 fresh pages).
bool isFolder(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void createFolderOf(const char* target)
{
    char full[MAX_PATH];
    char* name = 0;
    DWORD n = GetFullPathNameA(target, MAX_PATH, full, &name);
    if (n == 0 || n >= MAX_PATH || !name)
        return;
    *name = 0;
    if (!isFolder(full))
        SHCreateDirectoryExA(0, full, 0);
}

} // namespace

SettingsCollector setSettingsCollector(SettingsCollector c) { return exchangeHook(collector, c); }

bool saveSettings(const string& path)
{
    if (collector)
        collector();
    if (!path.empty())
        setSettingsPath(path);
    const string target = getSettingsPath();
    if (target.empty())
        return false;

    char temporary[MAX_PATH];
    if (GetTempFileNameA(".", "sxf", 0, temporary) == 0) {
        // Never write the target in place: a failed write would leave it
        // truncated.
        string beside = target;
        beside += ".tmp";
        if (beside.length() >= MAX_PATH)
            return false;
        memcpy(temporary, beside.c_str(), beside.length() + 1);
    }
    logStream << "saving settings to " << temporary << "... for " << target << endl;
    if (!writeStoreTo(temporary)) {
        logStream << "ERROR: could not write settings to " << temporary << endl;
        DeleteFileA(temporary);
        return false;
    }
    // An empty directory standing where the file belongs is cleared.
    if (isFolder(target.c_str()))
        RemoveDirectoryA(target.c_str());
    createFolderOf(target.c_str());
    if (!MoveFileExA(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        logStream << "MoveFileEx failed error=" << (uint32_t)GetLastError() << endl;
        return false;
    }
    logStream << "settings saved" << endl;
    return true;
}
