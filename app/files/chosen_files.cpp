/*
 * Cuts the buffer into its strings first and touches paths only after the closing empty string was
 * found.
 */
#include "app/files/chosen_files.h"

#include <string.h>

bool splitChosenFiles(const char* buffer, size_t size, vector<string>& paths)
{
    // Invariant: every string read ends at a NUL found below `size`.
    vector<string> parts;
    size_t at = 0;
    while (at < size && buffer[at] != '\0') {
        const void* end = memchr(buffer + at, '\0', size - at);
        if (!end)
            return false;
        size_t length = static_cast<const char*>(end) - (buffer + at);
        parts.push_back(string(buffer + at, static_cast<uint32_t>(length)));
        at += length + 1;
    }
    // A buffer holding just "C:\a" and one NUL has size 5; at reaches 5 without meeting the second
    // NUL, so the list is refused.
    if (at >= size || parts.empty())
        return false;
    if (parts.size() == 1) {
        paths.push_back(parts[0]);
        return true;
    }
    const string& folder = parts[0];
    bool slashed = folder.length() > 0 && folder[folder.length() - 1] == '\\';
    for (uint32_t i = 1; i < parts.size(); ++i)
        paths.push_back(slashed ? folder + parts[i] : folder + "\\" + parts[i]);
    return true;
}
