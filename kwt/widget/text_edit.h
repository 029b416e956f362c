#pragma once
// The interface of the toolkit's two text editors: the single-line edit field
// that the toolkit draws itself, and the multi-line editor over the system's
// EDIT control. Positions are character indexes from 0 to the text's length.
#include "foundation/type_ids.h"
#include "kwt/window/iwindow.h"

class EventListener;
class IFont;
class ITooltipSource;

class ITextEdit : public IWindow {
public:
    enum { TYPE_ID = TYPE_ID_READ_ONLY_TEXT };

    // Preferred width in characters; clears the cached preferred size.
    virtual void setColumns(unsigned int columns) = 0;
    // Preferred height in lines (the multi-line editor only).
    virtual void setRows(unsigned int rows) = 0;
    virtual void setFont(IFont* font) = 0;
    virtual void setEditable(bool editable) = 0;
    virtual bool isEditable() = 0;
    // Shown in place of every character; 0 shows the text.
    virtual void setPasswordChar(char c) = 0;
    // Grey text while the text is empty (the edit field only).
    virtual void setHint(const string& hint) = 0;
    // Gets the keys, focus changes and dialog codes the field does not use
    // (the edit field only); not counted.
    virtual void setKeyTarget(IWindow* target) = 0;
    // Told after every change of the text by the user.
    virtual void addChangeListener(EventListener* listener) = 0;
    virtual void removeChangeListener(EventListener* listener) = 0;
    // Told of every character typed.
    virtual void addCharListener(EventListener* listener) = 0;
    virtual void removeCharListener(EventListener* listener) = 0;
    // Told of every key pressed.
    virtual void addKeyListener(EventListener* listener) = 0;
    virtual void removeKeyListener(EventListener* listener) = 0;
    virtual void addFocusListener(EventListener* listener) = 0;
    virtual void removeFocusListener(EventListener* listener) = 0;
    virtual void addBlurListener(EventListener* listener) = 0;
    virtual void removeBlurListener(EventListener* listener) = 0;
    // From the anchor to the end; 0 and 0xFFFFFFFF select all.
    virtual void setSelection(unsigned int anchor, unsigned int end) = 0;
    virtual void getSelection(unsigned int* anchor, unsigned int* end) = 0;
    // The edit field only; counted.
    virtual void setTooltipSource(ITooltipSource* source) = 0;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void deleteSelection() = 0;
};

// A multi-line editor (Enter to the dialog or into the text, a Unicode
// window or not), or the single-line edit field when multiLine is false.
ITextEdit* createTextEdit(bool multiLine, bool enterForDialog, bool unicode);
