/*
 * Keeps a form as a list of rows of window pointers and leaves the arithmetic to the layout core.
 * Measuring and placing calls build a fresh item list with collect(), which turns the rows into
 * item indices, and pass it on with params. Scroll bar events and the wheel meet in onScroll(),
 * which clamps the new position and lays out again, while onChildFocus() scrolls to a focused
 * value. An enclosing form uses IFieldTable to ask for a label-column width and then impose one.
 * The rows are kept beside the window's own children, so inserting and removing must update both.
 */
#include "kwt/panes/field_pane.h"

#include <stdint.h>

#include "foundation/vector.h"
#include "kwt/gdi/dpi.h"
#include "kwt/panes/field_layout.h"
#include "kwt/panes/size_request.h"
#include "kwt/panes/window_items.h"
#include "kwt/widget/scroll_bar.h"
#include "kwt/window/bounds_context.h"

// Address 1 differs from null, which stands for a row without a label, so comparing pointers is
// enough to tell the two apart.
IWindow* sharedFieldLabel() { return reinterpret_cast<IWindow*>(static_cast<uintptr_t>(1)); }

namespace {

bool isWindow(IWindow* label) { return label && label != sharedFieldLabel(); }

struct FieldRow {
    IWindow* label;
    IWindow* value;
    IWindow* extra;

    // Null for the shared-label marker too, so a caller that uses the result cannot dereference
    // address 1.
    IWindow* labelWindow() const { return isWindow(label) ? label : nullptr; }
    // A row that has lost its label and value through remove() counts as full as well.
    bool isFull() const { return !label && !value; }
};

// Read again by computeSize() and layoutRows() each time, so params.gap does not hold on to an old
// em size.
int gap() { return getEMSize(0.3f); }

const uint32_t NOT_FOUND = 0xFFFFFFFFu;

// The pane's windows as items of the layout core, and the nested forms among
// them.
class FieldItems : public WindowItems, public NestedForms {
public:
    explicit FieldItems(IBoundsContext* context) : WindowItems(context) {}

    // Returns the window's index in this list. A first row with a label and a value but no extra
    // gives 0, 1 and FIELD_NO_ITEM. The index means nothing in another list.
    uint32_t item(IWindow* window)
    {
        if (!window)
            return FIELD_NO_ITEM;
        add(window);
        return count() - 1;
    }
    // The -1 tells a window that is no field table from a nested form that needs a width of 0.
    int minimumColumnWidth(unsigned int i) override
    {
        IFieldTable* table = fieldTableOf(at(i));
        return table ? static_cast<int>(table->minimumColumnWidth()) : -1;
    }
    void setColumnWidth(unsigned int i, unsigned int width) override
    {
        if (IFieldTable* table = fieldTableOf(at(i)))
            table->setColumnWidth(width);
    }
};

class FieldPane : public IFieldPane {
public:
    explicit FieldPane(bool scrollable) : wheelRemainder(0)
    {
        int em = getEMSize(1.0f);
        params.gap = 0;
        params.insets = Insets(em, em, em - 1, em - 1);
        params.columnWidth = 0;
        params.expand = true;
        params.scrollBar = FIELD_NO_ITEM;
        params.extraWidth = 0;
        if (scrollable) {
            scrollBar = createScrollBar(true);
            scrollBar->setVisible(false);
            add(scrollBar);
            scrollBar->addListener(createListener<FieldPane>(this, &FieldPane::onScrollEvent));
        }
    }

    void realize(IWindow* parent) override { createLightweight(parent); }
    // The result travels as void*, so each branch must convert to the exact interface the caller
    // casts back to, as fieldTableOf() does with IFieldTable. With several bases the addresses can
    // differ.
    void* cast(unsigned int id) override
    {
        if (id == TYPE_ID)
            return static_cast<IFieldPane*>(this);
        if (id == IFieldTable::TYPE_ID)
            return static_cast<IFieldTable*>(this);
        return IWindow::cast(id);
    }
    // Drops the width imposed under the old DPI, back to the constructor's zero, until
    // setColumnWidth() is called again.
    void dpiChanged() override { params.columnWidth = 0; }

    void setInsets(const Insets& i) override { params.insets = i; }
    void setExpand(bool on) override { params.expand = on; }
    // The row to follow is found by its value or its extra, not its label. If that window is null
    // or unknown, the new row goes to the end.
    void insertRowAfter(IWindow* label, IWindow* value, IWindow* extra, IWindow* after) override
    {
        uint32_t i = findRow(after);
        insertRow(i == NOT_FOUND ? rows.size() : i + 1, label, value, extra);
    }
    void insertFullRowAfter(IWindow* window, IWindow* after) override
    {
        uint32_t i = findRow(after);
        insertFullRow(i == NOT_FOUND ? rows.size() : i + 1, window);
    }
    // A null or unknown window means the end here too, not the front.
    void insertRowBefore(IWindow* label, IWindow* value, IWindow* extra, IWindow* before) override
    {
        uint32_t i = findRow(before);
        insertRow(i == NOT_FOUND ? rows.size() : i, label, value, extra);
    }
    void insertFullRowBefore(IWindow* window, IWindow* before) override
    {
        uint32_t i = findRow(before);
        insertFullRow(i == NOT_FOUND ? rows.size() : i, window);
    }
    void setLabel(IWindow* value, IWindow* label) override
    {
        for (FieldRow& row : rows)
            if (row.value == value) {
                row.label = label;
                return;
            }
    }
    // Null for the first row and for an unknown value, and also when the row above has no value,
    // as with a full-width row.
    IWindow* getValueAbove(IWindow* value) override
    {
        for (uint32_t i = 0; i < rows.size(); ++i)
            if (rows[i].value == value)
                return i > 0 ? rows[i - 1].value : nullptr;
        return nullptr;
    }
    // The item list goes in twice, as layout items and as NestedForms, through which the core can
    // reach the forms nested in this one.
    unsigned int minimumColumnWidth() override
    {
        FieldItems items(nullptr);
        vector<FieldRowItems> slots;
        collect(items, slots);
        return fieldMinimumColumnWidth(items, items, slots, params);
    }
    void setColumnWidth(unsigned int width) override { params.columnWidth = width; }

    void remove(IWindow* child) override
    {
        if (getChildrenCount() == 0) {
            rows.clear();
            return;
        }
        IWindow::remove(child);
        for (uint32_t i = 0; i < rows.size(); ++i) {
            FieldRow& row = rows[i];
            // Only the slot that held the child is cleared, so the rest of the row keeps its
            // place.
            if (row.label == child)
                row.label = nullptr;
            else if (row.value == child)
                row.value = nullptr;
            else if (row.extra == child)
                row.extra = nullptr;
            else
                continue;
            // labelWindow() is tested rather than label, so a row left with nothing but the
            // shared-label marker goes away too. Erasing inside the loop is harmless because the
            // method returns right after.
            if (!row.labelWindow() && !row.value && !row.extra)
                rows.erase(rows.begin() + i);
            return;
        }
    }

    int getBaseline(int height) override
    {
        FieldItems items(nullptr);
        vector<FieldRowItems> slots;
        collect(items, slots);
        return fieldBaseline(items, slots, height);
    }

    Point computeSize(int width, int height) override
    {
        FieldItems items(nullptr);
        vector<FieldRowItems> slots;
        collect(items, slots);
        params.gap = gap();
        return fieldComputeSize(items, items, slots, params, width, height);
    }

    // A pass that shows or hides the scroll bar, or whose position was corrected, answers false,
    // and the rows are placed once more in the new state. There is no third pass, so showing and
    // hiding cannot alternate for ever.
    void layout() override
    {
        if (!isVisible())
            return;
        if (!layoutRows(false))
            layoutRows(false);
    }

    // A pane that does not scroll (a column, a nested form, or one whose
    // rows all fit) leaves the wheel to the panes around it, so the form it
    // sits in still scrolls when the pointer is over it.
    bool onMouseWheel(int, const Point&, int delta) override
    {
        if (!scrollBar || !scrollBar->isVisible())
            return false;
        // A notch is 120 units, and finer wheels send less. Deltas of 50 and 80 give no step, then
        // one step with 10 carried over. Division truncates towards zero, so it works alike in
        // both directions.
        wheelRemainder += delta;
        int steps = wheelRemainder / 120;
        // Code -1 matches no case in onScroll(), so the delta is used as the step. It is negated
        // because a positive wheel delta scrolls towards the first row.
        onScroll(-1, -steps, 0);
        wheelRemainder -= steps * 120;
        return true;
    }

    void onChildFocus(IWindow* child) override
    {
        IWindow::onChildFocus(child);
        // Empty bounds are the sign that the child lies outside the scrolled part; a child with an
        // area needs no scrolling.
        if (!child || !child->getBounds().isEmpty() || !scrollBar || !scrollBar->isVisible())
            return;
        FieldItems items(nullptr);
        vector<FieldRowItems> slots;
        collect(items, slots);
        int target = -1;
        int onScreen = 0;
        int i = 0;
        for (uint32_t r = 0; r < rows.size(); ++r) {
            const FieldRow& row = rows[r];
            // Scroll positions count shown rows, so hidden ones must not advance i. slots[r]
            // belongs to rows[r] because collect() adds one slot for each row in order.
            if (!fieldRowShown(items, slots[r]))
                continue;
            if (row.value == child && target < 0)
                target = i;
            IWindow* shownPart = row.value ? row.value : row.isFull() ? row.extra : nullptr;
            if (shownPart && !shownPart->getBounds().isEmpty())
                ++onScreen;
            ++i;
        }
        if (target < 0)
            return;
        int pos = scrollBar->getPosition();
        if (pos <= target) {
            // With position 2 and 4 rows on screen, target 5 is already within view. Target 7 is
            // not, and moves the position to 7 + 1 - 4 = 4, which makes it the last row in view. A
            // target above the position becomes the first row instead.
            if (pos + onScreen > target)
                return;
            scrollBar->setPosition(target + 1 - onScreen);
        } else {
            scrollBar->setPosition(target);
        }
        layout();
    }

private:
    uint32_t findRow(IWindow* w)
    {
        if (!w)
            return NOT_FOUND;
        for (uint32_t i = 0; i < rows.size(); ++i)
            if (rows[i].value == w || rows[i].extra == w)
                return i;
        return NOT_FOUND;
    }

    void insertRow(uint32_t index, IWindow* label, IWindow* value, IWindow* extra)
    {
        // The shared-label marker is not a window and must not reach add().
        if (isWindow(label))
            add(label);
        if (value)
            add(value);
        if (extra)
            add(extra);
        if (index < rows.size()) {
            // Tab order follows the rows.
            IWindow* reference = rows[index].value ? rows[index].value : rows[index].extra;
            if (reference) {
                if (value)
                    value->setZOrder(reference->getZOrder());
                if (extra)
                    extra->setZOrder(reference->getZOrder());
            }
        }
        FieldRow row = {label, value, extra};
        rows.insert(rows.begin() + index, row);
    }

    void insertFullRow(uint32_t index, IWindow* window)
    {
        FieldRow row = {nullptr, nullptr, window};
        rows.insert(rows.begin() + index, row);
        if (window)
            add(window);
    }

    // The rows as the layout core sees them, the scroll bar among the items.
    void collect(FieldItems& items, vector<FieldRowItems>& slots)
    {
        for (const FieldRow& row : rows) {
            FieldRowItems slot;
            slot.label = items.item(row.labelWindow());
            slot.value = items.item(row.value);
            slot.extra = items.item(row.extra);
            slot.sharedLabel = row.label == sharedFieldLabel();
            slots.add(slot);
        }
        params.scrollBar = items.item(scrollBar);
    }

    // Answers true when the scroll position needed no correction.
    bool layoutRows(bool fromScroll)
    {
        Reference<IBoundsContext> context(createBoundsContext());
        FieldItems items(context);
        vector<FieldRowItems> slots;
        collect(items, slots);
        params.gap = gap();
        int position = scrollBar ? scrollBar->getPosition() : 0;
        FieldScroll scroll = fieldLayout(items, items, slots, params, getClientAreaBounds(), position, fromScroll);
        if (!scrollBar)
            return scroll.settled;
        scrollBar->setPosition(scroll.first);
        // The page holds every shown row, so no bar is needed. Hiding it changes the room for the
        // rows, hence the false that asks for another pass.
        if (scroll.page == scroll.shown) {
            if (scrollBar->isVisible()) {
                scrollBar->setPosition(0);
                scrollBar->setVisible(false);
                if (IWindow* top = getTopParent())
                    top->blockAutoExpand(false);
                return false;
            }
            return scroll.settled;
        }
        // Positions run over shown rows from zero: 10 shown rows give a range of 0 to 9.
        scrollBar->setRange(0, scroll.shown - 1, scroll.page, false);
        if (!scrollBar->isVisible()) {
            scrollBar->setVisible(true);
            // Called only when the bar's visibility changes, so that blocking and unblocking come
            // in turns.
            if (IWindow* top = getTopParent())
                top->blockAutoExpand(true);
            return false;
        }
        return scroll.settled;
    }

    void onScrollEvent(IEvent* event)
    {
        ScrollEvent* scroll = static_cast<ScrollEvent*>(event);
        onScroll(scroll->getCode(), 0, scroll->getValue());
    }

    // Turns a scroll code into a signed step in rows. Any code not listed uses delta, which is how
    // the wheel comes in.
    void onScroll(int code, int delta, int position)
    {
        int cur = scrollBar->getPosition();
        int step;
        switch (code) {
        case SB_LINEUP: step = -1; break;
        case SB_LINEDOWN: step = 1; break;
        case SB_PAGEUP: step = -5; break;
        case SB_PAGEDOWN: step = 5; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: step = position - cur; break;
        case SB_TOP: step = -cur; break;
        case SB_BOTTOM: step = scrollBar->getMaximum() - cur; break;
        default: step = delta; break;
        }
        // The last useful position still fills the page: maximum 9 and page 4 give 6. From
        // position 5 a page down is cut from 5 to 1. The outer bound of -cur is applied last, so
        // the position cannot fall below zero.
        int top = scrollBar->getMaximum() - scrollBar->getPage() + 1;
        step = largerOf(smallerOf(top - cur, step), -cur);
        if (step == 0)
            return;
        scrollBar->setPosition(cur + step);
        if (!layoutRows(true))
            layoutRows(true);
    }

    vector<FieldRow> rows;
    // Null in a pane that was not made scrollable; item() then turns it into FIELD_NO_ITEM.
    Reference<ScrollBar> scrollBar;
    FieldParams params;
    // Wheel travel not yet turned into a step, less than 120 either way between events.
    int wheelRemainder;
};

} // namespace

IFieldPane* createFieldPane(bool scrollable) { return new FieldPane(scrollable); }
