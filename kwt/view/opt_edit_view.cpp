/*
 * Wraps an inner view so that its value can be present or absent. A deck holds two pages, one with
 * a placeholder and a provide button, the other with the inner editor and a button back to the
 * default; buttons, clicks and keys all lead to provide or withdraw. Both go through
 * setProvidedState, which switches the page and brings the inner view into line, but the stored
 * flag changes only in store. The title row, when there is one, carries the changed mark that
 * isModified reads.
 */
#include "kwt/view/opt_edit_view.h"

#include "foundation/event.h"
#include "kwt/app/program_instance.h"
#include "kwt/gdi/icon.h"
#include "kwt/panes/deck_pane.h"
#include "kwt/panes/flow_pane.h"
#include "kwt/view/field_title.h"
#include "kwt/widget/compact_buttons.h"
#include "kwt/widget/icombo_box.h"
#include "kwt/widget/label.h"
#include "kwt/widget/static_box.h"
#include "kwt/widget/text_edit.h"
#include "kwt/window/msg_event.h"

#include <windows.h>

namespace {

const int PROVIDE_IMAGE = 325, DEFAULT_IMAGE = 326, PROVIDE_DISABLED = 327, DEFAULT_DISABLED = 328;

// Loaded once by the first optional editor and kept.
IIcon* image(int id)
{
    static IIcon* icons[4] = {nullptr, nullptr, nullptr, nullptr};
    // The four ids must stay consecutive, since the slot is the distance from the first: 327 - 325
    // gives slot 2. A failed load leaves the slot null and is tried again on the next call.
    IIcon*& slot = icons[id - PROVIDE_IMAGE];
    if (!slot) {
        slot = loadIconFromBitmap(programInstance, id, 0);
        if (slot)
            slot->addRef();
    }
    return slot;
}

bool isKeyTarget(IWindow* w) { return w->cast(TYPE_ID_READ_ONLY_TEXT) || w->cast(TYPE_ID_COMBO_BOX); }

} // namespace

// Provided starts true to match the page createEditor shows first; load compares against it and
// switches only on a difference.
OptEditView::OptEditView(const string& title, IView* inner, const string& defaultText, void* defaultValue,
                         IConvertor* convertor)
    : inner(inner), provided(true), title(title), defaultText(defaultText), disableCount(0), showCount(1),
      defaultValue(defaultValue), convertor(convertor), row(0),
      keyListener(createListener<OptEditView>(this, &OptEditView::placeholderKey)),
      charListener(createListener<OptEditView>(this, &OptEditView::placeholderChar)),
      innerKeyListener(createListener<OptEditView>(this, &OptEditView::innerKey)),
      innerCharListener(createListener<OptEditView>(this, &OptEditView::innerChar)),
      provideListener(createListener<OptEditView>(this, &OptEditView::provideClicked)),
      withdrawListener(createListener<OptEditView>(this, &OptEditView::withdrawClicked))
{
}

// The windows are reference counted and may outlive this view, so the handlers that lead back to
// it are detached here.
OptEditView::~OptEditView()
{
    if (placeholder) {
        placeholder->setKeyListener(nullptr);
        placeholder->setCharListener(nullptr);
        placeholder->setClickListener(nullptr);
    }
    if (textField) {
        textField->removeKeyListener(innerKeyListener.get());
        textField->removeCharListener(innerCharListener.get());
    }
    if (comboBox)
        comboBox->removeKeyListener(innerKeyListener.get());
}

void OptEditView::addValueListener(EventListener* listener)
{
    // Registered in both places: the inner view reports edits of the value, while the own list
    // reports switches between present and absent.
    inner->addValueListener(listener);
    valueListeners.add(listener);
}

void OptEditView::removeValueListener(EventListener* listener)
{
    inner->removeValueListener(listener);
    valueListeners.remove(listener);
}

IWindow* OptEditView::createTitle()
{
    if (title.empty())
        return inner->createTitle();
    return createFieldTitle(title + ":");
}

// Looks at the editor itself, then at its direct children, and takes the first text field or combo
// box. A combo box without an editor gets only the key listener.
void OptEditView::attachKeys(IWindow* editor)
{
    IWindow* target = isKeyTarget(editor) ? editor : nullptr;
    for (IWindow* c = editor->getChild(nullptr); c && !target; c = editor->getChild(c))
        if (isKeyTarget(c))
            target = c;
    if (!target)
        return;
    if (ITextEdit* text = static_cast<ITextEdit*>(target->cast(TYPE_ID_READ_ONLY_TEXT))) {
        textField = text;
    } else if (IComboBox* combo = static_cast<IComboBox*>(target->cast(TYPE_ID_COMBO_BOX))) {
        comboBox = combo;
        textField = combo->getEditor();
    }
    if (textField) {
        textField->addKeyListener(innerKeyListener.get());
        textField->addCharListener(innerCharListener.get());
    } else if (comboBox) {
        comboBox->addKeyListener(innerKeyListener.get());
    }
}

IWindow* OptEditView::createEditor(IWindow* title_)
{
    titleWindow = title_;
    fieldTitle = title_ ? fieldTitleOf(title_) : nullptr;
    if (fieldTitle)
        row = fieldTitle->addRow();
    deck = createDeckPane();
    IFlowPane* empty = createFlowPane(1, true, false);
    IFlowPane* full = createFlowPane(1, true, false);
    // The order of the two adds fixes the page numbers: 0 is absent, 1 is present, as
    // setProvidedState expects.
    deck->add(empty);
    deck->add(full);
    deck->show(1);
    IWindow* editor = inner->createEditor(title_);
    // Without a separate editor window no placeholder or key target exists, so the other methods
    // test these for null.
    if (editor && editor != TITLE_IS_FIELD) {
        full->add(editor);
        if (!defaultText.empty())
            full->add(createLabel(" " + defaultText, true));
        placeholder = createStaticBox(string(), 0);
        placeholder->setForeground(SysColor(COLOR_3DDKSHADOW));
        placeholder->setClickListener(provideListener.get());
        placeholder->setKeyListener(keyListener.get());
        placeholder->setCharListener(charListener.get());
        empty->add(placeholder.get());
        attachKeys(editor);
    }
    provideButton = createCompactButtons(image(PROVIDE_IMAGE), image(PROVIDE_DISABLED), 1);
    provideButton->setButtonTooltip(0, string("Provide new value"));
    provideButton->addButtonListener(0, provideListener.get());
    empty->add(provideButton.get());
    defaultButton = createCompactButtons(image(DEFAULT_IMAGE), image(DEFAULT_DISABLED), 1);
    defaultButton->setButtonTooltip(0, string("Set to default"));
    defaultButton->addButtonListener(0, withdrawListener.get());
    full->add(defaultButton.get());
    return deck.get();
}

void OptEditView::setState(unsigned int state)
{
    if (fieldTitle)
        fieldTitle->setState(row, state);
}

void OptEditView::setProvidedState(bool p)
{
    provided = p;
    if (deck)
        deck->show(p ? 1 : 0);
    setProvided(p);
    if (p) {
        // An inner view with an unstored edit gets syncValue, so that the edit is not loaded over.
        if (inner->isModified())
            inner->syncValue();
        else
            inner->load();
    } else if (!inner->isValid()) {
        // A withdrawn value must not leave the title marked invalid.
        inner->load();
    }
}

void OptEditView::load()
{
    bool s = hasStoredValue();
    // When the value is absent both in store and on screen, the inner view is left alone.
    if (s == provided) {
        if (s)
            inner->load();
    } else {
        setProvidedState(s);
    }
    if (convertor && placeholder)
        placeholder->setText(s ? string() : convertor->format(defaultValue));
    setState(FIELD_UNCHANGED);
    tell();
}

void OptEditView::store()
{
    if (isEnabled() && showCount >= 1) {
        // The flag is written before the inner value. A field that is enabled but hidden skips
        // both, and the load at the end takes the stored state again.
        storeProvided(provided);
        if (provided)
            inner->store();
        setState(FIELD_UNCHANGED);
        return;
    }
    // A disabled optional field is stored as not provided.
    if (!isEnabled())
        storeProvided(false);
    load();
}

bool OptEditView::isModified()
{
    // Providing and withdrawing mark only the title row, so the inner view's answer alone would
    // miss them.
    if (fieldTitle && fieldTitle->isModified(row))
        return true;
    return inner->isModified();
}

void OptEditView::provide()
{
    if (disableCount < 0)
        return;
    // The page is switched before the focus is requested, because a window on a hidden page cannot
    // take it.
    setProvidedState(true);
    setState(FIELD_CHANGED);
    if (textField)
        textField->requestFocus();
    else if (comboBox)
        comboBox->requestFocus();
    else if (deck)
        deck->requestFocus();
    tell();
}

void OptEditView::withdraw()
{
    setProvidedState(false);
    setState(FIELD_CHANGED);
    // The placeholder on the deck's page takes the focus, so that typing on
    // it provides again.
    if (placeholder)
        placeholder->requestFocus();
    else if (deck)
        deck->requestFocus();
    tell();
}

void OptEditView::enable()
{
    if (fieldTitle)
        fieldTitle->enable();
    inner->enable();
    // The count is 0 when enabled and negative when disabled: after two disables it is -2, and
    // only the second enable reaches 0. The title and inner view get every call, so their calls
    // stay paired as well.
    if (++disableCount != 0)
        return;
    if (placeholder)
        placeholder->setEnabled(true);
    if (provideButton)
        provideButton->setEnabled(true);
    if (defaultButton)
        defaultButton->setEnabled(true);
    tell();
}

void OptEditView::disable()
{
    if (fieldTitle)
        fieldTitle->disable();
    inner->disable();
    if (--disableCount != -1)
        return;
    if (placeholder)
        placeholder->setEnabled(false);
    if (provideButton)
        provideButton->setEnabled(false);
    if (defaultButton)
        defaultButton->setEnabled(false);
    tell();
}

void OptEditView::show()
{
    if (++showCount != 1)
        return;
    inner->show();
    if (titleWindow)
        titleWindow->setVisible(true);
    if (deck)
        deck->setVisible(true);
    tell();
}

void OptEditView::hide()
{
    // Unlike disable, the inner view hears only of the step from 1 to 0.
    if (showCount-- != 1)
        return;
    inner->hide();
    if (titleWindow)
        titleWindow->setVisible(false);
    if (deck)
        deck->setVisible(false);
    tell();
}

bool OptEditView::isVisible() { return deck && deck->isVisible(); }

void OptEditView::placeholderKey(IEvent* event)
{
    if (static_cast<MsgEvent*>(event)->getWParam() == VK_INSERT)
        provide();
}

void OptEditView::placeholderChar(IEvent* event)
{
    char c = static_cast<char>(static_cast<MsgEvent*>(event)->getWParam());
    // Backspace in an empty field withdraws and moves the focus here; without this test a repeated
    // backspace would provide the value again.
    if (c == '\b')
        return;
    provide();
    // Typing on the placeholder starts the value with that character.
    if (c != ' ')
        if (HWND focus = GetFocus())
            SendMessageA(focus, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
}

// Having no text field counts as empty, so Delete on a plain combo box withdraws at once.
bool OptEditView::innerTextEmpty() { return !textField || textField->getText().empty(); }

void OptEditView::innerKey(IEvent* event)
{
    if (static_cast<MsgEvent*>(event)->getWParam() == VK_DELETE && innerTextEmpty())
        withdraw();
}

// Backspace arrives as a character, but Delete produces none, which is why the two are caught in
// separate handlers.
void OptEditView::innerChar(IEvent* event)
{
    if (static_cast<MsgEvent*>(event)->getWParam() == '\b' && innerTextEmpty())
        withdraw();
}

IView* optEditView(unsigned char* present, const string& title, IView* inner, const string& defaultText,
                   IConvertor* convertor)
{
    return new OptFlagEditView(present, title, inner, defaultText, convertor);
}
