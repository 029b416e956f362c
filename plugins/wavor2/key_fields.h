#pragma once
// The fields of wavor2's records that hold keys: the access list's private
// key, a security profile's pre-shared keys, static keys and private key,
// and a Wavelan card's four WEP keys. Wherever such a record is shown or
// written out (a table, a recording, a dump, a log line) its keys appear
// masked, one mask character for each character of the key, never the key
// itself.
#include "plugins/wavor2/support/message.h"

WAVOR2_BEGIN

static const char KEY_MASK = '*';

// True when the string field `id` (its number, without type bits) of a
// record of the table at `path` (ended by OLDER_PATH_END) holds a key.
// Records of the interface list (20, 0) hold keys by their type
// (`interfaceType`, the record's u32 field 2).
bool isKeyField(const unsigned int* path, unsigned int interfaceType, unsigned int id);

// One mask character for each character of the key.
string maskedKey(const string& key);

// Every key field of a record of the table at `path`, masked in place.
void maskKeys(nv::message& record, const unsigned int* path);

WAVOR2_END
