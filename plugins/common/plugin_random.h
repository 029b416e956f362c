#pragma once
// The plug-ins' one source of pseudo-random numbers. In a plug-in DLL it is
// the system runtime's rand() and srand() (msvcrt, whose state the host
// seeds once when it loads); in native builds it is a generator of the same
// sequence (the runtime's linear congruence, values 0 to 32767), because
// other C libraries give larger values and a different sequence.
#include "plugins/common/plugin_namespace.h"

PLUGIN_BEGIN

// 0 to 32767.
int pluginRand();
void pluginSrand(unsigned int seed);

PLUGIN_END
