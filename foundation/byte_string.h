#pragma once
#include "foundation/string.h"

// The byte as a string of length 1; settings store booleans this way.
string byteString(const unsigned char* byte);
