#pragma once
// The Hide Passwords switch as a watched value: getValue() points to a bool
// (true while secrets are hidden) and value listeners hear every switch.
// Until the main window installs its switch (setHidePasswordsSwitch),
// secrets stay hidden and the value never changes.
#include "kwt/view/ivalue.h"

IValue* getHidePasswordsValue();
