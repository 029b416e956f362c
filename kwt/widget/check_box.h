#pragma once
// The toolkit's check box, and the radio button: the same class bound to a
// radio band that keeps one button of a group selected. Space toggles (or
// selects), plus sets and minus clears; a mouse click toggles when it is
// released inside.
#include "foundation/type_ids.h"
#include "foundation/listener.h"
#include "foundation/vector.h"
#include "kwt/widget/ibool_value.h"
#include "kwt/widget/istatic.h"
#include "kwt/window/iwindow.h"

class CheckBox;
class EventSource;
class IIcon;

class IRadioBand : public virtual IBase {
public:
    // Unchecks the selected button, checks b and tells the band's listeners
    // (source: b); the selected button again does nothing.
    virtual void select(CheckBox* b) = 0;
    virtual void addListener(EventListener* listener) = 0;
    virtual void removeListener(EventListener* listener) = 0;
    // A button of the band that goes is no longer its selected one.
    virtual void forget(CheckBox* b) = 0;
};

class CheckBox : public IWindow, public IStatic, public IListener, public IBoolValue {
public:
    enum { TYPE_ID = TYPE_ID_CHECK_BOX };

    CheckBox(const string& text, IRadioBand* band);
    ~CheckBox() override;

    void realize(IWindow* parent) override;
    void paint(IDC* dc) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonUp(int keys, const Point& point) override;
    bool onLButtonDblClick(int keys, const Point& point) override;
    bool onMouseMove(int keys, const Point& point) override;
    void onFocus() override;
    void onFocusLost() override;
    bool onKeyDown(int key, int flags) override;
    bool onKeyUp(int key, int flags) override;
    void* cast(unsigned int id) override;
    IWindow* getTooltipWindow(const Point& point) override;
    Point computeSize(int width, int height) override;
    int getBaseline(int height) override;
    void dpiChanged() override;
    void setText(const string& text) override;
    void setForeground(const Color& color) override;
    Color getForeground() override { return colour; }

    void setInsets(const Insets& insets);
    void setTooltip(const string& tip);
    void setChecked(bool checked);
    bool isChecked() const { return checked; }
    void setEditable(bool editable);
    bool isEditable() const { return editable; }
    void setMarkIcons(IIcon* mark, IIcon* disabledMark);
    void addListener(EventListener* listener) override;
    void removeListener(EventListener* listener) override;
    string getText() override { return text; }
    bool* getValuePointer() override { return &checked; }

    // The look of the moment: the pressed box shows while these hold.
    bool isPressed() const { return pressed; }
    unsigned int getKeyDepth() const { return keyDepth; }

private:
    void notify();
    void toggleOrSelect();
    bool showsPressedBox() const;

    Insets insets;
    Point cachedSize;
    string text;
    Reference<IRadioBand> band;
    Color colour;
    string tooltip;
    bool checked;
    bool editable;
    bool pressed;
    bool pointerInside;
    unsigned int keyDepth;
    Reference<IIcon> box;
    Reference<IIcon> pressedBox;
    Reference<IIcon> mark;
    Reference<IIcon> disabledMark;
    Reference<EventSource> listeners;
};

CheckBox* createCheckBox(const string& text);
CheckBox* createRadioButton(const string& text, IRadioBand* band);
IRadioBand* createRadioBand();
