#pragma once
// Looking names up in enumerations, and the order of number pairs.
#include "foundation/member_type.h"
#include "foundation/string.h"
#include "kwt/model/ienum.h"

// The first value, in the enumeration's order, whose name is exactly the
// text (case matters). The out-parameter is untouched when none is.
bool string2enum(const string& text, IEnum* e, unsigned int* value);
// The value's name, or "unknown" for no name or an empty one.
string enum2string(unsigned int value, IEnum* e);
// By first number, then by second, unsigned.
bool numPairLess(const NumberPair* a, const NumberPair* b);
