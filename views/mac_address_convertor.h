#pragma once
// The MAC address convertor: vector<unsigned char> values of six bytes
// (empty when unset), read with the lenient MAC text reader.
#include "foundation/vector.h"
#include "views/convertor.h"

// With zeroAllowed false the all-zero address does not validate.
IConvertor* macAddressConvertor(bool zeroAllowed);

// Upper-case "00:0C:29:AB:CD:EF"; a vector of another size gives
// "XX:XX:XX:XX:XX:XX".
string macAddress2string(const vector<unsigned char>& bytes);
