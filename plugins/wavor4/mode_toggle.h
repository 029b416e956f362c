#pragma once
// The simple and advanced modes of an interface form: a separator button
// and the "umode" toggle at the form's foot, and the condition "adv" that
// shows the advanced settings only in "Advanced Mode".
#include "plugins/host/host_slots.h"

PLUGIN_BEGIN

SButton& modeSeparator();
SToggle& modeToggle();
SlotCondition& advancedModeCondition();

PLUGIN_END
