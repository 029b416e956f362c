/*
 * Shows an enumeration's rows in a pop-up, tracks the highlighted one and hands the chosen value
 * to the combo box. realize creates the scroll bar and fixes the row height, reload fills shown,
 * and layout places the bar and sets its range. The bar's position is the only record of the first
 * row, so the wheel, the bar's events and selectPosition go through scrollBy, which fetches the
 * values again after a move. A press sets pressedInside or scrolling, and the release reads them
 * to choose a row or to finish with the bar.
 */
#include "kwt/widget/drop_list.h"

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/pen.h"
#include "kwt/model/ienum.h"
#include "kwt/widget/combo_box.h"
#include "kwt/widget/drop_button.h"
#include "kwt/widget/drop_list_geometry.h"
#include "kwt/widget/enum_display.h"
#include "kwt/widget/scroll_bar.h"
#include "kwt/widget/text_measure.h"

// This is twice the inset that itemArea takes off each side, so a list of rows * itemHeight +
// border has room for exactly those rows. The two must change together.
int dropListBorder() { return getEMSize(0.1f) * 2 + 2; }

DropList::DropList(ComboBox* owner, IEnum* enumeration, unsigned int selected, bool sorted)
    : owner(owner), enumeration(enumeration), selected(selected), itemHeight(0), wheelRest(0), sorted(sorted),
      pressedInside(false), scrolling(false), loaded(false)
{
}

DropList::~DropList()
{
    // The listener calls back into this list, so it has to leave the bar before the list is gone.
    // Both references are still null if realize never got that far.
    if (scrollBar && scrollListener)
        scrollBar->removeListener(scrollListener.get());
}

void DropList::realize(IWindow* parent)
{
    if (!createLightCanvas(parent, WS_POPUP, WS_EX_TOPMOST))
        return;
    scrollBar = createScrollBar(true);
    scrollListener = createListener(this, &DropList::onScroll);
    scrollBar->addListener(scrollListener.get());
    add(scrollBar.get());
    int h = fontHeight(this);
    // Never below 1, because the row height is a divisor in the hit test and the row count.
    itemHeight = h > 0 ? h : 1;
}

// The whole client height is divided, frame included: 20 rows of 16 with a border of 4 make 324,
// and 324 / 16 is 20 again.
int DropList::visibleRowCount() { return visibleRows(getClientAreaBounds().height(), itemHeight); }

int DropList::firstRow() { return scrollBar ? scrollBar->getPosition() : 0; }

void DropList::updateScrollBar()
{
    if (!scrollBar)
        return;
    int count = static_cast<int>(shown.count());
    int v = visibleRowCount();
    // When every row fits, or no height is known yet, the range is emptied instead.
    if (count > v && v > 0)
        scrollBar->setRange(0, count - 1, v, true);
    else
        scrollBar->setRange(0, 0, 0, true);
}

void DropList::reload()
{
    // The old position must be read before shown is rebuilt, since it is the fallback when the
    // value has gone. If the last of five rows was highlighted and disappears, position 4 becomes
    // 3.
    uint32_t oldPosition = shown.positionOf(selected);
    uint32_t oldCount = shown.count();
    buildDisplayOrder(shown, enumeration.get(), sorted);
    // The first load keeps the value the list opened with.
    if (loaded) {
        uint32_t p = shown.keptPosition(selected, oldPosition);
        selected = p == DisplayOrder::NONE ? IComboBox::NO_VALUE : shown.valueAt(p);
    }
    loaded = true;
    if (shown.count() != oldCount)
        updateScrollBar();
    invalidate(false);
}

void DropList::selectValue(unsigned int value)
{
    uint32_t p = shown.positionOf(value);
    if (p == DisplayOrder::NONE) {
        // A value without a row is still remembered but no row is marked, and the view stays where
        // it is.
        selected = value;
        invalidate(false);
        return;
    }
    selectPosition(p);
}

void DropList::selectPosition(uint32_t position)
{
    if (position >= shown.count())
        return;
    selected = shown.valueAt(position);
    invalidate(false);
    int first = firstRow();
    int target = firstRowShowing(static_cast<int>(position), first, visibleRowCount());
    if (target != first)
        scrollBy(target - first);
}

void DropList::scrollBy(int n)
{
    if (!scrollBar)
        return;
    int p = scrollBar->getPosition();
    int v = visibleRowCount();
    // Callers may ask for any distance; the limit keeps the view within the rows, and a move that
    // comes to nothing ends here without fetching the values.
    n = limitScroll(n, static_cast<int>(shown.count()), v, p);
    if (n == 0)
        return;
    scrollBar->setPosition(p + n);
    // Moving forward shifts the rows up, hence the minus sign. With 20 rows visible, moves of up
    // to 9 rows shift the item area and longer ones repaint it.
    if ((n < 0 ? -n : n) < v / 2)
        vScroll(-n * itemHeight, itemArea(), 0);
    else
        invalidate(false);
    reload();
}

void DropList::onScroll(IEvent* event)
{
    ScrollEvent* e = static_cast<ScrollEvent*>(event);
    int v = visibleRowCount();
    switch (e->getCode()) {
    case ScrollEvent::LINE_BACK: scrollBy(-1); break;
    case ScrollEvent::LINE_FORWARD: scrollBy(1); break;
    case ScrollEvent::PAGE_BACK: scrollBy(-v); break;
    case ScrollEvent::PAGE_FORWARD: scrollBy(v); break;
    case ScrollEvent::THUMB_RELEASED:
    // The event carries the thumb's absolute position, while scrollBy wants a difference.
    case ScrollEvent::THUMB_DRAGGED: scrollBy(e->getValue() - scrollBar->getPosition()); break;
    }
}

Rect DropList::itemArea()
{
    Rect r = getClientAreaBounds();
    int inset = getEMSize(0.1f) + 1;
    r.narrow(Insets(inset, inset, inset, inset));
    // The bar sits at the client area's right edge and takes its width from the rows only while it
    // is visible.
    if (scrollBar && scrollBar->isVisible())
        r.right -= scrollBar->computeSize(0, 0).x - 1;
    return r;
}

Point DropList::computeSize(int width, int maxHeight)
{
    int bar = scrollBar ? scrollBar->computeSize(0, 0).x : 0;
    // The height depends on the rows already loaded and on the row height from realize, so both
    // steps come before sizing.
    return dropListSize(shown.count(), itemHeight, dropListBorder(), width, maxHeight, bar);
}

void DropList::layout()
{
    if (!scrollBar)
        return;
    Rect c = getClientAreaBounds();
    int w = scrollBar->computeSize(0, c.height()).x;
    scrollBar->setBounds(nullptr, Rect(c.right - w, c.top, c.right, c.bottom), 0);
    // The number of rows that fit follows from the new height, so the range is set again after
    // each layout.
    updateScrollBar();
}

int DropList::rowAt(const Point& p)
{
    Rect area = itemArea();
    if (itemHeight <= 0)
        return -1;
    // Division rounds toward zero, so a point slightly above the area would count as the first row
    // shown. Both callers therefore make sure that the point lies inside the area first.
    int row = firstRow() + (p.y - area.top) / itemHeight;
    return row >= 0 && row < static_cast<int>(shown.count()) ? row : -1;
}

bool DropList::onMouseMove(int keys, const Point& point)
{
    if (scrolling)
        return scrollBar->onMouseMove(keys, point);
    Rect area = itemArea();
    if (area.includes(point)) {
        int row = rowAt(point);
        // The highlight follows the pointer, but the combo box gets no value until the button is
        // released.
        if (row >= 0 && shown.valueAt(static_cast<uint32_t>(row)) != selected) {
            selected = shown.valueAt(static_cast<uint32_t>(row));
            invalidate(false);
        }
    }
    return true;
}

bool DropList::onLButtonDown(int keys, const Point& point)
{
    Point screen = toScreen(point);
    Rect box = owner->getBounds();
    Point boxOrigin = owner->toScreen(box.origin());
    // The list holds the capture, so a press on the combo box arrives here too. It is compared in
    // screen coordinates and closes the list.
    if (Rect(boxOrigin, box.size()).includes(screen)) {
        owner->getDropButton()->setPressed(false);
        owner->dropDown(false);
        return true;
    }
    if (scrollBar && scrollBar->isVisible() && scrollBar->getBounds().includes(point)) {
        scrolling = true;
        scrollBar->onLButtonDown(keys, point);
        // The bar captures for itself; the list keeps the pointer.
        captureCursor();
        return true;
    }
    if (itemArea().includes(point)) {
        pressedInside = true;
        return true;
    }
    owner->dropDown(false);
    return true;
}

// The second press of a quick pair arrives as a double click and must count as a press, or its
// release would find pressedInside unset.
bool DropList::onLButtonDblClick(int keys, const Point& point) { return onLButtonDown(keys, point); }

bool DropList::onLButtonUp(int keys, const Point& point)
{
    if (scrolling) {
        scrolling = false;
        scrollBar->onLButtonUp(keys, point);
        // The list takes the capture again once the bar has dealt with the release, because it
        // needs the pointer for as long as it is open.
        captureCursor();
        return true;
    }
    if (pressedInside) {
        pressedInside = false;
        owner->getDropButton()->setPressed(false);
        Rect area = itemArea();
        // A release up to two pixels below the rows still counts; its y is then moved back to the
        // area's last line before the row is looked up.
        area.bottom += 2;
        if (area.includes(point)) {
            int row = rowAt(Point(point.x, point.y < itemArea().bottom ? point.y : itemArea().bottom - 1));
            if (row >= 0) {
                selected = shown.valueAt(static_cast<uint32_t>(row));
                // Closing comes before setting the value. keep holds the combo box and chosen is a
                // local copy, so nothing is read from this list after dropDown(false).
                Reference<ComboBox> keep(owner);
                unsigned int chosen = selected;
                owner->dropDown(false);
                keep->setValue(chosen);
            }
        }
        return true;
    }
    // Here the press did not begin in the list. A release over the combo box, as after the click
    // that opened the list, leaves it open; anywhere else it closes without choosing a value.
    Point screen = toScreen(point);
    Rect box = owner->getBounds();
    if (!Rect(owner->toScreen(box.origin()), box.size()).includes(screen))
        owner->dropDown(false);
    return true;
}

bool DropList::onMouseWheel(int, const Point&, int delta)
{
    wheelRest += delta;
    // Part steps add up: two deltas of 80 give no row and a rest of 80, then one row and a rest of
    // 40. A positive delta moves toward the first row.
    int rows = wheelRest / 120;
    wheelRest -= rows * 120;
    if (rows)
        scrollBy(-rows);
    return true;
}

void DropList::onFocus() { owner->onFocus(); }

void DropList::onFocusLost() { owner->onFocusLost(); }

void DropList::paint(IDC* dc)
{
    Rect c = getClientAreaBounds();
    Reference<IBrush> window(createSolidBrush(SysColor(COLOR_WINDOW)));
    dc->fillRect(c, window.get());
    Reference<IPen> shadow(createPen(SysColor(COLOR_BTNSHADOW)));
    dc->selectPen(shadow.get());
    Rect outline = c;
    outline.narrow(Insets(0, 0, 1, 1));
    dc->drawRect(outline);
    Reference<IPen> dark(createPen(static_cast<Color>(SysColor(COLOR_BTNSHADOW)).brightness(50)));
    dc->selectPen(dark.get());
    Rect edge = c;
    edge.extend(Insets(1, 0, 0, 0));
    dc->drawBottomRight(edge);

    Rect area = itemArea();
    dc->setBkMode(TRANSPARENT);
    Reference<IBrush> highlight(createSolidBrush(SysColor(COLOR_HIGHLIGHT)));
    int roomForComment = getEMSize(2.0f);
    uint32_t n = shown.count();
    int y = area.top;
    for (uint32_t p = static_cast<uint32_t>(firstRow()); p < n && y < area.bottom; ++p, y += itemHeight) {
        unsigned int v = shown.valueAt(p);
        Rect row(area.left, y, area.right, y + itemHeight);
        selectStyleFont(dc, enumeration.get(), v);
        // Rows are marked by value, so an enumeration that repeats a value has each of its visible
        // rows highlighted.
        bool marked = v == selected;
        if (marked)
            dc->fillRect(row, highlight.get());
        dc->setTextColor(SysColor(marked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const string& name = shown.nameAt(p);
        unsigned int width = area.width() > 0 ? static_cast<unsigned int>(area.width()) : 0;
        dc->drawText(area.left, y, name, width, false, true);
        string comment = enumeration ? enumeration->getText(v) : string();
        if (comment.empty())
            continue;
        // The comment starts where the name and one space end, measured in the row's own font, and
        // is left out unless more than two em remain.
        int used = dc->getTextSize(name + " ").x;
        int room = area.width() - used;
        if (room > roomForComment) {
            dc->setTextColor(static_cast<Color>(SysColor(COLOR_WINDOWTEXT)).brightness(150));
            dc->drawText(area.right - room, y, comment, static_cast<unsigned int>(room), false, false);
        }
    }
}
