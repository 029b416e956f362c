/*
 * Declares the window behind a single toolbar button, whose state is open to the toolbar that owns
 * it. The toolbar sets the flags, menu, listener and text width directly, and the button reads
 * them when it is measured, painted or clicked. Changing a field does not redraw the button; the
 * caller has to invalidate it.
 */
#pragma once
// One button of a toolbar; with neither icon nor text it is a separator.
#include "foundation/event.h"
#include "kwt/app/default_button.h"
#include "kwt/gdi/icon.h"
#include "kwt/menu/menu.h"
#include "kwt/window/iwindow.h"

class IToolbar;

class ToolbarButton : public IWindow, public IDefaultButton {
public:
    enum Flag {
        IN_VERTICAL_TOOLBAR = 1 << 0,
        IS_DEFAULT = 1 << 1,
        PRESSED = 1 << 2,
        TOGGLE = 1 << 3,
        CHECKED = 1 << 4,
        TAB_STOP = 1 << 5,
    };

    ToolbarButton(unsigned int id, const string& text, const string& tooltip, IIcon* icon, unsigned int flags);

    void realize(IWindow* parent) override;
    void paint(IDC* dc) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonUp(int keys, const Point& point) override;
    bool onLButtonDblClick(int keys, const Point& point) override;
    void onFocus() override;
    void onFocusLost() override;
    bool onKeyDown(int key, int flags) override;
    void* cast(unsigned int id) override;
    IWindow* getTooltipWindow(const Point& point) override;
    Point computeSize(int width, int height) override;
    bool isDefault() override { return has(IS_DEFAULT); }
    void press() override;

    // Worked out from the current contents, so giving a separator an icon or text makes it a
    // button.
    bool isSeparator() const { return !icon && text.empty(); }
    int width();
    int height();
    bool has(unsigned int flag) const { return (flags & flag) != 0; }
    void set(unsigned int flag, bool on) { flags = on ? flags | flag : flags & ~flag; }
    // Sends a click to the listener, through the drop-down menu when there is one.
    void click(const Point& point);

    // Also the sort key within the toolbar's leading or trailing group.
    unsigned int id;
    Reference<IIcon> icon;
    string text;
    string tooltip;
    Reference<IMenu> menu;
    Reference<EventListener> listener;
    unsigned int flags;
    // Filled in by the toolbar's measureTexts(); 0 until then, and the same for all buttons of a
    // vertical toolbar.
    unsigned int textWidth;

private:
    void send(int command);
    IToolbar* toolbar();
};
