#pragma once
// Emptying old descriptor cache folders: at start-up those whose marker is
// more than 31 DOS-date units old, and every one for "Clear Cache".
#include <stdint.h>

#include "foundation/string.h"

// The folders of appFolder whose name up to the first "-" is a version.
// today is a packed DOS date (diskToday() in the program).
void expireCache(const string& appFolder, bool force, uint16_t today);
void expireCache(const string& appFolder, bool force);

// Deletes the files of the folder and of its folders, skipping names that
// begin with "."; folders stay, and links or junctions are never followed.
void deleteFolderContents(const string& path);
