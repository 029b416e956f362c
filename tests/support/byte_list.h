#pragma once
// A message field's bytes as a test writes them: a list of byte values.
#include <initializer_list>

#include "foundation/message.h"

inline nv::byte_vector bytesOf(std::initializer_list<unsigned char> b) { return nv::byte_vector(b.begin(), b.end()); }
