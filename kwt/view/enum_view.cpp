/*
 * Keeps a 32-bit field and the choice of a combo box in step. load selects the stored value, or
 * the first entry in its place, selected follows the user's picks, and store writes the choice
 * back. current is the number on show, and mismatch records that load could not show the stored
 * one. When the enumeration changes, a mismatched or invalid row is loaded again through a timer.
 */
#include "kwt/view/enum_view.h"

#include "foundation/event.h"
#include "foundation/timer_handle.h"
#include "kwt/model/ienum.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/view/field_title.h"
#include "kwt/widget/text_edit.h"
#include "kwt/window/window_event.h"
#include "kwt/window/window_notifier.h"
#include "views/enum_convertors.h"

#include <windows.h>

EnumView::EnumView(const string& title, uint32_t* value, IEnum* enumeration, bool sorted, bool keepUnlisted)
    : title(title), value(value), enumeration(enumeration), sorted(sorted), keepUnlisted(keepUnlisted), row(0),
      selectionListener(createListener<EnumView>(this, &EnumView::selected)), mismatch(false),
      notifier(enumeration->notifier()), retryListener(createListener<EnumView>(this, &EnumView::retry)),
      retryTimer(NO_TIMER), current(0), loaded(false)
{
    if (notifier) {
        notifierListener = createListener<EnumView>(this, &EnumView::enumerationChanged);
        notifier->addListener(notifierListener.get());
    }
}

EnumView::~EnumView()
{
    if (notifier)
        notifier->removeListener(notifierListener.get());
    // A pending timer would otherwise call a listener bound to a destroyed view.
    if (retryTimer != NO_TIMER)
        removeTimerByID(retryTimer);
    if (comboBox)
        attach(false);
}

IConvertor* EnumView::names()
{
    if (!nameConvertor)
        nameConvertor = enumConvertor(enumeration.get(), 0, false);
    return nameConvertor.get();
}

IWindow* EnumView::createTitle() { return createFieldTitle(title + ":"); }

IWindow* EnumView::createEditor(IWindow* titleWindow)
{
    if (!titleWindow)
        titleWindow = createTitle();
    fieldTitle = fieldTitleOf(titleWindow);
    if (!fieldTitle)
        fieldTitle = createFieldTitle(title);
    row = fieldTitle->addRow();
    comboBox = createComboBox(enumeration.get(), false);
    comboBox->setKeepSelection(true);
    comboBox->setSorted(sorted);
    attach(true);
    return comboBox.get();
}

void EnumView::attach(bool on)
{
    ITextEdit* editor = comboBox->getEditor();
    if (on) {
        comboBox->addSelectListener(selectionListener.get());
        if (editor)
            editor->addChangeListener(selectionListener.get());
    } else {
        comboBox->removeSelectListener(selectionListener.get());
        if (editor)
            editor->removeChangeListener(selectionListener.get());
    }
}

// Whether the box can give back a value after setValue tells if the stored one is listed.
void EnumView::selectStored()
{
    comboBox->setValue(*value);
    unsigned int shown = 0;
    if (!keepUnlisted && !comboBox->getValue(&shown))
        comboBox->selectFirst();
}

void EnumView::load()
{
    syncValue();
    // Nothing is selected again if the box already shows the stored value, but the first load
    // always goes through the selection.
    if (loaded && current == *value) {
        mismatch = false;
    } else {
        // Detached until the new state is settled, so that selected does not take this selection
        // for the user's.
        attach(false);
        loaded = true;
        current = *value;
        selectStored();
        syncValue();
        // The form hears of the changed field as of a user's choice.
        Reference<IEvent> e(createWindowEvent(comboBox.get(), WM_COMMAND, 1));
        getWindowNotifier()->notify(comboBox.get(), WM_COMMAND, 1, e.get());
        // With 7 stored and a list of 1, 2 and 3, the first entry gives current 1. The row is then
        // marked changed, while the field keeps 7 until store.
        mismatch = *value != current;
        attach(true);
    }
    unsigned int shown = 0;
    // Without any value in the box, as with an empty list, the row is invalid, and mismatch makes
    // a later change of the enumeration try again.
    if (!comboBox->getValue(&shown)) {
        fieldTitle->setState(row, FIELD_CHANGED_INVALID);
        mismatch = true;
        current = ~0u;
    } else {
        fieldTitle->setState(row, mismatch ? FIELD_CHANGED : FIELD_UNCHANGED);
    }
    valueListeners.tell();
}

void EnumView::update()
{
    if (!isModified() || mismatch)
        load();
}

// The box's value comes first, then its text looked up by name. When unlisted values are kept,
// current stays as it was.
void EnumView::syncValue()
{
    if (!comboBox)
        return;
    unsigned int v = 0;
    if (comboBox->getValue(&v))
        current = v;
    else if (!keepUnlisted)
        names()->parse(&current, comboBox->getText());
}

void EnumView::selected(IEvent*)
{
    if (!comboBox->isShown())
        return;
    uint32_t old = current;
    syncValue();
    if (!fieldTitle->isModified(row)) {
        if (current == *value)
            return;
        // Once marked by a user's pick, the row stays changed even if the stored value is picked
        // again. Only a row that load itself marked goes back to unchanged.
        fieldTitle->setState(row, FIELD_CHANGED);
    } else if (mismatch && current == *value) {
        fieldTitle->setState(row, FIELD_UNCHANGED);
    }
    mismatch = false;
    if (current != old)
        valueListeners.tell();
}

void EnumView::store()
{
    // A disabled or hidden view leaves the field alone and shows the stored value again.
    if (isEnabled() && isVisible()) {
        names()->parse(value, comboBox->getText());
        fieldTitle->setState(row, FIELD_UNCHANGED);
    } else {
        load();
    }
}

void EnumView::enumerationChanged(IEvent*)
{
    if (isValid() && !mismatch)
        return;
    // Still waiting: the stored value has no name yet, so the substitute stays.
    if (isValid() && mismatch && !enumeration->name(*value, nullptr))
        return;
    // Many changes in a row reload once, after the current event.
    if (retryTimer == NO_TIMER)
        retryTimer = addTimer(0, retryListener.get(), nullptr, false);
}

void EnumView::retry(IEvent*)
{
    // Cleared first, so that a later change can start a new timer.
    retryTimer = NO_TIMER;
    // The user may have made a valid choice since the timer was set, and selected has then cleared
    // mismatch; that choice is kept.
    if (!mismatch && isValid())
        return;
    if (comboBox)
        load();
}

void EnumView::reportError(string& errorTitle, string& text)
{
    // An invalid choice says so in the common form, so that a form never
    // refuses to store without a word.
    comboBox->requestFocus();
    errorTitle = "Wrong " + title;
    text = "Error in " + title + " - " + names()->describe() + " expected!";
}

IView* enumView(const string& title, uint32_t* value, IEnum* enumeration, bool sorted, bool keepUnlisted)
{
    return new EnumView(title, value, enumeration, sorted, keepUnlisted);
}
