#pragma once
// The application shell: the one main window, the global message hook, one
// step of the message pump and the saved placement of the main window.
#include <windows.h>

#include "foundation/geometry.h"

class IWindow;

class IMessageHook {
public:
    virtual ~IMessageHook() {}
    virtual bool preTranslate(MSG* msg) = 0;
};

IWindow* getMainWindow();
void setMainWindow(IWindow* window);
IMessageHook* setMessageHook(IMessageHook* hook);
void clearMessageHook(IMessageHook* hook);

// Takes one message; WM_QUIT logs "exiting" and ends the process with the
// quit code.
void pumpMessage();
// The filters and dispatch of one message already taken from the queue.
void processMessage(MSG* msg);

bool handleDialogKeys(MSG* msg, bool* leaveF4);
bool closeOnEscape(IWindow* top, MSG* msg);

void loadAllSettings(const Point& position);
// Gives a main window that is not created yet the frame its stored normal
// placement will give it, so that it is created there and the placement
// later moves and resizes nothing. A position that is not (0, 0) replaces
// the stored top-left, as in loadAllSettings.
void placeBeforeCreate(IWindow* main, const Point& position);
// Without a stored placement, gives the hidden main window the bounds
// loadAllSettings will centre it at, so that its panes are laid out at their
// final size before it is shown; with one, does nothing.
void centreUnplaced(IWindow* main, const Point& position);
void storeAllSettings();
