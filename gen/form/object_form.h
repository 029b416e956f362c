#pragma once
// The form window of one device object, as opening the object (a
// double-click on its row, Insert) makes it.
class CType;
class IObject;
class IWindow;

// Opens a form window for the object in the session's workspace (the window
// manager's); nothing where no windows are built.
void openObjectForm(IObject* object);

// The form maker that descriptor types call (their createWindow): a new
// form window of the object, answered as its frame: a document window of
// the workspace, or embedded, a pane for another window to place.
IWindow* makeObjectForm(CType* type, IObject* object, bool embedded);

// Makes object forms the answer of the descriptor types' createWindow and of
// the table panes' open-object call (double click, Enter, Insert).
void installObjectForms();
