/*
 * Edits a set of flags as check boxes laid out in grid rows, one box per enumeration value.
 * createEditor makes only the first row; the first load builds the boxes, and if the enumeration
 * is still empty, waits for its notifier and tries again from a timer. The record is a pair of
 * masks, the bits switched on and the bits switched off: load reads the first, store updates both.
 * Listeners get the checked bits through current, which tellCurrent rebuilds before telling them.
 */
#include "kwt/view/small_set_view.h"

#include "foundation/event.h"
#include "foundation/timer_handle.h"
#include "kwt/gdi/dpi.h"
#include "kwt/model/ienum.h"
#include "kwt/panes/field_pane.h"
#include "kwt/panes/grid_row.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/view/field_title.h"
#include "kwt/widget/check_box.h"
#include "kwt/widget/widget_event.h"

#include <windows.h>

SmallSetView::SmallSetView(const string& title, NumberPair* value, IEnum* enumeration, unsigned int columns,
                           bool alignWithPrevious)
    : title(title), value(value), enumeration(enumeration),
      boxListener(createListener<SmallSetView>(this, &SmallSetView::boxChanged)),
      retryListener(createListener<SmallSetView>(this, &SmallSetView::retry)), changed(false), columns(columns),
      alignWithPrevious(alignWithPrevious), current(0), showCount(1), disableCount(0), built(false), loading(false),
      retryTimer(NO_TIMER), row(0)
{
}

SmallSetView::~SmallSetView()
{
    // Still set only while the view waits for an enumeration that had no values.
    if (notifierListener)
        if (IListener* n = enumeration->notifier())
            n->removeListener(notifierListener.get());
    // A pending timer would otherwise call retry on a destroyed view.
    if (retryTimer != NO_TIMER)
        removeTimerByID(retryTimer);
    for (uint32_t i = 0; i < boxes.size(); ++i)
        boxes[i].box->removeListener(boxListener.get());
}

IWindow* SmallSetView::gridRow(uint32_t i) { return rows[i].get(); }

IWindow* SmallSetView::createTitle() { return createFieldTitle(title + ":"); }

IWindow* SmallSetView::createEditor(IWindow* titleWindow)
{
    if (titleWindow) {
        // The title may be some other window; without an IFieldTitle the view works but shows no
        // changed state.
        fieldTitle = static_cast<IFieldTitle*>(titleWindow->cast(IFieldTitle::TYPE_ID));
        if (fieldTitle)
            row = fieldTitle->addRow();
    }
    // The boxes wait for load, since build looks for the field pane among this row's parents and
    // finds it only once the row is placed.
    rows.add(Reference<IGridRow>(createGridRow(nullptr, getEMSize(0.5f), true)));
    return rows[0].get();
}

bool SmallSetView::build()
{
    vector<unsigned int> values;
    enumeration->values(values);
    // Nothing has been touched yet, so build can simply be called again later.
    if (values.empty())
        return false;
    // Zero columns means all boxes in one row. This also keeps the remainder below from dividing
    // by zero, as values is not empty here.
    if (columns == 0)
        columns = values.size();
    IFieldPane* pane = nullptr;
    // Stops at the nearest enclosing field pane; without one, pane stays null and further rows are
    // not inserted anywhere.
    for (IWindow* w = rows[0]->getParent(); w && !pane; w = w->getParent())
        pane = static_cast<IFieldPane*>(w->cast(IFieldPane::TYPE_ID));
    // Aligned with the set view in the row above: its grid row becomes
    // master of these rows, so the columns of both line up.
    if (alignWithPrevious && pane) {
        IWindow* above = pane->getValueAbove(rows[0].get());
        if (above && above->cast(IGridRow::TYPE_ID) && above != rows[0].get())
            rows[0]->setMaster(static_cast<IGridRow*>(above->cast(IGridRow::TYPE_ID)));
    }
    IGridRow* into = rows[0].get();
    unsigned int column = 0;
    for (uint32_t i = 0; i < values.size(); ++i) {
        // A new row starts whenever the column wraps: 7 values in 3 columns give rows of 3, 3 and
        // 1. The first box uses the row that createEditor made.
        if (column == 0 && i != 0) {
            IGridRow* next = createGridRow(rows[0].get(), getEMSize(0.5f), true);
            if (pane)
                pane->insertRowAfter(nullptr, next, nullptr, into);
            rows.add(Reference<IGridRow>(next));
            // Rows and boxes can be built after hide or disable was called, so they take over the
            // state counted so far.
            if (showCount < 1)
                next->setVisible(false);
            into = next;
        }
        string name;
        if (!enumeration->name(values[i], &name) || name.empty())
            name = "unknown";
        Box b;
        b.value = values[i];
        b.box = createCheckBox(name);
        boxes.add(b);
        into->add(b.box.get());
        b.box->addListener(boxListener.get());
        if (disableCount < 0)
            b.box->setEnabled(false);
        string tip = enumeration->getText(values[i]);
        if (!tip.empty())
            b.box->setTooltip(tip);
        column = (column + 1) % columns;
    }
    return true;
}

void SmallSetView::setState(unsigned int state)
{
    if (fieldTitle)
        fieldTitle->setState(row, state);
}

void SmallSetView::tellCurrent()
{
    if (valueListeners.empty())
        return;
    // Each checked box adds the bit of its value modulo 32: checked values 1 and 5 give 0x22.
    current = 0;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].box->isChecked())
            current |= 1u << (boxes[i].value % 32);
    }
    valueListeners.tell();
}

void SmallSetView::load()
{
    if (!built) {
        // Set even if build fails, because from then on retry does the building and later loads
        // must not add a second listener.
        built = true;
        if (!build()) {
            if (IListener* n = enumeration->notifier()) {
                notifierListener = createListener<SmallSetView>(this, &SmallSetView::enumerationChanged);
                n->addListener(notifierListener.get());
            }
        }
    }
    // Checking a box tells its listeners: a load is not the user's change.
    loading = true;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        // Only the on mask decides: a bit that is in neither mask shows as unchecked, just like
        // one switched off.
        boxes[i].box->setChecked((value->first >> (boxes[i].value % 32)) & 1);
        boxes[i].box->setForeground(SysColor(COLOR_WINDOWTEXT));
    }
    loading = false;
    changed = false;
    setState(FIELD_UNCHANGED);
    tellCurrent();
}

void SmallSetView::boxChanged(IEvent* event)
{
    if (loading)
        return;
    IBase* source = static_cast<WidgetEvent*>(event)->getSource();
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        // The cast goes by way of IWindow so that the box yields the same IBase address as the
        // event's source. The changed box turns blue until the next load or store.
        if (static_cast<IBase*>(static_cast<IWindow*>(boxes[i].box.get())) == source)
            boxes[i].box->setForeground(Color(0, 0, 255));
    }
    changed = true;
    setState(FIELD_CHANGED);
    tellCurrent();
}

void SmallSetView::enumerationChanged(IEvent*)
{
    // Building removes the notifier's listener, so it is left to a timer rather than done inside
    // the notification. Several changes before the timer fires lead to one retry.
    if (retryTimer == NO_TIMER)
        retryTimer = addTimer(0, retryListener.get(), nullptr, false);
}

void SmallSetView::retry(IEvent*)
{
    // Cleared first, so that if the enumeration is still empty its next change can start another
    // timer.
    retryTimer = NO_TIMER;
    if (!build())
        return;
    if (IListener* n = enumeration->notifier())
        n->removeListener(notifierListener.get());
    notifierListener = nullptr;
    for (IWindow* w = rows[0]->getParent(); w; w = w->getParent()) {
        if (w->cast(IFieldPane::TYPE_ID)) {
            // The new boxes and rows need room, so the enclosing field pane is laid out again.
            w->layout();
            break;
        }
    }
    // The new boxes are still unchecked; this fills them from the record.
    load();
}

void SmallSetView::store()
{
    // A field the user cannot reach must not alter the record, so the boxes go back to what it
    // holds.
    if (!isEnabled() || !isVisible()) {
        load();
        return;
    }
    uint32_t on = 0, off = 0;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        uint32_t bit = 1u << (boxes[i].value % 32);
        if (boxes[i].box->isChecked())
            on |= bit;
        else
            off |= bit;
        boxes[i].box->setForeground(SysColor(COLOR_WINDOWTEXT));
    }
    // A bit with a box ends up in exactly one mask, and bits without a box keep their place. With
    // boxes for bits 0 and 1, only bit 0 checked, first 0x12 and second 0: on is 1, off is 2,
    // first becomes 0x11 and second 0x02. With no boxes built, both masks stay as they were.
    value->first = (value->first | on) & ~off;
    value->second = (value->second | off) & ~on;
    changed = false;
    setState(FIELD_UNCHANGED);
}

void SmallSetView::enable()
{
    if (fieldTitle)
        fieldTitle->enable();
    // Only the return to 0 turns the boxes on, so each disable needs its own enable.
    if (++disableCount == 0)
        for (uint32_t i = 0; i < boxes.size(); ++i)
            boxes[i].box->setEnabled(true);
}

void SmallSetView::disable()
{
    if (fieldTitle)
        fieldTitle->disable();
    if (disableCount-- == 0)
        for (uint32_t i = 0; i < boxes.size(); ++i)
            boxes[i].box->setEnabled(false);
}

void SmallSetView::show()
{
    if (++showCount == 1) {
        for (uint32_t i = 0; i < rows.size(); ++i)
            rows[i]->setVisible(true);
        // The first row is laid out again because all rows have just changed visibility.
        rows[0]->layout();
    }
}

void SmallSetView::hide()
{
    if (showCount-- == 1) {
        for (uint32_t i = 0; i < rows.size(); ++i)
            rows[i]->setVisible(false);
        rows[0]->layout();
    }
}

// The first row speaks for all, as show and hide switch the rows together.
bool SmallSetView::isVisible() { return !rows.empty() && rows[0]->isVisible(); }

IView* smallSetView(const string& title, NumberPair* value, IEnum* enumeration, bool, unsigned int columns,
                    bool alignWithPrevious)
{
    return new SmallSetView(title, value, enumeration, columns, alignWithPrevious);
}
