#pragma once
// What the rest of the program calls to open terminal windows, apart from
// the producer's classes (terminal_producer.h).
#include "foundation/message.h"

// Opens a new terminal window for the parameters (kind, target, user).
void openTerminal(const nv::message& parameters);

// The main window registers the "terminal" provider when it starts and
// removes it when it is destroyed.
void registerTerminalProvider();
void unregisterTerminalProvider();
