#pragma once
// What the loader takes from the device's login information: its fields go
// into the launch parameters, except the program's own (ids 1000 to 1022:
// the address, the local files, the lists, the connection state), which a
// device must not replace; and whether the device asks for a newer program.
#include "foundation/message.h"
#include "foundation/string.h"

// The program's version, compared with the device's minimum client version.
extern const char PROGRAM_VERSION_TEXT[];

void mergeLoginReply(nv::message& params, const nv::message& reply);

// True when the reply names a minimum client version above the program's; an
// empty or missing one, or one that is no version, asks for nothing.
bool needsNewerProgram(const nv::message& reply);
