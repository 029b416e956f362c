#pragma once
// Drives a popup menu's modal loop from a timer: reads what the open menu
// shows, runs a step inside the loop, then picks an item by id with keys
// posted as the menu loop reads them (or Esc for id 0). A guard ends a menu
// that the keys did not close, so that no run hangs in it.
#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct MenuLine {
    unsigned int id;
    std::string text;
    bool checked;
    bool inSubmenu;
    bool operator==(const MenuLine& o) const
    {
        return id == o.id && text == o.text && checked == o.checked && inSubmenu == o.inSubmenu;
    }
};

inline std::ostream& operator<<(std::ostream& out, const MenuLine& l)
{
    return out << l.id << (l.inSubmenu ? " > " : " ") << l.text << (l.checked ? " [x]" : "");
}

struct MenuScript {
    unsigned int choose = 0;
    std::function<void()> during;
    // Filled while the menu is open; separators are left out.
    std::vector<MenuLine> seen;
    bool opened = false;
};

namespace menu_script {

inline MenuScript*& current()
{
    static MenuScript* script = nullptr;
    return script;
}

inline HWND& keyTarget()
{
    static HWND target = nullptr;
    return target;
}

inline BOOL CALLBACK findOwnMenu(HWND w, LPARAM found)
{
    char cls[16] = {};
    GetClassNameA(w, cls, sizeof(cls));
    if (std::string(cls) == "#32768" && IsWindowVisible(w)) {
        *reinterpret_cast<HWND*>(found) = w;
        return FALSE;
    }
    return TRUE;
}

// Appends the menu's items and answers the keys that reach id: Down once
// per selectable item up to it, Right into a submenu.
inline void read(HMENU menu, bool inSubmenu, unsigned int wanted, std::vector<WORD>* keys)
{
    int n = GetMenuItemCount(menu);
    int selectable = 0;
    for (int i = 0; i < n; ++i) {
        char buffer[64] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE | MIIM_SUBMENU;
        info.dwTypeData = buffer;
        info.cch = sizeof(buffer);
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR)
            continue;
        ++selectable;
        current()->seen.push_back({info.wID, buffer, (info.fState & MFS_CHECKED) != 0, inSubmenu});
        std::vector<WORD> into;
        if (info.hSubMenu)
            read(info.hSubMenu, true, wanted, &into);
        if (keys->empty() && (info.wID == wanted || !into.empty())) {
            // From no selection, the first Down selects the first item; in
            // an opened submenu Right has selected its first item already.
            for (int k = 0; k < (inSubmenu ? selectable - 1 : selectable); ++k)
                keys->push_back(VK_DOWN);
            if (info.hSubMenu) {
                keys->push_back(VK_RIGHT);
                keys->insert(keys->end(), into.begin(), into.end());
            } else {
                keys->push_back(VK_RETURN);
            }
        }
    }
}

inline void CALLBACK drive(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    MenuScript* script = current();
    if (!script)
        return;
    HWND popup = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findOwnMenu, reinterpret_cast<LPARAM>(&popup));
    std::vector<WORD> keys;
    if (popup) {
        script->opened = true;
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
        read(menu, false, script->choose, &keys);
    }
    if (script->during)
        script->during();
    if (script->choose == 0 || keys.empty())
        keys.assign(1, VK_ESCAPE);
    // The menu loop reads the thread's keys whatever their window; the
    // popup outlives an owner that the step destroyed.
    HWND target = popup ? popup : keyTarget();
    for (WORD vk : keys)
        PostMessageA(target, WM_KEYDOWN, vk, 0);
}

inline void CALLBACK endStuck(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    EndMenu();
}

} // namespace menu_script

// Runs open (which opens the menu and returns after the choice) under the
// script; keys go to the menu's owner window.
inline void runMenu(MenuScript& script, HWND owner, const std::function<void()>& open)
{
    menu_script::current() = &script;
    menu_script::keyTarget() = owner;
    UINT_PTR driver = SetTimer(nullptr, 0, 300, menu_script::drive);
    UINT_PTR guard = SetTimer(nullptr, 0, 5000, menu_script::endStuck);
    open();
    KillTimer(nullptr, driver);
    KillTimer(nullptr, guard);
    menu_script::current() = nullptr;
}
