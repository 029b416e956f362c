/*
 * Draws and runs a check box or, when given a band, a radio button. A click ends in
 * toggleOrSelect: a plain box flips its state and the mouse handler then notifies, while a radio
 * button asks its band, which unchecks the old button and checks the new one through setChecked,
 * and that notifies by itself. The fields pressed, pointerInside and keyDepth follow input still
 * in progress, and paint derives the frame from them, so changes to them are followed by
 * invalidate.
 */
#include "kwt/widget/check_box.h"

#include "kwt/app/program_instance.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/icon.h"
#include "kwt/model/event_source.h"
#include "kwt/widget/text_measure.h"
#include "kwt/widget/tooltip.h"
#include "kwt/widget/widget_event.h"

namespace {

enum Image {
    CHECK_BOX = 306,
    CHECK_MARK = 307,
    CHECK_BOX_PRESSED = 308,
    CHECK_MARK_DISABLED = 309,
    RADIO_BOX = 310,
    RADIO_MARK = 311,
    RADIO_BOX_PRESSED = 312,
    RADIO_MARK_DISABLED = 313,
    READ_ONLY_BOX = 324,
};

// Loaded once per run and shared by every box.
IIcon* image(int id)
{
    // Indexed by distance from the first id, so 310 uses slot 4. The array spans 306 to 324, 19
    // slots, and the ids between that are not in the enumeration leave theirs null. An id outside
    // that range would index past the array.
    static IIcon* loaded[READ_ONLY_BOX - CHECK_BOX + 1];
    IIcon*& slot = loaded[id - CHECK_BOX];
    if (!slot) {
        slot = loadIconFromBitmap(programInstance, id, 0);
        if (slot)
            slot->addRef();
    }
    return slot;
}

// GetKeyState sets the high bit while the key is down.
bool ctrlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

bool isActivationKey(int key)
{
    return key == VK_SPACE || key == VK_OEM_PLUS || key == VK_ADD || key == VK_OEM_MINUS || key == VK_SUBTRACT;
}

class RadioBand : public IRadioBand {
public:
    RadioBand() : selected(nullptr), listeners(createEventSource()) {}
    void* cast(unsigned int) override { return nullptr; }
    void select(CheckBox* b) override
    {
        // Choosing the selected button again fires nothing. It also ends the matter when a
        // listener selects the same button once more.
        if (b == selected)
            return;
        // The listeners fired below could drop the last other reference to the button.
        Reference<CheckBox> keep(b);
        if (selected)
            selected->setChecked(false);
        // The old button is unchecked before this line and the new one checked after it, so at
        // most one is checked while listeners run. The band's own listeners come last, when the
        // change is complete. A null button leaves none selected.
        selected = b;
        if (b)
            b->setChecked(true);
        listeners->fire(createWidgetEvent(static_cast<IWindow*>(b)));
    }
    void addListener(EventListener* l) override { listeners->addListener(l); }
    void removeListener(EventListener* l) override { listeners->removeListener(l); }

    // Called by a dying button, because the band's pointer is not counted and would otherwise
    // dangle.
    void forget(CheckBox* b) override
    {
        if (selected == b)
            selected = nullptr;
    }

private:
    // Not counted: the buttons hold the band, not the other way round.
    CheckBox* selected;
    Reference<EventSource> listeners;
};

} // namespace

CheckBox::CheckBox(const string& t, IRadioBand* radioBand)
    : text(t), band(radioBand), colour(SysColor(COLOR_BTNTEXT)), checked(false), editable(true), pressed(false),
      pointerInside(false), keyDepth(0), listeners(createEventSource())
{
    const int side = getEMSize(0.1f) + 2;
    insets = Insets(side, side, side, side);
    // Having a band is what makes a radio button; the images below and the click handling both
    // follow from it.
    const bool radio = band;
    box = image(radio ? RADIO_BOX : CHECK_BOX);
    pressedBox = image(radio ? RADIO_BOX_PRESSED : CHECK_BOX_PRESSED);
    mark = image(radio ? RADIO_MARK : CHECK_MARK);
    disabledMark = image(radio ? RADIO_MARK_DISABLED : CHECK_MARK_DISABLED);
    setTabStop(true);
}

CheckBox::~CheckBox()
{
    if (band)
        band->forget(this);
}

void CheckBox::realize(IWindow* parent) { createLightweight(parent); }

void* CheckBox::cast(unsigned int id)
{
    // The result is an untyped pointer, so each case must convert to the exact base the caller
    // will read it as. Note that TYPE_ID_CHECK_BOX yields the IWindow base, not a CheckBox
    // pointer.
    switch (id) {
    case TYPE_ID_WINDOW:
    case TYPE_ID_CHECK_BOX: return static_cast<IWindow*>(this);
    case TYPE_ID_STATIC: return static_cast<IStatic*>(this);
    case TYPE_ID_LISTENER: return static_cast<IListener*>(this);
    case TYPE_ID_BOOL_VALUE: return static_cast<IBoolValue*>(this);
    }
    return nullptr;
}

void CheckBox::setText(const string& t)
{
    if (t == text)
        return;
    text = t;
    // A size of (0, 0) means not measured; computeSize then measures the new text.
    cachedSize = Point(0, 0);
    invalidate(false);
}

void CheckBox::setForeground(const Color& color)
{
    colour = color;
    invalidate(false);
}

void CheckBox::setInsets(const Insets& in) { insets = in; }

void CheckBox::setTooltip(const string& tip) { tooltip = tip; }

void CheckBox::addListener(EventListener* listener) { listeners->addListener(listener); }

void CheckBox::removeListener(EventListener* listener) { listeners->removeListener(listener); }

void CheckBox::notify()
{
    // A listener may release the box, for instance by closing its window; this reference keeps it
    // alive until fire returns.
    Reference<IWindow> keep(this);
    listeners->fire(createWidgetEvent(static_cast<IWindow*>(this)));
}

void CheckBox::setChecked(bool v)
{
    // A real change notifies even when code rather than the user made it, so a caller that only
    // loads a value detaches its listener first. Setting the same value is silent.
    if (v == checked)
        return;
    checked = v;
    invalidate(false);
    notify();
}

void CheckBox::setEditable(bool v)
{
    if (v == editable)
        return;
    editable = v;
    // Read-only is built on disabling: no input and no tab stop. paint tests editable separately,
    // so such a box keeps its normal text colour and mark instead of the grey ones.
    setEnabled(v);
    setTabStop(v);
    invalidate(false);
}

void CheckBox::setMarkIcons(IIcon* m, IIcon* disabled)
{
    mark = m;
    disabledMark = disabled;
    invalidate(false);
}

IWindow* CheckBox::getTooltipWindow(const Point&) { return tooltip.empty() ? nullptr : createTooltip(tooltip); }

Point CheckBox::computeSize(int width, int)
{
    if (cachedSize == Point(0, 0)) {
        // Without text the box still needs the height of a line, here one em.
        const Point t = text.empty() ? Point(0, getEMSize(1.0f)) : measureText(this, text);
        cachedSize = Point(t.x + getEMSize(1.0f) + insets.left + insets.right, t.y + insets.top + insets.bottom);
    }
    // The cache holds the natural size, and the offered width can only widen it: a natural width
    // of 80 stays 80 when 60 is offered and becomes 100 when 100 is.
    return Point(cachedSize.x > width ? cachedSize.x : width, cachedSize.y > 0 ? cachedSize.y : 0);
}

int CheckBox::getBaseline(int) { return computeSize(0, 0).y - insets.bottom; }

void CheckBox::dpiChanged() { cachedSize = Point(0, 0); }

// A mouse press shows only while the pointer is over the box, so the user sees that releasing
// outside does nothing. A held key needs no pointer.
bool CheckBox::showsPressedBox() const { return (pressed && pointerInside) || keyDepth != 0; }

void CheckBox::paint(IDC* dc)
{
    const Rect c = getClientAreaBounds();
    Rect r = c;
    // The left inset is left out, since the frame starts at the edge; it serves as the gap between
    // frame and text further down.
    r.narrow(Insets(0, insets.top, insets.right, insets.bottom));
    dc->selectFont(getDefaultGUIFont());
    dc->setBkMode(TRANSPARENT);
    const bool enabled = isEnabled();
    dc->setTextColor(!enabled && editable ? Color(SysColor(COLOR_GRAYTEXT)) : colour);
    const int s16 = scaleToDPI(16), s13 = scaleToDPI(13);
    // The image is drawn 16 units wide but the layout counts 13, so it is shifted to centre it:
    // with 16 and 13 pixels, -3 / 2 gives one pixel to the left.
    const int x = r.left + (s13 - s16) / 2;
    const int y = r.top + (r.height() - s16) / 2;
    Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
    dc->fillRect(c, face);

    // The read-only frame wins over the others. A disabled but editable box borrows the pressed
    // frame.
    IIcon* frame;
    if (!editable)
        frame = image(READ_ONLY_BOX);
    else if (showsPressedBox())
        frame = pressedBox;
    else
        frame = enabled ? box.get() : pressedBox.get();
    if (frame)
        dc->drawIcon(x, y, frame, s16);
    if (checked) {
        IIcon* m = !enabled && editable ? disabledMark.get() : mark.get();
        if (m)
            dc->drawIcon(x, y, m, s16);
    }
    if (!text.empty()) {
        r.narrow(Insets(s13 + insets.left, 0, 0, 0));
        TEXTMETRICA metrics;
        const int height = dc->getTextMetrics(&metrics) ? metrics.tmHeight : 0;
        dc->textOut(r.left, r.bottom - height, text);
        if (hasFocus()) {
            Rect focus = r;
            focus.narrow(Insets(-1, 0, 1, 1));
            dc->drawFocusRect(focus);
        }
    } else if (hasFocus()) {
        // With no text to surround, the focus mark goes inside the frame: for a 16 pixel image it
        // starts 4 pixels in from both edges.
        dc->drawFocusRect(Rect(Point(x + s16 / 2 - s16 / 4, y + s16 / 2 - s16 / 4), Point(s16 / 2, s16 / 2)));
    }
}

bool CheckBox::onLButtonDown(int, const Point&)
{
    pressed = pointerInside = true;
    if (hasTabStop())
        requestFocus();
    // With the capture, the release arrives here even when the pointer has left the box.
    captureCursor();
    invalidate(false);
    return true;
}

// Windows reports the second press of a quick pair as a double click, so without this every other
// fast click would be lost.
bool CheckBox::onLButtonDblClick(int keys, const Point& point) { return onLButtonDown(keys, point); }

bool CheckBox::onMouseMove(int keys, const Point& point)
{
    if (pressed && (keys & MK_LBUTTON)) {
        const bool inside = getClientAreaBounds().includes(point);
        // Repaints only when the pointer crosses the edge, not on each move.
        if (inside != pointerInside) {
            pointerInside = inside;
            invalidate(false);
        }
    }
    return true;
}

void CheckBox::toggleOrSelect()
{
    if (band) {
        band->select(this);
        return;
    }
    // Set directly and without notifying; the input handlers do that afterwards.
    checked = !checked;
    invalidate(false);
}

bool CheckBox::onLButtonUp(int, const Point& point)
{
    // Listeners run below, and the fields are still written after them.
    Reference<IWindow> keep(this);
    releaseCursor();
    invalidate(false);
    pointerInside = false;
    if (pressed && getClientAreaBounds().includes(point)) {
        pressed = false;
        toggleOrSelect();
        // With a band, select has already notified through setChecked.
        if (!band)
            notify();
    }
    pressed = false;
    return true;
}

void CheckBox::onFocus() { invalidate(false); }

void CheckBox::onFocusLost()
{
    // A key held while the focus went never reaches us with its release.
    keyDepth = 0;
    invalidate(false);
}

bool CheckBox::onKeyDown(int key, int flags)
{
    if (ctrlHeld())
        return false;
    // Bit 30 is set when the key was already down, so auto-repeat is swallowed and keyDepth counts
    // each press once.
    if (flags & (1 << 30))
        return true;
    if (isActivationKey(key)) {
        // A depth rather than a flag, because two activation keys can be held together; the frame
        // stays pressed until both are up.
        if (keyDepth++ == 0)
            invalidate(false);
    }
    return true;
}

bool CheckBox::onKeyUp(int key, int)
{
    if (ctrlHeld() || !isActivationKey(key))
        return false;
    Reference<IWindow> keep(this);
    // On a plain box, space flips the state, while plus always checks and minus always clears.
    if (key == VK_SPACE)
        toggleOrSelect();
    else
        checked = key == VK_OEM_PLUS || key == VK_ADD;
    // A release whose press went elsewhere leaves the depth at 0.
    if (keyDepth > 0)
        --keyDepth;
    invalidate(false);
    notify();
    return true;
}

CheckBox* createCheckBox(const string& text) { return new CheckBox(text, nullptr); }

// A null band gives an ordinary check box.
CheckBox* createRadioButton(const string& text, IRadioBand* band) { return new CheckBox(text, band); }

IRadioBand* createRadioBand() { return new RadioBand(); }
