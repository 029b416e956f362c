#pragma once
// How the older stand-in shows an object window.
#include "plugins/host_older/older_base.h"

WAVOR2_BEGIN

// The stand-in's own type query of its object windows.
static const unsigned int OBJECT_WINDOW_CAST = 0x7e57;

// Shows an object window (the host keeps a reference while it shows it;
// the form shown before is closed); false for any other window.
bool showObjectWindow(IBase* window);

WAVOR2_END
