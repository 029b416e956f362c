#pragma once
// Text helpers the application layer shares.
#include "foundation/string.h"
#include "foundation/vector.h"

// The texts joined with the separator between them.
string joinTexts(const vector<string>& texts, const char* separator);

// Byte-by-byte order, the shorter first on a common start: negative, 0 or positive.
int orderTexts(const string& a, const string& b);

// True when the text ends with the tail, letters compared without regard to case.
bool endsWithNoCase(const string& text, const char* tail);

// True when the text starts with the prefix; the prefix is then removed from it.
bool removePrefix(string& text, const char* prefix);
