#pragma once
// Driving the GUI thread of a Windows test through the program's own pump.

// Runs what is queued through the pump's filters and dispatch (a bounded
// number of messages, so that a window that keeps posting cannot hold it).
void pumpPending();
// Shift and Ctrl as GetKeyState sees them.
void setModifiers(bool shift, bool ctrl);
