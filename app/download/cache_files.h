#pragma once
// The cache layout: one folder per descriptor index version in the
// application folder ("<version>-<crc>"), each file under its list name, and
// beside it a marker "<name up to its first dot>.crc" holding the crc of the
// copy as decimal text and a line feed.
#include <stdint.h>

#include "foundation/string.h"

// The folder for the index version and crc, created when missing; empty when
// the application folder is empty or "<version>-<crc>" is not one plain
// folder name.
string cacheFolder(const string& appFolder, const string& version, uint32_t crc);

string cachedFilePath(const string& folder, const string& name);
string markerPath(const string& folder, const string& name);
// The copy exists and its marker's first line reads as the crc.
bool isCurrent(const string& folder, const string& name, uint32_t crc);
// Not reported when it fails: the file is then fetched again next time.
void writeMarker(const string& folder, const string& name, uint32_t crc);
