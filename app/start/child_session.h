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
