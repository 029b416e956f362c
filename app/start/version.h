#pragma once
#include <stdint.h>
#include "foundation/string.h"

// The number of a version text "major.minor[.patch][suffix[number]]":
// major in bits 31-24, minor 23-16, the stage 15-8 (0x61 alpha, 0x62 beta,
// 0x63 rc, 0x66 final, test or none), the patch or the suffix's number in
// 7-0 ("test" sets bit 7). Comparing numbers orders the versions; 0 means
// "not a version".
uint32_t parseVersion(textref text);
