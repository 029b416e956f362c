#pragma once
#include <stdint.h>

#include "foundation/string.h"

// The status of a running download: "Downloaded 30% (1kiB)" with a known
// length, "Downloaded 1kiB" without one; kiB rounds to the nearest. Counts
// are 64-bit: bytes x 100 leaves 32 bits above 42 MB.
string downloadProgressText(uint64_t bytes, uint64_t contentLength);
