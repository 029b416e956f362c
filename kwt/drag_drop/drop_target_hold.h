#pragma once
// Drop targets held back. The first RegisterDragDrop of a process starts
// OLE's remoting (its libraries and a server thread), which costs more than
// building a window. A window that is built hidden and shown later holds the
// registrations made meanwhile: registerDropTarget keeps the window and its
// hooks and answers true, and the last release registers every kept window
// that still has its native window. No drag can reach a window before it is
// on the screen, so a release after the first showing loses none.
class IBase;
class IPasteHooks;

// Holds nest; the last release registers what was kept.
void holdDropTargets();
void releaseDropTargets();

// For registerDropTarget and unregisterDropTarget.
bool dropTargetsHeld();
// False when the window is kept already (a second registration).
bool keepDropTarget(IBase* window, IPasteHooks* hooks);
void forgetDropTarget(IBase* window);
