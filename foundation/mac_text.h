#pragma once
// The lenient MAC text reader that users type into: groups of one or two hex
// digits, ':' or '-' only right after a group, blanks skipped anywhere.
#include <stdint.h>

// Exactly six groups, or none for six zero bytes; the prefix form takes 0 to
// 6 groups. Answers the number of bytes or -1. Reads only [text, text +
// length) and writes at most six bytes: a seventh group fails before it is
// stored.
int readMacText(const char* text, uint32_t length, unsigned char out[6], bool prefixForm);
