#pragma once
// The foundation's string as a std::string, for comparisons and the
// messages of GoogleTest; every byte kept.
#include <string>

#include "foundation/string.h"

inline std::string text(const string& s) { return std::string(s.data(), s.length()); }
