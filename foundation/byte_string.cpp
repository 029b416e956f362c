/*
 * Passes length 1 explicitly, so the byte needs no terminator after it.
 */
#include "foundation/byte_string.h"

string byteString(const unsigned char* byte) { return string((const char*)byte, 1); }
