// The native build's file system for the descriptor cache.
#include "app/download/cache_disk.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// Packs a UTC date as the header describes; file dates and diskToday() both come through here, so
// they can be compared. 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 22639.
uint16_t dosDateOf(time_t t)
{
    struct tm parts;
    gmtime_r(&t, &parts);
    // tm_year counts from 1900, so 2024 arrives as 124 and becomes 44. Years before 1980 are
    // raised to 0 below, while their month and day are kept.
    int year = parts.tm_year + 1900 - 1980;
    if (year < 0)
        year = 0;
    return static_cast<uint16_t>((year << 9) | ((parts.tm_mon + 1) << 5) | parts.tm_mday);
}

} // namespace

bool diskIsFolder(const string& path)
{
    // lstat looks at the entry itself, so a link to a folder does not count as a folder.
    struct stat s;
    return lstat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool diskIsFile(const string& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0 && !S_ISDIR(s.st_mode);
}

bool diskMakeFolder(const string& path)
{
    // The result is ignored because mkdir also fails when the folder already exists; the check
    // that follows decides.
    mkdir(path.c_str(), 0700);
    return diskIsFolder(path);
}

bool diskList(const string& folder, vector<DiskEntry>& entries)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    while (struct dirent* d = readdir(dir)) {
        string name(d->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat s;
        DiskEntry e;
        e.name = name;
        // An entry whose attributes cannot be read is reported as a link, so a caller that acts on
        // files and folders leaves it alone.
        if (lstat((folder + "/" + name).c_str(), &s) != 0 || S_ISLNK(s.st_mode))
            e.kind = DiskEntry::LINK_ENTRY;
        else if (S_ISDIR(s.st_mode))
            e.kind = DiskEntry::FOLDER_ENTRY;
        else
            e.kind = DiskEntry::FILE_ENTRY;
        entries.add(e);
    }
    closedir(dir);
    return true;
}

bool diskFileDate(const string& path, uint16_t& dosDate)
{
    struct stat s;
    if (stat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode))
        return false;
    dosDate = dosDateOf(s.st_mtime);
    return true;
}

uint16_t diskToday() { return dosDateOf(time(nullptr)); }

bool diskDeleteFile(const string& path) { return unlink(path.c_str()) == 0; }

DiskFile diskOpenRead(const string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return NO_DISK_FILE;
    struct stat s;
    // A folder opens for reading here but not on Windows.
    if (fstat(fd, &s) != 0 || S_ISDIR(s.st_mode)) {
        close(fd);
        return NO_DISK_FILE;
    }
    return static_cast<DiskFile>(fd);
}

uint32_t diskRead(DiskFile file, void* buffer, uint32_t length)
{
    if (file == NO_DISK_FILE)
        return 0;
    for (;;) {
        // A read interrupted by a signal is repeated; any other error looks like the end of the
        // file to the caller.
        ssize_t got = read(static_cast<int>(file), buffer, length);
        if (got >= 0)
            return static_cast<uint32_t>(got);
        if (errno != EINTR)
            return 0;
    }
}

void diskClose(DiskFile file)
{
    if (file != NO_DISK_FILE)
        close(static_cast<int>(file));
}
