#pragma once
// What the run kinds share: the name that defaults to the title, and the
// path their containers address.
#include <stdint.h>

class CType;
class ISlotButtons;
class IWindow;

// A type without a name or name slot is named by its title.
void defaultName(CType* type);
// The type's path, or an empty path (nothing is sent) when it has none.
const uint32_t* containerPath(const CType* type);
// The kind's entry in a table window it is listed in: a toolbar button
// with the type's title that opens the type's window (openTypeWindow).
// Nothing for a window that is no table window or has no toolbar.
void addOpenEntry(CType* type, IWindow* window);
// The same entry appended to the buttons (nothing for null).
void addOpenEntry(CType* type, ISlotButtons* buttons);
