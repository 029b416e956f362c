/*
 * Reads and writes files as byte strings through Win32 handles, with no translation of line ends.
 */
#include "tests/support/whole_file.h"

#include <windows.h>

bool readWholeFile(const std::string& path, std::string& bytes)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bytes.clear();
    char block[65536];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with zero bytes, which ends the loop: 70000 bytes
    // arrive as 65536 and then 4464.
    while (ReadFile(h, block, sizeof block, &got, nullptr) && got)
        bytes.append(block, got);
    CloseHandle(h);
    return true;
}

std::string wholeFile(const std::string& path, const char* missing)
{
    // An existing but empty file gives an empty string, not `missing`.
    std::string bytes;
    return readWholeFile(path, bytes) ? bytes : std::string(missing);
}

bool writeWholeFile(const std::string& path, const std::string& bytes)
{
    // CREATE_ALWAYS empties an existing file first.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(h);
    return ok;
}
