#pragma once
// The group of the legacy exchange. The modulus must equal the device's, so it
// lives here as configuration and not in the code that uses it; the built-in
// value is a safe prime made by scripts/gen-legacy-modulus.
#include <stdint.h>

enum : uint32_t { LEGACY_NUMBER_LENGTH = 248, LEGACY_GENERATOR = 5 };

// The modulus, LEGACY_NUMBER_LENGTH bytes, most significant first.
const unsigned char* getLegacyModulus();

// Replaces the modulus; refuses (answers false, changes nothing) unless it is
// exactly LEGACY_NUMBER_LENGTH bytes, odd, and uses the top byte.
bool setLegacyModulus(const unsigned char* bytes, uint32_t length);
