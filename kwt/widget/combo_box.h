#pragma once
// The combo box over an enumeration: the shown name or an edit field, the
// drop-down button, and the pop-up list while open. Stepping, first-letter
// search and the name match run over the values' display order.
#include "foundation/color.h"
#include "kwt/widget/display_order.h"
#include "kwt/widget/icombo_box.h"

class DropButton;
class DropList;
class IListener;
class IEnum;
class IEvent;

class ComboBox : public IComboBox {
public:
    ComboBox(IEnum* enumeration, bool editable);
    ~ComboBox() override;

    // IComboBox
    void setEnum(IEnum* enumeration) override;
    void setAutoGrow(bool on) override { autoGrow = on; }
    void setSorted(bool on) override;
    void setMinChars(unsigned int chars) override;
    void setKeepSelection(bool on) override { keepSelection = on; }
    bool isDroppedDown() override { return dropList.get() != nullptr; }
    ITextEdit* getEditor() override { return editor.get(); }
    void setHint(const string& hint) override;
    void setCompact(bool on) override { compact = on; }
    void getSelection(unsigned int* anchor, unsigned int* end) override;
    void setSelection(unsigned int anchor, unsigned int end) override;
    void setValue(unsigned int value) override;
    void selectFirst() override;
    bool getValue(unsigned int* value) override;
    void refresh() override;
    void addSelectListener(EventListener* listener) override;
    void removeSelectListener(EventListener* listener) override;
    void addKeyListener(EventListener* listener) override;
    void removeKeyListener(EventListener* listener) override;
    bool hasFocusInside() override;
    void addFocusListener(EventListener* listener) override;
    void removeFocusListener(EventListener* listener) override;
    void addBlurListener(EventListener* listener) override;
    void removeBlurListener(EventListener* listener) override;

    // IWindow
    void realize(IWindow* parent) override;
    void destroyed() override;
    void paint(IDC* dc) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonDblClick(int keys, const Point& point) override;
    void onFocus() override;
    void onFocusLost() override;
    bool onKeyDown(int key, int flags) override;
    bool onChar(char c, int flags) override;
    void* cast(unsigned int id) override;
    void layout() override;
    Point computeSize(int width, int height) override;
    int getBaseline(int height) override;
    void dpiChanged() override;
    void setEnabled(bool enabled) override;
    string getText() override;
    void setText(const string& text) override;
    void setBackground(const Color& color) override;
    void setForeground(const Color& color) override;
    unsigned int getDialogCode(MSG* msg) override;

    // Opens or closes the list.
    void dropDown(bool open);
    DropList* getDropList() { return dropList.get(); }
    DropButton* getDropButton() { return dropButton.get(); }
    // The name shown for a value: its name, or "unknown".
    string shownName(unsigned int value);
    // The values in display order, rebuilt after the enumeration changed.
    const DisplayOrder& displayOrder();
    // The gap between the box's edge and its text.
    Insets frameInsets();

private:
    void onEnumChanged(IEvent* event);
    void enumChanged(unsigned int kind, unsigned int changed, bool flag);
    bool isNameOfSome(const string& text);
    // The value that keys step from: the list's highlighted one while open.
    unsigned int currentForSteps();
    void fire(unsigned int code, unsigned int argument, IEvent* event);
    Rect textArea();

    Reference<IEnum> enumeration;
    Point contentSize;
    Reference<IListener> notifier;
    Reference<EventListener> enumListener;
    Reference<DropButton> dropButton;
    Reference<DropList> dropList;
    Reference<ITextEdit> editor;
    bool keepSelection;
    bool autoGrow;
    bool sorted;
    unsigned int minChars;
    int measuredWidth;
    bool compact;
    Color foreground;
    unsigned int value;
    string text;
    DisplayOrder order;
    bool orderStale;
};
