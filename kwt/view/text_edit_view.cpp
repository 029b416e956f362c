/*
 * Edits one value as text: the convertor formats it into the box, judges the text after each edit
 * and parses it back on store. The result shows as the state of one row in the field title, and
 * isModified and isValid read that row rather than flags of their own. createEditor makes both box
 * and row, so it must run before load, store and those two queries.
 */
#include "kwt/view/text_edit_view.h"

#include "foundation/type_ids.h"

#include "foundation/event.h"
#include "kwt/view/field_title.h"

TextEditView::TextEditView(const string& title, void* value, IConvertor* convertor, unsigned int width,
                           unsigned int lines)
    : title(title), value(value), convertor(convertor), row(0), width(width), lines(lines),
      changeListener(createListener<TextEditView>(this, &TextEditView::edited))
{
    // A convertor may have no notifier; notifierListener then stays null and the destructor has
    // nothing to detach.
    if (IListener* notifier = convertor->notifier()) {
        notifierListener = createListener<TextEditView>(this, &TextEditView::convertorChanged);
        notifier->addListener(notifierListener.get());
    }
}

TextEditView::~TextEditView()
{
    if (notifierListener)
        if (IListener* notifier = convertor->notifier())
            notifier->removeListener(notifierListener.get());
    // The listener calls back into this view, so the box must not keep it once the view is gone.
    if (editor)
        editor->removeChangeListener(changeListener.get());
}

IWindow* TextEditView::createTitle() { return createFieldTitle(title + ":"); }

IWindow* TextEditView::createEditor(IWindow* titleWindow)
{
    fieldTitle = fieldTitleOf(titleWindow);
    // A host that gives no title still gets a working view: its rows are
    // kept by a title of its own that is never shown.
    if (!fieldTitle)
        fieldTitle = createFieldTitle(title);
    // Several views can share one title, as the two parts of a tuple do, so the row number tells
    // this view's state from the others'.
    row = fieldTitle->addRow();
    editor = createTextField(lines >= 2);
    editor->setTooltipSource(this);
    if (width != 0)
        editor->setColumns(width);
    editor->setRows(lines);
    editor->addChangeListener(changeListener.get());
    return editor.get();
}

void* TextEditView::cast(unsigned int id)
{
    if (id == TYPE_ID_EDIT_BOX && editor)
        return editor.get();
    return IView::cast(id);
}

ITextEdit* TextEditView::createTextField(bool multiLine) { return createTextEdit(multiLine, false, false); }

string TextEditView::formatValue() { return convertor->format(value); }

void TextEditView::parseText(const string& text) { convertor->parse(value, text); }

string TextEditView::tooltipText() { return editor ? convertor->getTooltip(editor->getText()) : string(); }

void TextEditView::setRowState(unsigned int state) { fieldTitle->setState(row, state); }

void TextEditView::load()
{
    string text = formatValue();
    if (text != editor->getText()) {
        // Loading is not an edit: the change listener is off while the text
        // changes, and a disabled editor takes the text too.
        bool wasDisabled = !editor->isEnabled();
        if (wasDisabled)
            editor->setEnabled(true);
        editor->removeChangeListener(changeListener.get());
        editor->setText(text);
        editor->addChangeListener(changeListener.get());
        if (wasDisabled)
            editor->setEnabled(false);
    }
    // Judged from the box, not from the record, so the state fits what the user sees even when the
    // text was left alone.
    setRowState(convertor->validate(editor->getText()) ? FIELD_UNCHANGED : FIELD_INVALID);
}

void TextEditView::store()
{
    // A disabled or hidden field never writes to the record; load drops what was typed and shows
    // the record's value again.
    if (isEnabled() && isVisible()) {
        parseText(editor->getText());
        setRowState(FIELD_UNCHANGED);
    } else {
        load();
    }
}

void TextEditView::edited(IEvent*)
{
    if (!isEnabled())
        return;
    setRowState(convertor->validate(editor->getText()) ? FIELD_CHANGED : FIELD_CHANGED_INVALID);
    valueChanged();
}

void TextEditView::convertorChanged(IEvent*)
{
    // The convertor can change before the box exists, and an empty box keeps its state whatever
    // the new rules are.
    if (!editor || editor->getText().empty())
        return;
    if (fieldTitle->isModified(row))
        setRowState(FIELD_CHANGED);
    else
        setRowState(convertor->validate(editor->getText()) ? FIELD_UNCHANGED : FIELD_INVALID);
    // The text is the same, but subclasses that follow the live value are told, as after an edit.
    valueChanged();
}

bool TextEditView::isModified() { return fieldTitle->isModified(row); }

bool TextEditView::isValid() { return !fieldTitle->isInvalid(row); }

bool TextEditView::isVisible() { return editor && editor->isVisible(); }

void TextEditView::reportError(string& errorTitle, string& text)
{
    editor->requestFocus();
    errorTitle = "Wrong " + title;
    text = "Error in " + title + " - " + convertor->describe() + " expected!";
}

IView* textView(const string& title, void* value, IConvertor* convertor, unsigned int width, unsigned int lines)
{
    return new TextEditView(title, value, convertor, width, lines);
}
