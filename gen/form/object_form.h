#pragma once
// The form window of one device object, as opening the object (a
// double-click on its row, Insert) makes it.
class IObject;
class IWindow;

// The frame of a new form window for the object, or null where no windows
// are built; the window keeps itself alive until its frame is destroyed.
IWindow* createObjectForm(IObject* object, bool readOnly);

// Opens a form window for the object in the session's workspace (the window
// manager's); nothing where no windows are built.
void openObjectForm(IObject* object, bool readOnly);
