#pragma once
#include "net/crypto/ec.h"

// Maps bytes to a valid curve point by try and increment: n = SHA-256(data);
// the first SHA-256(minimal bytes of n), SHA-256(... of n + 1), ... that lifts
// as a Montgomery u with even y to a point outside the small-order subgroup.
// Each try succeeds with probability about one half, so the loop has no bound
// but ends after a few rounds.
EcPoint hashToPoint(const EcCurve& curve, const unsigned char* data, uint32_t length);
