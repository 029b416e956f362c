// Winsock's header comes before the system's own.
#include <winsock2.h>

#include "kwt/view/ip_address_view.h"

#include "foundation/event.h"
#include "kwt/model/empty_event.h"
#include "kwt/view/field_title.h"
#include "kwt/widget/host_lookup.h"
#include "kwt/widget/ip_address_edit.h"
#include "kwt/widget/text_edit.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/null_window.h"
#include "views/ip4_text.h"

namespace {
const unsigned int LOOKUP_REPLY = 0x8001;
}

IpAddressView::IpAddressView(const string& title, void* value, IConvertor* convertor, unsigned int width)
    : title(title), value(value), convertor(convertor), width(width), row(0),
      changeListener(createListener<IpAddressView>(this, &IpAddressView::changed)),
      replyListener(createListener<IpAddressView>(this, &IpAddressView::answered)), disableCount(0), showCount(1),
      lookup(nullptr), resolvedAddress(0)
{
}

IpAddressView::~IpAddressView()
{
    // The lookup's buffer lives on in the lookup list until its reply.
    cancelLookup();
    // The editor is reference-counted and may outlive this view, while its listeners call back
    // into the view.
    if (editor) {
        editor->removeChangeListener(changeListener.get());
        if (blurListener)
            editor->removeBlurListener(blurListener.get());
    }
    if (replyWindow)
        replyWindow->destroy();
}

IWindow* IpAddressView::createTitle() { return createFieldTitle(title + ":"); }

IWindow* IpAddressView::createEditor(IWindow* title_)
{
    titleWindow = title_;
    // Without a field title the states have nowhere to go: isModified() stays false, and leaving
    // the field then starts no lookup.
    fieldTitle = title_ ? fieldTitleOf(title_) : nullptr;
    if (fieldTitle)
        row = fieldTitle->addRow();
    editor = createIPAddressEdit();
    if (width != 0)
        editor->setColumns(width);
    blurListener = createListener<IpAddressView>(this, &IpAddressView::blurred);
    editor->addChangeListener(changeListener.get());
    editor->addBlurListener(blurListener.get());
    return editor.get();
}

string IpAddressView::text() { return editor ? editor->getText() : string(); }

void IpAddressView::setState(unsigned int state)
{
    if (fieldTitle)
        fieldTitle->setState(row, state);
}

void IpAddressView::changed(IEvent*)
{
    if (!isEnabled())
        return;
    setState(FIELD_CHANGED);
    // The pending lookup was for the old text, so its answer must not count for the new one.
    cancelLookup();
}

void IpAddressView::blurred(IEvent*)
{
    if (isModified() && !convertor->validate(text())) {
        setState(FIELD_CHANGED_INVALID);
        isValidating(validationListener.get());
    }
}

void IpAddressView::load()
{
    if (!editor)
        return;
    bool wasDisabled = !editor->isEnabled();
    if (wasDisabled)
        editor->setEnabled(true);
    // Setting the text with the listener attached would mark the loaded value as an edit.
    editor->removeChangeListener(changeListener.get());
    editor->setText(convertor->format(value));
    editor->addChangeListener(changeListener.get());
    setState(convertor->validate(text()) ? FIELD_UNCHANGED : FIELD_INVALID);
    cancelLookup();
    if (wasDisabled)
        editor->setEnabled(false);
}

bool IpAddressView::isValid()
{
    string t = text();
    if (convertor->validate(t))
        return true;
    // A name passes only if it is the one last looked up and its answer is in. The address of an
    // earlier name stays in resolvedAddress while a new lookup runs, hence the test for a pending
    // one.
    return !t.empty() && t == lookedUpName && !lookup && resolvedAddress != 0;
}

void IpAddressView::reportError(string& title_, string& text_)
{
    title_ = "Wrong " + title;
    text_ = "Error in " + title + " - ip address expected!";
}

bool IpAddressView::isValidating(EventListener* listener)
{
    validationListener = listener;
    // A running lookup is kept; only the listener to be told at its end is replaced.
    if (lookup)
        return true;
    string t = text();
    // A valid address needs no lookup, and a name already answered is not asked for again, even if
    // it failed.
    if (convertor->validate(t) || t == lookedUpName)
        return false;
    lookedUpName = t;
    if (!replyWindow)
        replyWindow = createNullWindow(LOOKUP_REPLY, replyListener.get());
    HWND window = replyWindow ? replyWindow->getHandle() : nullptr;
    lookup = window ? startAddressLookup(window, LOOKUP_REPLY, t.c_str()) : nullptr;
    if (!lookup) {
        // No lookup could start: the name stays unresolved.
        resolvedAddress = 0;
        setState(FIELD_CHANGED_INVALID);
        return false;
    }
    return true;
}

void IpAddressView::answered(IEvent* event)
{
    MsgEvent* reply = static_cast<MsgEvent*>(event);
    HANDLE handle = reinterpret_cast<HANDLE>(reply->getWParam());
    unsigned long address = 0;
    // Every reply frees its buffer; only the pending lookup's counts.
    if (!takeAddressLookupReply(handle, WSAGETASYNCERROR(reply->getLParam()), &address) || handle != lookup)
        return;
    // Zero means the name was not resolved. lookedUpName is kept in both cases, so isValid() can
    // match the text against the answer.
    if (address != 0) {
        resolvedAddress = address;
        setState(FIELD_CHANGED);
    } else {
        if (text() == lookedUpName)
            setState(FIELD_CHANGED_INVALID);
        resolvedAddress = 0;
    }
    // Cleared before the listener is told, so that isValid() already sees the finished result when
    // called from there. The local reference keeps the listener alive if the call replaces
    // validationListener.
    lookup = nullptr;
    if (validationListener) {
        Reference<EventListener> told(validationListener);
        Reference<IEvent> e(createEmptyEvent());
        told->onEvent(e.get());
    }
}

void IpAddressView::cancelLookup()
{
    if (!lookup)
        return;
    cancelHostLookup(lookup);
    lookup = nullptr;
    // Forgetting the name lets the same text be looked up afresh; otherwise isValidating() would
    // take it as answered.
    lookedUpName = string();
}

void IpAddressView::store()
{
    // A disabled or hidden field drops its edits and shows the record's value again, leaving the
    // record as it is.
    if (!isEnabled() || !isVisible()) {
        load();
        return;
    }
    string t = text();
    // For a resolved name the convertor gets the text of the address, not the name.
    if (!t.empty() && t == lookedUpName && resolvedAddress != 0)
        convertor->parse(value, ip4Text(resolvedAddress));
    else
        convertor->parse(value, t);
    setState(FIELD_UNCHANGED);
}

void IpAddressView::enable()
{
    if (fieldTitle)
        fieldTitle->enable();
    // The count runs downwards from 0: two disable() calls give -2, the first enable() gives -1
    // and changes nothing, and the second reaches 0 and enables the editor.
    if (++disableCount == 0 && editor)
        editor->setEnabled(true);
}

void IpAddressView::disable()
{
    if (fieldTitle)
        fieldTitle->disable();
    if (--disableCount == -1 && editor)
        editor->setEnabled(false);
}

void IpAddressView::show()
{
    if (++showCount != 1)
        return;
    if (titleWindow)
        titleWindow->setVisible(true);
    if (editor)
        editor->setVisible(true);
}

void IpAddressView::hide()
{
    if (showCount-- != 1)
        return;
    if (titleWindow)
        titleWindow->setVisible(false);
    if (editor)
        editor->setVisible(false);
}

bool IpAddressView::isVisible() { return editor && editor->isVisible(); }

IView* ipAddressView(const string& title, void* value, IConvertor* convertor)
{
    return new IpAddressView(title, value, convertor, 0);
}
