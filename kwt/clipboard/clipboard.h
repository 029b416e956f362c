#pragma once
// Copy to and paste from the system clipboard through OLE.
#include "foundation/base.h"

class ICopyHooks;
class IPasteHooks;

// Empties the clipboard, lets the hooks fill a new data object and hands it
// to the clipboard; false when there was nothing to copy or the clipboard
// refused the data.
bool copyToClipboard(IBase* source, ICopyHooks* hooks);

// Offers the clipboard's data to the target's hooks at the point (-1, -1);
// the answer of their paste, false when they cannot take it.
bool pasteFromClipboard(IBase* target, IPasteHooks* hooks);
