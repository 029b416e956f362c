#pragma once
#include "foundation/message.h"

class ostream;

// A copy of launch parameters that is safe to log: every password it holds,
// its own, the address list's and the Vinex agent's, reads "***".
nv::message maskedLaunchParams(const nv::message& params);

// Dumps the parameters to the stream with the passwords masked.
void dumpLaunchParams(ostream& stream, const char* prefix, const nv::message& params);
