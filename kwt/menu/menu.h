#pragma once
// Menu bars and popup menus over the Windows menu handles.
#include <windows.h>

#include "foundation/base.h"
#include "foundation/geometry.h"
#include "foundation/string.h"

class IWindow;

class IMenu : public virtual IBase {
public:
    virtual HMENU getHandle() = 0;
    virtual void addItem(unsigned int id, const string& text, bool checked) = 0;
    virtual void addSubmenu(unsigned int id, const string& text, IMenu* submenu) = 0;
    virtual void addSeparator(unsigned int id) = 0;
    virtual void enableItem(unsigned int id, bool enabled) = 0;
    virtual void checkItem(unsigned int id, bool checked) = 0;
    // Runs the menu at screen coordinates; answers the chosen id, 0 for none.
    virtual unsigned int track(IWindow* owner, int x, int y) = 0;
    virtual unsigned int track(IWindow* owner, const Point& at) = 0;
};

IMenu* createMenu();
IMenu* createPopupMenu();
