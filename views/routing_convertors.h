#pragma once
// Convertors of routing fields: host-or-address values, AS numbers and
// communities.
#include "views/convertor.h"

class IEnum;

// AddressSpec values; allowed is the ADDRESS_ALLOW_* mask. The enumerations
// are not held: the field that supplies them outlives the convertor.
IConvertor* addressConvertor(unsigned int allowed, IEnum* scopes, IEnum* tables);
// u32 AS number, typed as one number or "high.low".
IConvertor* asNumberConvertor();
// NumberPair "AS:number", or a name of the enumeration (held; may be null).
IConvertor* communityConvertor(IEnum* names);
