// Menus over the Windows menu handles, chosen through the modal menu loop
// with keys posted from a timer.
#include <gtest/gtest.h>

#include <string>

#include "kwt/menu/menu.h"
#include "tests/support/top_window.h"

namespace {

struct ItemState {
    std::string text;
    UINT state = 0;
    UINT type = 0;
    UINT id = 0;
    bool found = false;
};

// Looks the item up by position, not by id. If the lookup fails, found is false and the other
// fields come from the zeroed info and buffer, so check found before relying on them.
ItemState itemAt(HMENU menu, UINT position)
{
    ItemState out;
    char buffer[64] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof(info);
    // MIIM_TYPE fetches both the type flags and the text, which lands in buffer and is cut to 63
    // characters plus the terminator.
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
    info.dwTypeData = buffer;
    info.cch = sizeof(buffer);
    out.found = GetMenuItemInfoA(menu, position, TRUE, &info) != 0;
    out.text = buffer;
    out.state = info.fState;
    out.type = info.fType;
    out.id = info.wID;
    return out;
}

// A timer callback takes no argument of the caller's, so the target and the keys reach postKeys
// through these two globals.
HWND keyTarget = nullptr;
// Ends with a 0 key. The array must stay alive until the timer has fired.
const WPARAM* keysToPost = nullptr;

void CALLBACK postKeys(HWND, UINT, UINT_PTR id, DWORD)
{
    // Windows timers repeat, so this one is stopped first; otherwise the same keys would be posted
    // again every 200 ms.
    KillTimer(nullptr, id);
    for (const WPARAM* k = keysToPost; *k; ++k)
        PostMessageA(keyTarget, WM_KEYDOWN, *k, 0);
}

unsigned int trackWithKeys(IMenu* menu, IWindow* owner, const WPARAM* keys)
{
    keyTarget = owner->getHandle();
    keysToPost = keys;
    // Must come before track, which returns only when the menu closes. The menu's own message loop
    // dispatches the timer, so the keys arrive while the menu is open.
    SetTimer(nullptr, 0, 200, postKeys);
    return menu->track(owner, owner->toScreen(Point(10, 10)));
}

} // namespace

TEST(Menu, ItemsCarryTextStateAndIds)
{
    Reference<IMenu> menu(createPopupMenu());
    ASSERT_NE(menu->getHandle(), nullptr);
    menu->addItem(101, string("Open"), false);
    menu->addSeparator(102);
    menu->addItem(103, string("Checked"), true);
    ASSERT_EQ(GetMenuItemCount(menu->getHandle()), 3);
    ItemState open = itemAt(menu->getHandle(), 0);
    ASSERT_TRUE(open.found);
    EXPECT_EQ(open.text, "Open");
    EXPECT_EQ(open.id, 101u);
    EXPECT_EQ(open.state & MFS_CHECKED, 0u);
    EXPECT_TRUE(itemAt(menu->getHandle(), 1).type & MFT_SEPARATOR);
    EXPECT_EQ(itemAt(menu->getHandle(), 2).state & MFS_CHECKED, static_cast<UINT>(MFS_CHECKED));
}

TEST(Menu, CheckingAGreyedItemEnablesItAgain)
{
    Reference<IMenu> menu(createPopupMenu());
    menu->addItem(7, string("Item"), false);
    menu->enableItem(7, false);
    EXPECT_TRUE(itemAt(menu->getHandle(), 0).state & MFS_GRAYED);
    menu->checkItem(7, true);
    ItemState s = itemAt(menu->getHandle(), 0);
    EXPECT_TRUE(s.state & MFS_CHECKED);
    EXPECT_FALSE(s.state & MFS_GRAYED);
    menu->checkItem(7, false);
    EXPECT_FALSE(itemAt(menu->getHandle(), 0).state & MFS_CHECKED);
}

TEST(Menu, SubmenuLivesAsLongAsItsHolder)
{
    Reference<IMenu> bar(createMenu());
    // Kept as a plain pointer, unlike bar, so nothing in this test releases it after addSubmenu.
    IMenu* sub = createPopupMenu();
    sub->addItem(5, string("Inner"), false);
    HMENU subHandle = sub->getHandle();
    bar->addSubmenu(4, string("Outer"), sub);
    EXPECT_EQ(GetSubMenu(bar->getHandle(), 0), subHandle);
    EXPECT_EQ(GetMenuItemCount(subHandle), 1);
    EXPECT_EQ(itemAt(bar->getHandle(), 0).text, "Outer");
}

TEST(Menu, TrackAnswersTheChosenItemOrZero)
{
    Reference<TopWindow> owner(new TopWindow());
    owner->create(nullptr);
    owner->setBounds(nullptr, Rect(50, 50, 350, 250), 0);
    owner->setVisible(true);
    SetForegroundWindow(owner->getHandle());
    dispatchPending();
    Reference<IMenu> menu(createPopupMenu());
    menu->addItem(11, string("First"), false);
    menu->addItem(12, string("Second"), false);
    // Nothing is highlighted at first: the first Down selects item 11, the second item 12, and
    // Return chooses it.
    const WPARAM second[] = {VK_DOWN, VK_DOWN, VK_RETURN, 0};
    EXPECT_EQ(trackWithKeys(menu, owner, second), 12u);
    const WPARAM dismiss[] = {VK_ESCAPE, 0};
    EXPECT_EQ(trackWithKeys(menu, owner, dismiss), 0u);
    owner->destroy();
}
