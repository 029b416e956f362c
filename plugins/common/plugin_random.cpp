/*
 * Forwards to the runtime's generator in a plug-in DLL and steps a file-local state elsewhere.
 */
#include "plugins/common/plugin_random.h"

#if defined(ZV_PLUGIN_DLL)
#include <stdlib.h>
#endif

PLUGIN_BEGIN

#if defined(ZV_PLUGIN_DLL)

int pluginRand() { return rand(); }

void pluginSrand(unsigned int seed) { srand(seed); }

#else

namespace {
// The runtime's state starts as if seeded with 1.
unsigned int state = 1;
} // namespace

int pluginRand()
{
    // Unsigned wrap-around supplies the modulus 2^32; from state 1 the first result is 41.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

void pluginSrand(unsigned int seed) { state = seed; }

#endif

PLUGIN_END
