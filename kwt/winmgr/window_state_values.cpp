#include "kwt/winmgr/window_state_values.h"

#include "kwt/persist/settings_values.h"
#include "net/crypto/endian.h"

string packIds(const vector<unsigned int>& ids)
{
    string out;
    for (unsigned int id : ids)
        out = out + packData(id);
    return out;
}

// Reads only whole four-byte ids that lie inside the value; its length is
// the only bound and nothing in the bytes can move it.
bool unpackIds(const string* value, vector<unsigned int>& out)
{
    if (!value)
        return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(value->c_str());
    for (uint32_t at = 0; at + 4 <= value->length(); at += 4)
        out.add(load32le(bytes + at));
    return true;
}

string kindKey(const string& type, const string& subtype) { return type + subtype; }
