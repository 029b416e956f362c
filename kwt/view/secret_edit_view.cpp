/*
 * Masks or reveals a text field according to a boolean held elsewhere, the switch. The constructor
 * starts listening to the switch, createTextField applies its present state, and switched follows
 * later changes. Listening ends when the field is destroyed or the view goes, whichever is first.
 */
#include "kwt/view/secret_edit_view.h"

#include "foundation/event.h"

SecretEditView::SecretEditView(const string& title, void* value, IConvertor* convertor, bool readOnly,
                               IValue* hideSwitch)
    : TextEditView(title, value, convertor, 0, 1), hideSwitch(hideSwitch),
      switchListener(createListener<SecretEditView>(this, &SecretEditView::switched)),
      destroyListener(createListener<SecretEditView>(this, &SecretEditView::fieldDestroyed)), readOnly(readOnly),
      listening(true)
{
    hideSwitch->addValueListener(switchListener.get());
}

SecretEditView::~SecretEditView()
{
    stopListening();
    // A field that outlives the view must not call back into it.
    if (editor)
        editor->removeDestroyListener(destroyListener.get());
}

void SecretEditView::stopListening()
{
    if (listening)
        hideSwitch->removeValueListener(switchListener.get());
    // Both the destructor and fieldDestroyed come through here; the flag makes the second call do
    // nothing.
    listening = false;
}

bool SecretEditView::secretsHidden()
{
    const bool* hidden = static_cast<const bool*>(hideSwitch->getValue());
    // No value to read: the safe side.
    return !hidden || *hidden;
}

ITextEdit* SecretEditView::createTextField(bool multiLine)
{
    ITextEdit* field = TextEditView::createTextField(multiLine);
    if (readOnly)
        field->setEditable(false);
    // The switch reports only changes, so the starting state has to be read here.
    if (secretsHidden())
        field->setPasswordChar('*');
    field->addDestroyListener(destroyListener.get());
    return field;
}

void SecretEditView::switched(IEvent*)
{
    // The switch can change before the field exists; createTextField then picks the state up.
    if (editor)
        editor->setPasswordChar(secretsHidden() ? '*' : 0);
}

void SecretEditView::fieldDestroyed(IEvent*) { stopListening(); }

IView* secretEditView(const string& title, void* value, IConvertor* convertor, bool readOnly, IValue* hideSwitch)
{
    return new SecretEditView(title, value, convertor, readOnly, hideSwitch);
}
