#pragma once
// A card's Snooper window: an MDI pane with the snooper's toolbar and two
// tabs, the networks over their frequencies and the stations under their
// networks (SnooperRun drives the device). Like the other tool windows it
// holds itself until its pane's window is destroyed, and gives none when
// the host makes no pane. Each table's layout goes with the host's
// settings under its own name ("net", "sta"). While open it hears its
// interface's changes from the interface's owner, so that a rename shows
// in its title at once.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

IBase* createSnooperWindow(IBase* parent, IObject* interface);

WAVOR2_END
