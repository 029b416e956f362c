/*
 * Turns the file names of a folder into session objects with ids counted from 1. Each fill
 * rebuilds the whole list and notifies once, when it is complete.
 */
#include "app/addressbook/session_names.h"

#include <string.h>

namespace {

const uint32_t NAME_KEY = STD_NAME | nv::FIELD_STRING;

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

} // namespace

string sessionNameOfFile(const string& fileName)
{
    const uint32_t n = fileName.length();
    // A bare ".sxf" has no name in front of the extension and is refused here, which also keeps
    // the tail pointer below inside the string.
    if (n <= 4 || fileName == "settings.cfg.sxf")
        return string();
    const char* tail = fileName.data() + n - 4;
    const char ext[] = ".sxf";
    for (int k = 0; k < 4; ++k) {
        if (lower(tail[k]) != ext[k])
            return string();
    }
    string name(fileName.data(), n - 4);
    for (uint32_t k = 0; k < name.length(); ++k) {
        if (name[k] == '%')
            name[k] = ':';
    }
    return name;
}

SessionNames::SessionNames() : MessageHandlerBase(SERVICE_ID) {}

SessionNames::~SessionNames() {}

void SessionNames::fill(const vector<string>& folderNames)
{
    objects.clear();
    const auto addName = [this](const string& name) {
        nv::message object;
        object.setString(NAME_KEY, name);
        const uint32_t id = objects.size() + 1;
        object.setU32(STD_ID | nv::FIELD_U32, id);
        objects[id] = object;
    };
    for (uint32_t k = 0; k < folderNames.size(); ++k) {
        const string name = sessionNameOfFile(folderNames[k]);
        if (!name.empty())
            addName(name);
    }
    addName(string("<none>"));
    addName(string("<own>"));
    notifyAll();
}
