#pragma once
// Enumerations built over other enumerations.
#include "kwt/model/ienum.h"

// The values of the first, then those of the second (a value both list comes
// twice); names, texts and styles from the first that names the value.
// Either may be null (an empty list).
IEnum* joinEnums(IEnum* first, IEnum* second);
// One extra value with a fixed name in front of the inner enumeration (which
// may be null). The name is copied.
IEnum* createDefaultEnum(IEnum* inner, unsigned int value, const char* name);
