#pragma once
// Every error in descriptor data passes through here. Descriptors come from
// the device, so an error never ends the program: the line is logged (with
// an assertion line after it where the check is one) and the caller refuses
// the smallest unit that cannot be used: the slot, condition, type or
// descriptor. Answers false, so that callers can write
// "return refuseDescriptor(...)".
#include "foundation/string.h"

bool refuseDescriptor(const string& line);
bool refuseDescriptor(const string& line, const char* source, int sourceLine);

// Lines refused so far: a test or a log reader can tell that nothing was
// silently dropped.
unsigned int refusedDescriptorCount();
