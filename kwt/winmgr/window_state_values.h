#pragma once
// The byte forms of the window manager's settings: lists of settings ids
// ("open", "wm-id") as 4-byte little-endian numbers, and the key of a kind
// of window (type followed directly by subtype).
#include "foundation/string.h"
#include "foundation/vector.h"

string packIds(const vector<unsigned int>& ids);
// False when missing; else one id per complete four bytes (a trailing
// partial one is ignored).
bool unpackIds(const string* value, vector<unsigned int>& out);
string kindKey(const string& type, const string& subtype);
