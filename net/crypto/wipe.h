#pragma once
#include <stddef.h>

#include "foundation/string.h"
#include "foundation/vector.h"

class BigInt;

// Clears key material in a way the optimiser may not drop as a dead store.
void wipe(void* data, size_t length);
// The same for the containers secrets are kept in: their bytes, not their
// size, are cleared.
void wipe(string& text);
void wipe(vector<unsigned char>& bytes);
void wipe(BigInt& number);
