/*
 * Answers the cache's file system questions with the ANSI Win32 calls. Attribute queries tell
 * files, folders and reparse points apart, and a reparse point never counts as a folder, so a walk
 * does not leave the tree through a junction. File dates and today's date are both converted from
 * UTC file times, which lets callers subtract one from the other. Open files travel as handles
 * cast to DiskFile, with NO_DISK_FILE for a failed open.
 */
#include "app/download/cache_disk.h"

#include <windows.h>

bool diskIsFolder(const string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    // A junction carries the directory attribute too, so the reparse attribute has to be ruled out
    // separately.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool diskIsFile(const string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool diskMakeFolder(const string& path)
{
    // Creation is tried only when nothing has the name. The final check gives the answer, so a
    // file or junction already there yields false.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryA(path.c_str(), nullptr);
    return diskIsFolder(path);
}

bool diskList(const string& folder, vector<DiskEntry>& entries)
{
    WIN32_FIND_DATAA found;
    // The first entry is delivered by this call itself, hence the do loop. A continue inside it
    // still goes through FindNextFileA, so skipping "." does not stall the listing.
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    do {
        string name(found.cFileName);
        if (name == "." || name == "..")
            continue;
        DiskEntry e;
        e.name = name;
        // Tested before the directory attribute, because a junction has both and must come out as
        // a link.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            e.kind = DiskEntry::LINK_ENTRY;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            e.kind = DiskEntry::FOLDER_ENTRY;
        else
            e.kind = DiskEntry::FILE_ENTRY;
        entries.add(e);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return true;
}

bool diskFileDate(const string& path, uint16_t& dosDate)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME written;
    BOOL ok = GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    WORD date = 0, time = 0;
    // The conversion fails for dates a DOS date cannot hold, such as those before 1980; dosDate is
    // then left unchanged.
    if (!ok || !FileTimeToDosDateTime(&written, &date, &time))
        return false;
    dosDate = date;
    return true;
}

uint16_t diskToday()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    WORD date = 0, time = 0;
    FileTimeToDosDateTime(&now, &date, &time);
    return date;
}

bool diskDeleteFile(const string& path) { return DeleteFileA(path.c_str()) != 0; }

DiskFile diskOpenRead(const string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return NO_DISK_FILE;
    return reinterpret_cast<DiskFile>(file);
}

uint32_t diskRead(DiskFile file, void* buffer, uint32_t length)
{
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with got at 0, so the end and an error give the
    // same answer.
    if (file == NO_DISK_FILE || !ReadFile(reinterpret_cast<HANDLE>(file), buffer, length, &got, nullptr))
        return 0;
    return got;
}

void diskClose(DiskFile file)
{
    if (file != NO_DISK_FILE)
        CloseHandle(reinterpret_cast<HANDLE>(file));
}
