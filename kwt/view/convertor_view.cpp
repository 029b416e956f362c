/*
 * Shows a value as text that cannot be edited and refreshes it when the convertor reports a
 * change. The convertor formats the value, showText puts the text into the editor window and then
 * tells the value listeners. createTitle or createEditor must have made that window before load,
 * show or hide is called.
 */
#include "kwt/view/convertor_view.h"

#include "foundation/event.h"
#include "kwt/widget/label.h"
#include "kwt/widget/static_box.h"
#include "kwt/widget/text_edit.h"

ConvertorView::ConvertorView(const string& title, void* value, IConvertor* convertor, unsigned int width,
                             unsigned int lines, bool option)
    : title(title), value(value), convertor(convertor), width(width), lines(lines), option(option),
      notifier(convertor->notifier()), showCount(1)
{
    if (notifier) {
        notifierListener = createListener<ConvertorView>(this, &ConvertorView::convertorChanged);
        notifier->addListener(notifierListener.get());
    }
}

ConvertorView::~ConvertorView()
{
    if (notifier)
        notifier->removeListener(notifierListener.get());
}

void* ConvertorView::cast(unsigned int id)
{
    if (!editor)
        return nullptr;
    if (id == TYPE_ID_READ_ONLY_TEXT)
        return editor.get();
    if (id == TYPE_ID_WINDOW)
        return static_cast<IWindow*>(editor.get());
    return nullptr;
}

IWindow* ConvertorView::createTitle()
{
    // The editor stands in for the title here, and titleWindow stays null, which show and hide
    // check for.
    if (title.empty())
        return createEditor(nullptr);
    titleWindow = createLabel(title + ":", false);
    return titleWindow.get();
}

IWindow* ConvertorView::createEditor(IWindow*)
{
    // A title-less view's editor is its title window: placed once, across
    // the row.
    if (editor)
        return nullptr;
    // Both 0 and 1 lines give the static box; from 2 lines on it is a text editor made read-only.
    if (lines < 2) {
        StaticBox* box = createStaticBox(string(), width);
        box->setTooltipProvider(this);
        editor = box;
    } else {
        ITextEdit* text = createTextEdit(true, false, option);
        text->setEditable(false);
        text->setTooltipSource(this);
        if (width != 0)
            text->setColumns(width);
        if (lines != 0)
            text->setRows(lines);
        editor = text;
    }
    return editor.get();
}

// The look back is into the input, not the output, so "a\n\nb" becomes "a\r\n\r\nb", while an
// existing "\r\n" stays as it is.
string withCarriageReturns(const string& text)
{
    string out;
    for (uint32_t i = 0; i < text.length(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

void ConvertorView::showText(const string& text)
{
    editor->setText(text);
    valueListeners.tell();
}

void ConvertorView::load() { showText(withCarriageReturns(convertor->format(value))); }

void ConvertorView::convertorChanged(IEvent*)
{
    // The constructor already subscribes, so a change can arrive before there is an editor to
    // fill.
    if (editor)
        load();
}

void ConvertorView::show()
{
    // The count starts at 1. Two hides take it to -1 and only the first changes the windows; of
    // the two shows that follow, only the second brings them back.
    if (++showCount == 1) {
        if (titleWindow)
            titleWindow->setVisible(true);
        editor->setVisible(true);
    }
}

void ConvertorView::hide()
{
    if (showCount-- == 1) {
        if (titleWindow)
            titleWindow->setVisible(false);
        editor->setVisible(false);
    }
}

bool ConvertorView::isVisible() { return editor && editor->isVisible(); }

// The tooltip is made from the text on show, not from the value.
string ConvertorView::tooltipText() { return editor ? convertor->getTooltip(editor->getText()) : string(); }

NumberTextView::NumberTextView(const string& title, void* value, IConvertor* convertor, unsigned int width)
    : ConvertorView(title, value, convertor, width, 0, false)
{
}

// A value for which hasValue is false clears the box instead of being formatted. Line ends are not
// adjusted, as 0 lines always gives the static box.
void NumberTextView::load() { showText(convertor->hasValue(value) ? convertor->format(value) : string()); }

IView* convertorView(const string& title, void* value, IConvertor* convertor, unsigned int width, unsigned int lines,
                     bool option)
{
    return new ConvertorView(title, value, convertor, width, lines, option);
}

IView* numberTextView(const string& title, void* value, IConvertor* convertor, unsigned int width)
{
    return new NumberTextView(title, value, convertor, width);
}
