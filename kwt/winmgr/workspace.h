#pragma once
// What the window manager needs of the main window: the area and the
// client window its work windows live in, and the calls around a restore.
#include "foundation/base.h"
#include "foundation/geometry.h"

class IWindow;

class IWorkspace : public virtual IBase {
public:
    virtual Rect getClientAreaBounds() = 0;
    // The window whose children the managed windows become.
    virtual IWindow* getClientWindow() = 0;
    // Brings a child to the front as the active document.
    virtual void activate(IWindow* window) = 0;
    virtual void restoreStarting() = 0;
    virtual void restoreFinished() = 0;
};
