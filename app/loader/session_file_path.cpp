#include "app/loader/session_file_path.h"

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char cleaned(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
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
        name[k] = cleaned(name[k]);
        if (name[k] == '\\' || name[k] == '/')
            hasFolder = true;
    }
    if (hasFolder)
        return name + ".sxf";
    return sessionsFolder + "\\" + name + ".sxf";
}
