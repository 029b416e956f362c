#pragma once
#include "foundation/message.h"

class ostream;

// A copy of launch parameters that is safe to log: every password it holds,
// its own, the address list's and the Vinex agent's, reads "***"; the saved
// secure session keeps only its counters, flags and the sizes of its keys;
// the descriptor list and the skin show their size only.
nv::message maskedLaunchParams(const nv::message& params);

// Dumps the parameters to the stream with the passwords masked.
void dumpLaunchParams(ostream& stream, const char* prefix, const nv::message& params);
