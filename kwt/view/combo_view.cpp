/*
 * Moves text between a caller's value and an editable combo box. load formats the value into the
 * box, user input arrives at changed and marks the view's row in the field title, and store parses
 * the text back into the value. In the own-value form, loads and edits also parse the text into
 * current for the value listeners. createEditor has to run before load, since it makes the box and
 * finds the title that the other methods use.
 */
#include "kwt/view/combo_view.h"

#include "foundation/event.h"
#include "kwt/model/ienum.h"
#include "kwt/view/field_title.h"
#include "kwt/widget/text_edit.h"

ComboView::ComboView(const string& title, void* value, IConvertor* convertor, IEnum* enumeration, bool sorted,
                     unsigned int width, bool strict, bool ownValue)
    : title(title), value(value), convertor(convertor), enumeration(enumeration), sorted(sorted), width(width), row(0),
      changeListener(createListener<ComboView>(this, &ComboView::changed)), current(0), strict(strict),
      ownValue(ownValue)
{
}

ComboView::~ComboView()
{
    if (notifier && notifierListener)
        notifier->removeListener(notifierListener.get());
    if (comboBox) {
        attach(false);
        comboBox->removeDestroyListener(destroyListener.get());
    }
}

IWindow* ComboView::createTitle() { return createFieldTitle(title + ":"); }

IWindow* ComboView::createEditor(IWindow* titleWindow)
{
    fieldTitle = fieldTitleOf(titleWindow);
    // Without a usable title window the view keeps a title of its own, so that the row states
    // always have a place.
    if (!fieldTitle)
        fieldTitle = createFieldTitle(title);
    row = fieldTitle->addRow();
    comboBox = createComboBox(enumeration.get(), true);
    comboBox->setKeepSelection(false);
    comboBox->setSorted(sorted);
    if (width != 0)
        comboBox->setMinChars(width);
    attach(true);
    // Only a strict load depends on the names, so only a strict view follows changes of the
    // enumeration.
    if (strict && enumeration->notifier()) {
        notifier = enumeration->notifier();
        notifierListener = createListener<ComboView>(this, &ComboView::enumerationChanged);
        notifier->addListener(notifierListener.get());
        destroyListener = createListener<ComboView>(this, &ComboView::comboDestroyed);
        comboBox->addDestroyListener(destroyListener.get());
    }
    return comboBox.get();
}

// One listener serves both picking and typing. The box must exist; its editor may be missing.
void ComboView::attach(bool on)
{
    ITextEdit* editor = comboBox->getEditor();
    if (on) {
        comboBox->addSelectListener(changeListener.get());
        if (editor)
            editor->addChangeListener(changeListener.get());
    } else {
        comboBox->removeSelectListener(changeListener.get());
        if (editor)
            editor->removeChangeListener(changeListener.get());
    }
}

// current is parsed only while someone listens; otherwise it keeps the last number parsed, at
// first 0.
void ComboView::tellOwnValue()
{
    if (!ownValue || valueListeners.empty())
        return;
    convertor->parse(&current, comboBox->getText());
    valueListeners.tell();
}

void ComboView::load()
{
    string text = convertor->format(value);
    unsigned int state = FIELD_UNCHANGED;
    if (strict) {
        vector<unsigned int> values;
        enumeration->values(values);
        bool named = false;
        for (unsigned int v : values) {
            string name;
            if (enumeration->name(v, &name) && name == text) {
                named = true;
                break;
            }
        }
        string first;
        // With the names A and B, a stored text C is shown as A and marked unlisted. The value
        // itself stays as it is until store. An empty enumeration leaves the text alone.
        if (!named && !values.empty() && enumeration->name(values[0], &first)) {
            text = first;
            state = FIELD_UNLISTED;
        }
    }
    if (comboBox->getText() != text) {
        // Detached, so that setting the text does not reach changed and mark the row as a user's
        // edit. The selection is read before the text is replaced and put back after it.
        attach(false);
        unsigned int anchor = 0, end = 0;
        comboBox->getSelection(&anchor, &end);
        comboBox->setText(text);
        comboBox->setSelection(anchor, end);
        attach(true);
    }
    // Checked last: text the convertor rejects is invalid even if it was just marked unlisted.
    if (!convertor->validate(comboBox->getText()))
        state = FIELD_INVALID;
    fieldTitle->setState(row, state);
    tellOwnValue();
}

void ComboView::changed(IEvent*)
{
    if (!comboBox->isShown())
        return;
    fieldTitle->setState(row, convertor->validate(comboBox->getText()) ? FIELD_CHANGED : FIELD_CHANGED_INVALID);
    tellOwnValue();
}

void ComboView::enumerationChanged(IEvent*)
{
    // A row the user has edited is not in a loaded state, so new names never overwrite typed text.
    if (comboBox && fieldTitle->isLoadedState(row))
        load();
}

void ComboView::comboDestroyed(IEvent*)
{
    if (notifier && notifierListener)
        notifier->removeListener(notifierListener.get());
    // Cleared, as is comboBox below, so that the destructor does not remove the listeners a second
    // time.
    notifierListener = nullptr;
    if (comboBox) {
        attach(false);
        comboBox->removeDestroyListener(destroyListener.get());
    }
    comboBox = nullptr;
}

void ComboView::store()
{
    // A disabled or hidden field writes nothing and goes back to showing the stored value.
    // Validity is not tested here; storeActionViews asks isValid first.
    if (isEnabled() && isVisible()) {
        convertor->parse(value, comboBox->getText());
        fieldTitle->setState(row, FIELD_UNCHANGED);
    } else if (comboBox) {
        load();
    }
}

void ComboView::enable()
{
    // Listeners are told only when the nested calls really switch the editor.
    if (switches.enable(fieldTitle.get(), comboBox.get()))
        tellOwnValue();
}

void ComboView::disable()
{
    if (switches.disable(fieldTitle.get(), comboBox.get()))
        tellOwnValue();
}

void ComboView::reportError(string& errorTitle, string& text)
{
    comboBox->requestFocus();
    errorTitle = "Wrong " + title;
    text = "Error in " + title + " - " + convertor->describe() + " expected!";
}

IView* comboView(const string& title, void* value, IConvertor* convertor, IEnum* enumeration, bool sorted,
                 unsigned int width, bool strict)
{
    return new ComboView(title, value, convertor, enumeration, sorted, width, strict, false);
}

// The value is 32 bits wide because the same convertor also parses into current, a uint32_t.
IView* comboValueView(const string& title, uint32_t* value, IConvertor* convertor, IEnum* enumeration, bool sorted,
                      unsigned int width, bool strict)
{
    return new ComboView(title, value, convertor, enumeration, sorted, width, strict, true);
}
