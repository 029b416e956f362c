#pragma once
// The text with ASCII capitals turned to small letters, as the table's find
// compares it (other bytes stay as they are).
#include "foundation/string.h"

string lowerCased(const string& text);

// Whether text contains needle (already lower case) when text is lower-cased
// the same way; without making the lowered copy.
bool containsLowered(const string& text, const string& needle);
