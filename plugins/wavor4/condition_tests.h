#pragma once
// The tests that slot conditions apply to a slot's value (a pointer to it;
// read as a 32-bit number unless named for its first byte).
#include "plugins/common/plugin_namespace.h"

PLUGIN_BEGIN

bool isZero(const void* value);
bool isOne(const void* value);
bool isTwo(const void* value);
bool isFour(const void* value);
bool isSeven(const void* value);
bool isNine(const void* value);
// The wireless interface type.
bool isWireless(const void* value);
bool isOneOrTwo(const void* value);
bool isThree(const void* value);
bool isBelowTwo(const void* value);
bool isOneTwoOrFive(const void* value);
// Every interface mode but 3 (alignment only) and 4 (tandrel dual slave).
bool isTransmittingMode(const void* value);
// The bands 9, 10, 101 and 102.
bool isNBand(const void* value);
bool isNotSeven(const void* value);
// Other than -1.
bool isSet(const void* value);
bool isNotFourAndSet(const void* value);
bool firstByteIsOne(const void* value);
bool hasBit0(const void* value);
bool hasBit1(const void* value);
bool hasBit9(const void* value);
bool firstByteMasks0A(const void* value);
bool firstByteMasks0C(const void* value);

PLUGIN_END
