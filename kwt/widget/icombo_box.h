#pragma once
// The combo box (type id 9): picks one value of an enumeration, showing its
// name, or a text field when editable, with a drop-down list of every name.
// Selections, keys and focus changes reach listeners through the window
// notifier.
#include "foundation/type_ids.h"
#include "kwt/window/iwindow.h"

class EventListener;
class IEnum;
class ITextEdit;

class IComboBox : public IWindow {
public:
    enum { TYPE_ID = TYPE_ID_COMBO_BOX };
    // The value that stands for none.
    enum : unsigned int { NO_VALUE = 0xFFFFFFFFu };

    virtual void setEnum(IEnum* enumeration) = 0;
    // Widens the box when a value with a wider name is added.
    virtual void setAutoGrow(bool on) = 0;
    // Shows the list sorted by name.
    virtual void setSorted(bool on) = 0;
    // The least width in characters.
    virtual void setMinChars(unsigned int chars) = 0;
    // When the enumeration changes under a value that is gone, the first is taken.
    virtual void setKeepSelection(bool on) = 0;
    virtual bool isDroppedDown() = 0;
    virtual ITextEdit* getEditor() = 0;
    virtual void setHint(const string& hint) = 0;
    virtual void setCompact(bool on) = 0;
    virtual void getSelection(unsigned int* anchor, unsigned int* end) = 0;
    virtual void setSelection(unsigned int anchor, unsigned int end) = 0;
    virtual void setValue(unsigned int value) = 0;
    virtual void selectFirst() = 0;
    virtual bool getValue(unsigned int* value) = 0;
    virtual void refresh() = 0;
    virtual void addSelectListener(EventListener* listener) = 0;
    virtual void removeSelectListener(EventListener* listener) = 0;
    virtual void addKeyListener(EventListener* listener) = 0;
    virtual void removeKeyListener(EventListener* listener) = 0;
    virtual bool hasFocusInside() = 0;
    virtual void addFocusListener(EventListener* listener) = 0;
    virtual void removeFocusListener(EventListener* listener) = 0;
    virtual void addBlurListener(EventListener* listener) = 0;
    virtual void removeBlurListener(EventListener* listener) = 0;
};

IComboBox* createComboBox(IEnum* enumeration, bool editable);
