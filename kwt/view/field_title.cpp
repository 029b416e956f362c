/*
 * Turns the row states of a title into a text colour and applies it to a label or to another
 * window's text. CountedTitle recolours when its states report a change, and the derived title
 * decides where the colour goes. fieldTitleOf finds or makes the title for a window.
 */
#include "kwt/view/field_title.h"

#include "kwt/window/iwindow.h"

#include <windows.h>

Color titleColour(TitleColour colour)
{
    switch (colour) {
    case TITLE_DISABLED: return SysColor(COLOR_GRAYTEXT);
    case TITLE_INVALID: return Color(255, 0, 0);
    case TITLE_MODIFIED: return Color(0, 0, 255);
    case TITLE_PLAIN: break;
    }
    return SysColor(COLOR_WINDOWTEXT);
}

void CountedTitle::enable()
{
    if (states.enable())
        recolour();
}

void CountedTitle::disable()
{
    if (states.disable())
        recolour();
}

void CountedTitle::setState(unsigned int row, unsigned int state)
{
    if (states.setState(row, state))
        recolour();
}

FieldTitle::FieldTitle(const string& text) : Label(text, false), applied(SysColor(COLOR_WINDOWTEXT))
{
    Label::setForeground(applied);
}

void* FieldTitle::cast(unsigned int id)
{
    if (id == IFieldTitle::TYPE_ID)
        return static_cast<IFieldTitle*>(this);
    return Label::cast(id);
}

void FieldTitle::setForeground(const Color& color)
{
    // Remembered so that getForeground returns the colour last set.
    applied = color;
    Label::setForeground(color);
}

FieldTitle* createFieldTitle(const string& text) { return new FieldTitle(text); }

StaticTitle::StaticTitle(IStatic* target) : target(target) {}

void* StaticTitle::cast(unsigned int id)
{
    if (id == IFieldTitle::TYPE_ID)
        return static_cast<IFieldTitle*>(this);
    // Other requests go to the wrapped window, which lets FieldSwitches reach it to show or hide
    // it.
    return target->cast(id);
}

IFieldTitle* fieldTitleOf(IWindow* window)
{
    if (!window)
        return nullptr;
    // Asked first, so that views given the same label share its rows and counter. A plain text
    // window gets a new adapter, with rows of its own, on each call.
    if (void* own = window->cast(IFieldTitle::TYPE_ID))
        return static_cast<IFieldTitle*>(own);
    if (void* text = window->cast(IStatic::TYPE_ID))
        return new StaticTitle(static_cast<IStatic*>(text));
    return nullptr;
}
