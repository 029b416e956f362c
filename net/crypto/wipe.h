#pragma once
#include <stddef.h>

// Clears key material in a way the optimiser may not drop as a dead store.
void wipe(void* data, size_t length);
