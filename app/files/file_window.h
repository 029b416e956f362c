#pragma once
// What the program adds to the device's file list ("Files", the map at 72)
// and to the main window: the "Upload..." button, the "Download" row
// action, dragging rows out and in, and dropping files from elsewhere.
class IWindow;

// Called once the "Files" table window is built: registers the table's
// drag source and drop target, adds to its toolbar an entry with an empty
// text and no listener and then "Upload...", and the "Download" row action.
void setUpFileWindow(IWindow* window);

// Files dropped on the main window open the "Files" window and upload to
// the top folder.
void registerFileDropTarget(IWindow* window);
void unregisterFileDropTarget(IWindow* window);
