#pragma once
// A row or column of owner-drawn buttons in a leading and a trailing group
// (type id 3). A vertical toolbar that does not fit moves the buttons that do
// not fit into the menu of its "More..." button.
#include "foundation/event.h"
#include "foundation/type_ids.h"
#include "kwt/menu/menu.h"
#include "kwt/menu/toolbar_event.h"
#include "kwt/window/iwindow.h"

class IIcon;

class IToolbar : public IWindow {
public:
    enum { TYPE_ID = TYPE_ID_TOOLBAR, AUTOMATIC_ID = 0xFFFFFFFFu, FIRST_AUTOMATIC_ID = 16384, MORE_ID = 32768 };
    virtual void setDefaultButton(unsigned int id) = 0;
    virtual bool hasDefaultButton() = 0;
    virtual void setInsets(const Insets& insets) = 0;
    virtual unsigned int addButton(unsigned int id, const string& text, IIcon* icon, const string& tooltip) = 0;
    virtual unsigned int addTrailingButton(unsigned int id, const string& text, IIcon* icon, const string& tooltip) = 0;
    virtual unsigned int addIconButton(unsigned int id, const string& tooltip, IIcon* icon) = 0;
    virtual unsigned int addTrailingIconButton(unsigned int id, const string& tooltip, IIcon* icon) = 0;
    virtual unsigned int addSeparator(unsigned int id) = 0;
    virtual unsigned int addTrailingSeparator(unsigned int id) = 0;
    virtual unsigned int addTextButton(unsigned int id, const string& text, EventListener* listener) = 0;
    virtual void setButtonEnabled(unsigned int id, bool enabled) = 0;
    virtual void removeButton(unsigned int id) = 0;
    virtual void setButtonVisible(unsigned int id, bool visible) = 0;
    virtual void setButtonMenu(unsigned int id, IMenu* menu) = 0;
    virtual void setButtonText(unsigned int id, const string& text) = 0;
    virtual void setToggle(unsigned int id) = 0;
    virtual bool isChecked(unsigned int id) = 0;
    virtual void setChecked(unsigned int id, bool checked) = 0;
    virtual void clickButton(unsigned int id) = 0;
    virtual void setListener(unsigned int id, EventListener* listener) = 0;
    virtual void removeListener(unsigned int id) = 0;
    virtual void removeAllListeners() = 0;
    virtual void setButtonTabStop(unsigned int id, bool tabStop) = 0;
    // The button window of an id, null for none.
    virtual IWindow* getButton(unsigned int id) = 0;
    // The menu of the "More..." button; null before a vertical toolbar overflowed.
    virtual IMenu* getMoreMenu() = 0;
};

IToolbar* createToolbar(bool vertical);
