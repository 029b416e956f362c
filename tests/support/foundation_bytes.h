#pragma once
// The tests' byte vectors (tests/crypto/hex.h) to and from the foundation's
// string and byte vector, which the code under test takes and returns.
#include "foundation/string.h"
#include "foundation/vector.h"
#include "tests/crypto/hex.h"

inline string bytes(const Bytes& b)
{
    return string(reinterpret_cast<const char*>(b.data()), static_cast<uint32_t>(b.size()));
}

inline std::string hexOf(const string& s)
{
    return toHex(reinterpret_cast<const unsigned char*>(s.data()), s.length());
}

inline Bytes toBytes(const vector<unsigned char>& v) { return Bytes(v.begin(), v.end()); }

inline Bytes toBytes(const string& s) { return Bytes(s.begin(), s.end()); }
