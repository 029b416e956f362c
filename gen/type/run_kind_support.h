#pragma once
// What the run kinds share: the name that defaults to the title, and the
// path their containers address.
#include <stdint.h>

class CType;

// A type without a name or name slot is named by its title.
void defaultName(CType* type);
// The type's path, or an empty path (nothing is sent) when it has none.
const uint32_t* containerPath(const CType* type);
