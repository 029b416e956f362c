#pragma once
#include <stdint.h>

// Compares two byte ranges in time that depends only on the length, so that a
// forged MAC or tag learns nothing from how early the comparison stopped.
bool constantTimeEqual(const void* a, const void* b, uint32_t length);
