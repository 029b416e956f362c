#include "app/start/system_files.h"

#include <windows.h>

bool SystemFiles::isRegularFile(const string& path)
{
    // Device names (NUL, CON, COM1, also with an extension) open too: only a
    // disk file counts.
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool disk = GetFileType(h) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION info;
    const bool regular =
        disk && GetFileInformationByHandle(h, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(h);
    return regular;
}

string SystemFiles::fullPath(const string& path)
{
    char full[261];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full)
        return path;
    return string(full);
}
