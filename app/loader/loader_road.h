#pragma once
// The loader's side of the login road: the status line, the form's states
// and, until the session window exists, a ready state that loads the
// descriptors and shows that the device is ready. useLoginRoad installs the
// system's routing host and makes the loader's Connect and Cancel take the
// road; the program calls it once at start, before the first handler.
void useLoginRoad();
