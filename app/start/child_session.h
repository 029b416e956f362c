#pragma once
// The child's side of a live hand-over ("Open In New Window"): the link, the
// session proxy and the descriptor list come from the launch parameters, so
// the session window opens without a second login. No loader is built.
#include "foundation/message.h"

// Starts the session of the handed-over parameters; the session window
// opens once the files the list names are all in the cache. False (with one
// "ERROR: " line in the log) when the hand-over cannot be used: the caller
// ends the process.
bool startChildSession(const nv::message& params);

// Its first part: the connection made the current one from the handed-over
// state (over whichever transport it ran) and the session proxy restored on
// it, so that requests go on in the parent's session. False (with one
// "ERROR: " line) when either cannot be used.
bool resumeHandedOverLink(const nv::message& params);
