#pragma once
// UTF-8 program text to and from the UTF-16 of Unicode windows.
#include "foundation/string.h"

// A length of 0xFFFFFFFF reads up to the NUL; null, empty or unconvertible
// text gives an empty string.
string fromWide(const wchar_t* text, unsigned int length);

// A NUL-terminated buffer that the caller frees with free(); never null
// unless memory ran out. A failed conversion gives an empty text.
wchar_t* toWide(const string& text);
