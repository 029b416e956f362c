/*
 * Makes the read-only box, fills it from the record on load and counts show and hide calls.
 */
#include "kwt/view/bool_view.h"

#include "kwt/widget/check_box.h"

BoolView::BoolView(const string& title, void* value)
    : title(title), value(static_cast<unsigned char*>(value)), showCount(1)
{
}

IWindow* BoolView::createEditor(IWindow*)
{
    checkBox = createCheckBox(title);
    checkBox->setEditable(false);
    return checkBox.get();
}

void BoolView::load()
{
    if (checkBox)
        checkBox->setChecked(*value != 0);
    valueListeners.tell();
}

void BoolView::show()
{
    if (++showCount == 1 && checkBox)
        checkBox->setVisible(true);
}

void BoolView::hide()
{
    // Only the step from 1 to 0 hides the box; a second hide gives -1, and two shows are then
    // needed.
    if (showCount-- == 1 && checkBox)
        checkBox->setVisible(false);
}

bool BoolView::isVisible() { return checkBox && checkBox->isVisible(); }

IView* boolView(const string& title, void* value) { return new BoolView(title, value); }
