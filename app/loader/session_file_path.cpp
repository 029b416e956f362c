/*
 * Maps a session text to a file path, and a chosen file path back to a session text. Building a
 * path cleans the name byte by byte and notes whether it holds a folder; the way back strips the
 * sessions folder and the extension.
 */
#include "app/loader/session_file_path.h"

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char cleaned(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    // The unsigned copy matters where char is signed. A two-byte UTF-8 letter becomes two dots.
    if (u < 0x20 || u >= 0x80)
        return '.';
    switch (c) {
    case '"':
    case '*':
    case '<':
    case '>':
    case '?':
    case '|': return '.';
    case ':': return '%';
    default: return c;
    }
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

} // namespace

string sessionFilePath(const string& sessionsFolder, const string& session, const string& address)
{
    if (session.compare("<none>") == 0)
        return string();
    string name = session.compare("<own>") == 0 ? address : session;
    // An empty name would make a hidden ".sxf" that every unnamed session shares.
    if (name.empty())
        return string();
    uint32_t from = 0;
    if (name.length() > 2 && isLetter(name[0]) && name[1] == ':')
        from = 2; // a drive stays as typed
    bool hasFolder = false;
    for (uint32_t k = from; k < name.length(); ++k) {
        // "fe80::1" becomes "fe80%%1", which has no separator and so lands in the sessions folder.
        name[k] = cleaned(name[k]);
        if (name[k] == '\\' || name[k] == '/')
            hasFolder = true;
    }
    if (hasFolder)
        return name + ".sxf";
    return sessionsFolder + "\\" + name + ".sxf";
}

string sessionNameOfChoice(const string& sessionsFolder, const string& chosen)
{
    uint32_t folderEnd = sessionsFolder.length();
    // Trailing separators are dropped so that "C:\s\" and "C:\s" match alike.
    while (folderEnd > 0 && isSeparator(sessionsFolder[folderEnd - 1]))
        --folderEnd;
    uint32_t from = 0;
    // With the folder "C:\s", the path "C:\sub\a.sxf" fails here because 'u' follows the folder's
    // length.
    if (folderEnd != 0 && chosen.length() > folderEnd && isSeparator(chosen[folderEnd])) {
        bool inside = true;
        for (uint32_t k = 0; k < folderEnd && inside; ++k)
            inside = lower(chosen[k]) == lower(sessionsFolder[k]);
        if (inside)
            from = folderEnd + 1;
    }
    uint32_t end = chosen.length();
    static const char EXTENSION[] = ".sxf";
    if (end - from >= 4) {
        bool has = true;
        for (uint32_t k = 0; k < 4 && has; ++k)
            has = lower(chosen[end - 4 + k]) == EXTENSION[k];
        if (has)
            end -= 4;
    }
    return string(chosen.data() + from, end - from);
}
