/*
 * Decides from a record's table path, and for interfaces also its type, which string fields are
 * keys. Both the single-field test and the in-place masking look up the same table, so a field
 * added there is covered by both.
 */
#include "plugins/wavor2/key_fields.h"

#include "plugins/host_older/older_api.h"

WAVOR2_BEGIN

namespace {

const unsigned int INTERFACE_TYPE_FIELD = 2;
const unsigned int WAVELAN_TYPE = 13;
const unsigned int ANY_TYPE = 0xFFFFFFFFu;

// Unlisted trailing ids are zero-filled, which gives the end mark: the security profiles' seven
// ids leave one 0.
struct KeyTable {
    unsigned int path[2];
    unsigned int interfaceType; // ANY_TYPE outside the interface list
    unsigned int ids[8];        // ended by 0
};

const KeyTable KEY_TABLES[] = {
    {{88, 2}, ANY_TYPE, {5}},                          // access list: private key
    {{88, 14}, ANY_TYPE, {4, 21, 11, 12, 13, 14, 17}}, // security profiles
    {{20, 0}, WAVELAN_TYPE, {2008, 2009, 2010, 2011}}, // Wavelan WEP keys
};

// The table's entry for a two-number path; null for any other path.
const KeyTable* tableOf(const unsigned int* path, unsigned int interfaceType)
{
    // The checks run left to right and stop at the first end mark, so a shorter path is not read
    // beyond its end.
    if (!path || path[0] == OLDER_PATH_END || path[1] == OLDER_PATH_END || path[2] != OLDER_PATH_END)
        return nullptr;
    for (const KeyTable& t : KEY_TABLES)
        if (t.path[0] == path[0] && t.path[1] == path[1] &&
            (t.interfaceType == ANY_TYPE || t.interfaceType == interfaceType))
            return &t;
    return nullptr;
}

} // namespace

bool isKeyField(const unsigned int* path, unsigned int interfaceType, unsigned int id)
{
    const KeyTable* t = tableOf(path, interfaceType);
    if (!t)
        return false;
    // The bound of 8 ends the loop if a row fills every place and has no 0.
    for (unsigned int k = 0; k < 8 && t->ids[k]; ++k)
        if (t->ids[k] == (id & nv::KEY_ID_MASK))
            return true;
    return false;
}

string maskedKey(const string& key) { return string(key.length(), KEY_MASK); }

void maskKeys(nv::message& record, const unsigned int* path)
{
    const KeyTable* t = tableOf(path, record.getU32(nv::TYPE_U32 | INTERFACE_TYPE_FIELD, ANY_TYPE));
    if (!t)
        return;
    for (unsigned int k = 0; k < 8 && t->ids[k]; ++k) {
        const uint32_t key = nv::TYPE_STRING | t->ids[k];
        // Absent fields stay absent, and an 8-character key becomes 8 mask characters.
        if (const string* text = record.stringRef(key))
            record.setString(key, maskedKey(*text));
    }
}

WAVOR2_END
