#pragma once
#include "views/convertor.h"

// A convertor for MAC addresses stored as a vector<unsigned char> of six
// bytes (empty when unset). With zeroAllowed false the all-zero address does
// not validate.
IConvertor* macAddressConvertor(bool zeroAllowed);

// The MAC reader: groups of one or two hex digits, ':' or '-' only right after
// a group, blanks skipped. Exactly six groups, or none for six zero bytes;
// the prefix form takes 0 to 6 groups. Answers the number of bytes or -1.
int readMacText(const char* text, uint32_t length, unsigned char out[6], bool prefixForm);
