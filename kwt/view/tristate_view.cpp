/*
 * Puts a negation check box before an optional inner view and passes most calls on to that view.
 * The box's own state goes from the record's byte to the box in load, and back in store. User
 * clicks mark the title row as changed, and listeners are told after clicks, loads and switches
 * between enabled and disabled. Both counters act only on the call that crosses their limit, so
 * nested calls must be balanced.
 */
#include "kwt/view/tristate_view.h"

#include "foundation/event.h"
#include "kwt/app/program_instance.h"
#include "kwt/gdi/icon.h"
#include "kwt/panes/flow_pane.h"
#include "kwt/widget/check_box.h"

namespace {

const int NOT_MARK = 440;
const int NOT_MARK_DISABLED = 441;

// Loaded once and kept for the program's lifetime.
IIcon* markIcon(int id)
{
    static IIcon* icons[2] = {nullptr, nullptr};
    // One slot for each of the two icons: 440 goes to slot 0, 441 to slot 1. A failed load leaves
    // the slot null, so the next call tries again.
    IIcon*& slot = icons[id == NOT_MARK ? 0 : 1];
    if (!slot) {
        slot = loadIconFromBitmap(programInstance, id, 0);
        if (slot)
            slot->addRef();
    }
    return slot;
}

} // namespace

TristateView::TristateView(void* value, IView* inner, const string& title)
    : value(static_cast<unsigned char*>(value)), row(0), inner(inner), title(title),
      clickListener(createListener<TristateView>(this, &TristateView::clicked)), disableCount(0), showCount(1),
      liveValue(false)
{
}

TristateView::~TristateView()
{
    if (checkBox)
        checkBox->removeListener(clickListener.get());
}

IWindow* TristateView::createEditor(IWindow* title_)
{
    IFlowPane* pane = createFlowPane(0, false, false);
    checkBox = createCheckBox(title);
    pane->add(checkBox.get());
    if (inner) {
        // The inner editor comes first, so any rows it adds to the shared title precede the row
        // added for the box below.
        IWindow* editor = inner->createEditor(title_);
        if (editor && editor != TITLE_IS_FIELD)
            pane->add(editor);
    }
    checkBox->setMarkIcons(markIcon(NOT_MARK), markIcon(NOT_MARK_DISABLED));
    checkBox->setTooltip(string("Not"));
    checkBox->addListener(clickListener.get());
    titleWindow = title_;
    // Without a title, the check box itself is asked for one; if that gives none either, no state
    // is shown and row stays unused.
    fieldTitle = fieldTitleOf(title_ ? title_ : checkBox.get());
    if (fieldTitle)
        row = fieldTitle->addRow();
    return pane;
}

void TristateView::setState(unsigned int state)
{
    if (fieldTitle)
        fieldTitle->setState(row, state);
}

void TristateView::tell()
{
    if (valueListeners.empty())
        return;
    liveValue = checkBox && checkBox->isChecked();
    valueListeners.tell();
}

void TristateView::load()
{
    if (checkBox) {
        // setChecked notifies its listeners, so the click listener is off here; otherwise loading
        // would mark the row as changed.
        checkBox->removeListener(clickListener.get());
        checkBox->setChecked(*value != 0);
        checkBox->addListener(clickListener.get());
    }
    if (inner)
        inner->load();
    setState(FIELD_UNCHANGED);
    tell();
}

void TristateView::clicked(IEvent*)
{
    setState(FIELD_CHANGED);
    tell();
}

void TristateView::store()
{
    if (isVisible()) {
        if (isEnabled()) {
            *value = checkBox->isChecked() ? 1 : 0;
        } else {
            // A disabled negation is no negation.
            *value = 0;
            checkBox->setChecked(false);
        }
    }
    if (inner)
        inner->store();
    // Must come last: clearing a checked box above fires clicked, which marks the row as changed.
    setState(FIELD_UNCHANGED);
}

bool TristateView::isModified()
{
    if (fieldTitle && fieldTitle->isModified(row))
        return true;
    return inner && inner->isModified();
}

void TristateView::enable()
{
    if (fieldTitle)
        fieldTitle->enable();
    if (inner)
        inner->enable();
    // Two disables take the count from 0 to -2; the first enable gives -1 and does nothing to the
    // box, the second gives 0 and switches it on.
    if (++disableCount == 0) {
        if (checkBox)
            checkBox->setEnabled(true);
        tell();
    }
}

void TristateView::disable()
{
    if (fieldTitle)
        fieldTitle->disable();
    if (inner)
        inner->disable();
    if (--disableCount == -1) {
        if (checkBox)
            checkBox->setEnabled(false);
        tell();
    }
}

void TristateView::show()
{
    if (++showCount != 1)
        return;
    if (titleWindow)
        titleWindow->setVisible(true);
    // The parent is the pane from createEditor, so the inner editor appears and vanishes with the
    // box.
    if (checkBox && checkBox->getParent())
        checkBox->getParent()->setVisible(true);
}

void TristateView::hide()
{
    // Tests the count before lowering it: from 1 the pane is hidden, from 0 or below it already
    // is.
    if (showCount-- != 1)
        return;
    if (titleWindow)
        titleWindow->setVisible(false);
    if (checkBox && checkBox->getParent())
        checkBox->getParent()->setVisible(false);
}

bool TristateView::isVisible() { return checkBox && checkBox->getParent() && checkBox->getParent()->isVisible(); }

IView* tristateView(const string& title, void* value) { return new TristateView(value, nullptr, title); }

IView* tristateView(void* value, IView* inner) { return new TristateView(value, inner, string()); }
