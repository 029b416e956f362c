/*
 * Wraps a native menu handle in a reference-counted object that can be filled, changed and shown
 * as a popup. Items go in at the end, in call order, and are later addressed by their command id.
 * A menu holds a reference to each submenu added to it until it is destroyed itself.
 */
#include "kwt/menu/menu.h"

#include "foundation/stream.h"
#include "foundation/vector.h"
#include "kwt/gdi/dc.h"
#include "kwt/window/iwindow.h"

namespace {

class Menu : public IMenu {
public:
    explicit Menu(HMENU handle) : handle(handle)
    {
        // A failure is only logged; the object still exists, and getHandle then answers null.
        if (!handle)
            logStream << "ERROR: CreateMenu failed error=" << static_cast<unsigned int>(GetLastError()) << endl;
    }
    ~Menu() override
    {
        if (handle)
            DestroyMenu(handle);
        for (IMenu* m : submenus)
            m->release();
    }

    HMENU getHandle() override { return handle; }
    void addItem(unsigned int id, const string& text, bool checked) override { append(id, text, checked, nullptr); }
    void addSubmenu(unsigned int id, const string& text, IMenu* submenu) override
    {
        if (submenu) {
            // The native item stores only the submenu's handle, so this reference keeps the object
            // behind it alive.
            submenu->addRef();
            submenus.add(submenu);
        }
        append(id, text, false, submenu);
    }
    void addSeparator(unsigned int id) override
    {
        MENUITEMINFOA info = itemInfo();
        info.fMask = MIIM_TYPE | MIIM_ID;
        info.fType = MFT_SEPARATOR;
        info.wID = id;
        // TRUE makes the number a position, and the current item count is the position after the
        // last item.
        InsertMenuItemA(handle, static_cast<UINT>(GetMenuItemCount(handle)), TRUE, &info);
    }
    void enableItem(unsigned int id, bool enabled) override
    {
        EnableMenuItem(handle, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    void checkItem(unsigned int id, bool checked) override
    {
        MENUITEMINFOA info = itemInfo();
        info.fMask = MIIM_STATE | MIIM_ID;
        info.fState = checked ? MFS_CHECKED : 0;
        info.wID = id;
        // FALSE looks the item up by command id instead of by position.
        SetMenuItemInfoA(handle, id, FALSE, &info);
    }
    unsigned int track(IWindow* owner, int x, int y) override
    {
        HWND window = owner ? getWindowHandle(owner) : nullptr;
        // TPM_RETURNCMD returns the chosen id instead of sending a command message to the owner. 0
        // means that nothing was chosen, so an item with id 0 could not be told apart from that.
        return static_cast<unsigned int>(TrackPopupMenuEx(handle, TPM_RETURNCMD | TPM_VERTICAL, x, y, window, nullptr));
    }
    unsigned int track(IWindow* owner, const Point& at) override { return track(owner, at.x, at.y); }

private:
    // Each build passes the structure's own size: the 32-bit one is shorter.
    static MENUITEMINFOA itemInfo()
    {
        MENUITEMINFOA info;
        ZeroMemory(&info, sizeof(info));
        info.cbSize = sizeof(info);
        return info;
    }
    void append(unsigned int id, const string& text, bool checked, IMenu* submenu)
    {
        // dwTypeData takes a non-const pointer, so it gets a local copy that lives until the
        // insert call has returned.
        string copy(text);
        MENUITEMINFOA info = itemInfo();
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE | (submenu ? MIIM_SUBMENU : 0);
        info.fType = MFT_STRING;
        info.fState = checked ? MFS_CHECKED : 0;
        info.wID = id;
        info.hSubMenu = submenu ? submenu->getHandle() : nullptr;
        info.dwTypeData = const_cast<char*>(copy.c_str());
        info.cch = copy.size();
        InsertMenuItemA(handle, static_cast<UINT>(GetMenuItemCount(handle)), TRUE, &info);
    }

    HMENU handle;
    vector<IMenu*> submenus;
};

} // namespace

IMenu* createMenu() { return new Menu(CreateMenu()); }
IMenu* createPopupMenu() { return new Menu(CreatePopupMenu()); }
