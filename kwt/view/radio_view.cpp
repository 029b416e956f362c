/*
 * Offers the values of an enumeration as radio buttons bound to one 32-bit field. createEditor
 * must run before load, because it makes the buttons and the title row that the other methods use
 * unchecked. A click arrives in bandChanged, which marks the row changed and tells listeners;
 * store writes the checked button's value back. Listeners read the choice from current, which
 * syncValue refreshes from the buttons.
 */
#include "kwt/view/radio_view.h"

#include "foundation/event.h"
#include "kwt/model/ienum.h"
#include "kwt/panes/flow_pane.h"
#include "kwt/view/field_title.h"
#include "kwt/widget/check_box.h"
#include "kwt/widget/framed_pane.h"

RadioView::RadioView(const string& title, uint32_t* value, IEnum* enumeration, bool framed)
    : title(title), value(value), enumeration(enumeration), framed(framed), showCount(1), disableCount(0), current(0),
      loading(false), bandListener(createListener<RadioView>(this, &RadioView::bandChanged)), row(0)
{
}

RadioView::~RadioView()
{
    // The band is still null if createEditor never ran.
    if (radioBand)
        radioBand->removeListener(bandListener.get());
}

IWindow* RadioView::createTitle()
{
    if (framed)
        return createFramedPane(title);
    return createFieldTitle(title + ":");
}

IWindow* RadioView::createEditor(IWindow* title)
{
    titleWindow = title;
    fieldTitle = fieldTitleOf(title);
    // A title of its own stands in when none was handed over, so fieldTitle is never left unset
    // for the state calls.
    if (!fieldTitle)
        fieldTitle = createFieldTitle(this->title);
    row = fieldTitle->addRow();
    IFramedPane* frame = title ? static_cast<IFramedPane*>(title->cast(IFramedPane::TYPE_ID)) : nullptr;
    pane = createFlowPane(6, false, false);
    if (frame) {
        frame->setMargins(Insets(12, 4, 11, 5));
        frame->setCenter(pane.get());
    }
    vector<unsigned int> values;
    enumeration->values(values);
    radioBand = createRadioBand();
    radioBand->addListener(bandListener.get());
    for (unsigned int v : values) {
        string name;
        if (!enumeration->name(v, &name) || name.empty())
            name = "unknown";
        Button b;
        b.value = v;
        b.button = createRadioButton(name, radioBand.get());
        buttons.add(b);
        pane->add(b.button.get());
    }
    // In the framed case the pane already sits inside the title's frame, so there is no separate
    // editor to place.
    return frame ? nullptr : pane.get();
}

void RadioView::load()
{
    current = *value;
    // Selecting a button can call bandChanged, which must not take a load for the user's change.
    loading = true;
    for (uint32_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].value == current) {
            radioBand->select(buttons[i].button.get());
            break;
        }
    }
    loading = false;
    fieldTitle->setState(row, FIELD_UNCHANGED);
    if (!valueListeners.empty()) {
        syncValue();
        valueListeners.tell();
    }
}

void RadioView::syncValue()
{
    // ~0u stands for no button checked.
    current = ~0u;
    for (uint32_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].button->isChecked()) {
            current = buttons[i].value;
            return;
        }
    }
}

void RadioView::bandChanged(IEvent*)
{
    if (loading)
        return;
    fieldTitle->setState(row, FIELD_CHANGED);
    if (!valueListeners.empty()) {
        syncValue();
        valueListeners.tell();
    }
}

void RadioView::store()
{
    // A disabled or hidden field leaves the record alone and drops what was chosen on screen.
    if (isEnabled() && isVisible()) {
        syncValue();
        *value = current;
        fieldTitle->setState(row, FIELD_UNCHANGED);
    } else {
        load();
    }
}

void RadioView::enableButtons(bool on)
{
    for (uint32_t i = 0; i < buttons.size(); ++i)
        buttons[i].button->setEnabled(on);
}

void RadioView::enable()
{
    fieldTitle->enable();
    // Calls nest: two disables take the count from 0 to -2, the first enable gives -1 and changes
    // nothing, and the second reaches 0 and turns the buttons on.
    if (++disableCount == 0)
        enableButtons(true);
}

void RadioView::disable()
{
    fieldTitle->disable();
    if (disableCount-- == 0)
        enableButtons(false);
}

void RadioView::show()
{
    if (++showCount == 1) {
        if (titleWindow)
            titleWindow->setVisible(true);
        pane->setVisible(true);
    }
}

void RadioView::hide()
{
    // Only the step from 1 to 0 hides; further calls just count, and need as many shows to undo.
    if (showCount-- == 1) {
        if (titleWindow)
            titleWindow->setVisible(false);
        pane->setVisible(false);
    }
}

bool RadioView::isVisible() { return pane && pane->isVisible(); }

IView* radioView(const string& title, uint32_t* value, IEnum* enumeration, bool framed)
{
    return new RadioView(title, value, enumeration, framed);
}
