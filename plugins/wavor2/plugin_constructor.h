#pragma once
// wavor2's constructor, which the library entry registers with the host.
#include "plugins/wavor2/support/support_namespace.h"

WAVOR2_BEGIN

// Registers the services with the host's service manager; without one it
// writes one line to the log stream and registers nothing.
void constructWavor2();

WAVOR2_END
