#pragma once
// Milliseconds between two readings of the system tick count. The count wraps
// after about 49.7 days; unsigned subtraction gives the right span across the
// wrap, where comparing the readings themselves would not.
#include <stdint.h>

inline uint32_t elapsedTicks(uint32_t now, uint32_t since) { return now - since; }
