#pragma once
// How the older stand-in shows a window a producer made.
#include "plugins/host_older/older_base.h"

WAVOR2_BEGIN

// Shows a table window (the host keeps a reference while it shows it; the
// window shown before is closed); false for any other window.
bool showTableWindow(IBase* window);

WAVOR2_END
