/*
 * Edits a record's byte through a check box. load copies the byte into the box and store writes it
 * back; in between, clicks only mark the view as modified. Value listeners are told after loads,
 * clicks and changes of state, and read the box's state through getValue.
 */
#include "kwt/view/bool_edit_view.h"

#include "foundation/event.h"
#include "kwt/widget/check_box.h"
#include "kwt/window/window_event.h"
#include "kwt/window/window_notifier.h"

#include <windows.h>

namespace {
const Color MODIFIED_TEXT(0, 0, 255);
}

BoolEditView::BoolEditView(const string& title, void* value)
    : title(title), value(static_cast<unsigned char*>(value)),
      clickListener(createListener<BoolEditView>(this, &BoolEditView::clicked)), disableCount(0), showCount(1),
      modified(false), liveValue(false)
{
}

// The box may outlive the view, and the click listener calls back into it.
BoolEditView::~BoolEditView()
{
    if (checkBox)
        checkBox->removeListener(clickListener.get());
}

IWindow* BoolEditView::createEditor(IWindow* titleWindow)
{
    checkBox = createCheckBox(titleWindow ? string() : title);
    checkBox->addListener(clickListener.get());
    return checkBox.get();
}

void BoolEditView::tell()
{
    if (valueListeners.empty())
        return;
    // Refreshed just before telling, since listeners read it through getValue.
    liveValue = checkBox && checkBox->isChecked();
    valueListeners.tell();
}

void BoolEditView::load()
{
    if (checkBox) {
        // Detached while the box is set and WM_COMMAND is sent, so that loading does not count as
        // a click; other listeners still get the notification.
        checkBox->removeListener(clickListener.get());
        checkBox->setChecked(*value != 0);
        Reference<IEvent> e(createWindowEvent(checkBox.get(), WM_COMMAND, 0));
        getWindowNotifier()->notify(checkBox.get(), WM_COMMAND, 0, e.get());
        checkBox->setForeground(SysColor(COLOR_WINDOWTEXT));
        checkBox->addListener(clickListener.get());
    }
    modified = false;
    tell();
}

void BoolEditView::clicked(IEvent*)
{
    if (!modified) {
        checkBox->setForeground(MODIFIED_TEXT);
        modified = true;
    }
    tell();
}

void BoolEditView::store()
{
    // A disabled or hidden box does not write: the record wins and the pending edit is dropped.
    if (!isEnabled() || !isVisible()) {
        load();
        return;
    }
    *value = checkBox->isChecked() ? 1 : 0;
    modified = false;
    checkBox->setForeground(SysColor(COLOR_WINDOWTEXT));
}

void BoolEditView::enable()
{
    // Calls are counted: after two disables the count is -2, and only the second enable reaches 0
    // and enables the box.
    if (++disableCount != 0)
        return;
    if (checkBox) {
        checkBox->setEnabled(true);
        checkBox->setForeground(modified ? MODIFIED_TEXT : SysColor(COLOR_WINDOWTEXT));
    }
    tell();
}

void BoolEditView::disable()
{
    if (--disableCount != -1)
        return;
    if (checkBox) {
        checkBox->setEnabled(false);
        checkBox->setForeground(SysColor(COLOR_GRAYTEXT));
    }
    tell();
}

void BoolEditView::show()
{
    if (++showCount == 1 && checkBox) {
        checkBox->setVisible(true);
        tell();
    }
}

void BoolEditView::hide()
{
    // Counted from 1: after two hides it takes two shows to bring the box back.
    if (showCount-- == 1 && checkBox) {
        checkBox->setVisible(false);
        tell();
    }
}

bool BoolEditView::isVisible() { return checkBox && checkBox->isVisible(); }

IView* boolEditView(const string& title, void* value) { return new BoolEditView(title, value); }
