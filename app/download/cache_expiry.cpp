/*
 * Finds the version folders in the application folder and empties those that are too old, or all
 * of them when forced. Age is the difference between two packed DOS dates, today's and that of a
 * marker file in the folder. The emptying walks down recursively, removes plain files and leaves
 * the folders standing.
 */
#include "app/download/cache_expiry.h"

#include "app/download/cache_disk.h"
#include "app/start/version.h"

namespace {

// Compared with a difference of packed dates, in which a month step counts 32: from 15 January to
// 14 February is 31 and is kept, to 15 February is 32 and is emptied.
const uint32_t MAX_AGE = 31;

// Some levels of folders inside a cache folder are fine; a deeper tree is not
// the cache's and is not walked further.
const uint32_t MAX_DEPTH = 16;

void deleteContents(const string& path, uint32_t depth)
{
    vector<DiskEntry> entries;
    if (depth > MAX_DEPTH || !diskList(path, entries))
        return;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const DiskEntry& e = entries[i];
        if (e.name.empty() || e.name[0] == '.')
            continue;
        string full = path + DISK_SEPARATOR + e.name;
        if (e.kind == DiskEntry::FOLDER_ENTRY)
            deleteContents(full, depth + 1);
        else if (e.kind == DiskEntry::FILE_ENTRY)
            diskDeleteFile(full);
    }
}

} // namespace

void deleteFolderContents(const string& path) { deleteContents(path, 0); }

void expireCache(const string& appFolder, bool force) { expireCache(appFolder, force, diskToday()); }

void expireCache(const string& appFolder, bool force, uint16_t today)
{
    vector<DiskEntry> entries;
    if (appFolder.empty() || !diskList(appFolder, entries))
        return;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const string& name = entries[i].name;
        // For "1.2-345" only "1.2" is handed to parseVersion; a result of 0 means the folder is
        // not the cache's and is left alone.
        uint32_t dash = 0;
        while (dash < name.length() && name[dash] != '-')
            ++dash;
        if (entries[i].kind != DiskEntry::FOLDER_ENTRY || parseVersion(textref(name.data(), dash)) == 0)
            continue;
        string folder = appFolder + DISK_SEPARATOR + name;
        if (force) {
            deleteFolderContents(folder);
            continue;
        }
        static const char* const markers[] = {"system.crc", "quendrix.crc", "quenlib.crc"};
        uint16_t written = 0;
        bool dated = false;
        // The first marker that can be read supplies the date; the later names are tried only when
        // the earlier ones fail. With none, the age is unknown and the folder stays.
        for (const char* m : markers)
            if (diskFileDate(folder + DISK_SEPARATOR + m, written)) {
                dated = true;
                break;
            }
        if (!dated)
            continue;
        // The subtraction is done in signed numbers, so a marker dated after today gives a
        // negative age and is kept.
        if (static_cast<int>(today) - static_cast<int>(written) > static_cast<int>(MAX_AGE))
            deleteFolderContents(folder);
    }
}
