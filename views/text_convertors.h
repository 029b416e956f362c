#pragma once
// Convertors of texts, byte strings, object references and booleans.
#include "views/convertor.h"

class IEnum;

// string values. A maximum of 0xFFFFFFFF means none; with whole-text grouping
// categories are runs of equal texts instead of first letters.
IConvertor* textConvertor(unsigned int minimum, unsigned int maximum, bool wholeTextGrouping);
// Shown masked while Hide Passwords is on; its notifier is that switch's.
IConvertor* secretConvertor(unsigned int minimum, unsigned int maximum);
// Ordered by version number, grouped in runs.
IConvertor* versionConvertor();
// Ordered and grouped by address where the texts are addresses.
IConvertor* plainTextConvertor();
// vector<unsigned char> values as lower-case hexadecimal pairs.
IConvertor* rawConvertor();
// u32 references named by the enumeration (not held: it outlives the
// convertor); 0xFFFFFFFF is none.
IConvertor* hyperlinkConvertor(IEnum* objects);
// One byte: "yes" and "no", or "!" and nothing.
IConvertor* boolConvertor();
IConvertor* notConvertor();
