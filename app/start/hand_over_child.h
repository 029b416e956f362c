#pragma once
// The parent's side of the hand-over: a copy of the program started with
// "-" reads the launch parameters from its standard input.
#include "foundation/message.h"

// True when the child was started (whether or not the whole message could be
// written). The child inherits only the pipe's read end and its standard
// output and error.
bool handOverToChild(const nv::message& params);
