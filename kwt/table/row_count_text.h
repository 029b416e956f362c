#pragma once
// The status text that counts a table's rows: "3 items out of 10 (2
// selected)", "1 item", "0 items".
#include <stdint.h>

#include "foundation/string.h"

// shown rows, the primary source's count, selected ids; at most 79
// characters (the status field's buffer).
string rowCountText(uint32_t shown, uint32_t total, uint32_t selected);
