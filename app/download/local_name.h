#pragma once
// The check that a name from the device may become one part of a local path:
// file names of the descriptor list and the folder named after the index
// file's version. A device must not reach outside the cache folder, nor name
// something the system treats specially.
#include "foundation/string.h"

// True for a plain file name: not empty, not "." or "..", no "\", "/", ":",
// control byte or character that the system refuses in names (<>"|?*), no
// device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$) with or
// without an extension, and no trailing dot or space.
bool isPlainFileName(textref name);
