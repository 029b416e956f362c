#pragma once
// The parent's side of the hand-over: a copy of the program started with
// "-" reads the launch parameters from its standard input.
#include "foundation/message.h"

// True when the child was started (whether or not the whole message could be
// written). The child inherits only the pipe's read end and its standard
// output and error; the socket of a live connection the parameters hand over
// is shared with that child alone (hand_over_socket.h).
bool handOverToChild(const nv::message& params);
// The same with another program than this one (tests start a probe).
bool handOverToProgram(const char* path, const nv::message& params);
