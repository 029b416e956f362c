#include "kwt/winmgr/window_state_values.h"

#include "kwt/persist/settings_values.h"
#include "net/crypto/endian.h"

string packIds(vector<unsigned int> const& ids)
{
    string out;
    for (unsigned int id : ids)
        out = out + packData(id);
    return out;
}

// Reads only whole four-byte ids that lie inside the value; its length is
// the only bound and nothing in the bytes can move it.
bool unpackIds(string const* value, vector<unsigned int>& out)
{
    if (!value)
        return false;
    unsigned char const* bytes = reinterpret_cast<unsigned char const*>(value->c_str());
    for (uint32_t at = 0; at + 4 <= value->length(); at += 4)
        out.add(load32le(bytes + at));
    return true;
}

string kindKey(string const& type, string const& subtype) { return type + subtype; }
