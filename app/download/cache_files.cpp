/*
 * Builds the cache's paths and decides whether a cached copy is still good. A copy counts as
 * current when the file exists and the number in its marker equals the crc asked for, so the
 * file's own bytes are not read. writeMarker() therefore has to come after the file is complete.
 */
#include "app/download/cache_files.h"

#include <stdio.h>

#include "app/download/cache_disk.h"
#include "app/download/local_name.h"

string cacheFolder(const string& appFolder, const string& version, uint32_t crc)
{
    if (appFolder.empty())
        return string();
    char number[16];
    // The longest result, "-4294967295", takes 11 characters and a terminator, so it fits.
    snprintf(number, sizeof number, "-%u", crc);
    string name = version + number;
    if (!isPlainFileName(version) || !isPlainFileName(name))
        return string();
    string folder = appFolder + DISK_SEPARATOR + name;
    diskMakeFolder(folder);
    return folder;
}

string cachedFilePath(const string& folder, const string& name) { return folder + DISK_SEPARATOR + name; }

string markerPath(const string& folder, const string& name)
{
    uint32_t dot = 0;
    while (dot < name.length() && name[dot] != '.')
        ++dot;
    return folder + "/" + string(name.data(), dot) + ".crc";
}

bool isCurrent(const string& folder, const string& name, uint32_t crc)
{
    if (!diskIsFile(cachedFilePath(folder, name)))
        return false;
    DiskFile marker = diskOpenRead(markerPath(folder, name));
    if (marker == NO_DISK_FILE)
        return false;
    char line[32];
    size_t n = diskRead(marker, line, sizeof line - 1);
    diskClose(marker);
    // A decimal number at the start; what follows it is not looked at.
    uint64_t value = 0;
    size_t digits = 0;
    // Stopping once the value passes 32 bits keeps the 64-bit number from overflowing on a long
    // run of digits; such a value cannot equal a crc.
    while (digits < n && line[digits] >= '0' && line[digits] <= '9' && value <= 0xFFFFFFFFu) {
        value = value * 10 + static_cast<uint32_t>(line[digits] - '0');
        ++digits;
    }
    // Without the digit count, an empty or non-numeric marker would match a crc of 0.
    return digits > 0 && value == crc;
}

void writeMarker(const string& folder, const string& name, uint32_t crc)
{
    FILE* marker = fopen(markerPath(folder, name).c_str(), "w");
    if (!marker)
        return;
    fprintf(marker, "%u\n", crc);
    fclose(marker);
}
