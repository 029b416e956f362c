#pragma once
// How the older stand-in shows an object window.
#include "plugins/host_older/older_actions.h"

WAVOR2_BEGIN

// The stand-in's own type query of its object windows.
static const unsigned int OBJECT_WINDOW_CAST = 0x7e57;

// Shows an object window (the host keeps a reference while it shows it;
// the form shown before is closed); false for any other window.
bool showObjectWindow(IBase* window);

// The host's buttons of an action's and a doit's window: the action's
// start or stop command with its id, and the command of the doit whose
// request the window shows, with the request's read-write fields. False
// when there is no such action or doit.
bool runAction(IObjectAction* action, bool start);
bool runDoit(IObject* request);

WAVOR2_END
