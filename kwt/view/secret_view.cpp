/*
 * Puts a masked text field and its check box in one row. createTitle makes the box, wraps its
 * checked state as an IValue and hands that to the inner view, which then listens to the box
 * directly; no code here passes clicks on. createEditor places both in a flow pane. The box's
 * state alone goes through saveState and restoreState, never the secret.
 */
#include "kwt/view/secret_view.h"

#include "kwt/panes/flow_pane.h"
#include "kwt/persist/settings_message.h"
#include "kwt/persist/settings_values.h"
#include "kwt/view/secret_edit_view.h"
#include "kwt/widget/check_box.h"
#include "kwt/widget/text_edit.h"

namespace {

// The longest key a settings message can hold.
const uint32_t MAX_SETTINGS_KEY = 255;

// The Hide box's checked state as a watched value.
class CheckedValue : public IValue {
public:
    explicit CheckedValue(CheckBox* box) : box(box) {}
    // The reader takes this pointer as a bool and looks through it anew at each change, so it must
    // point at the live state.
    void* getValue() override { return box->getValuePointer(); }
    void addValueListener(EventListener* listener) override { box->addListener(listener); }
    void removeValueListener(EventListener* listener) override { box->removeListener(listener); }

private:
    Reference<CheckBox> box;
};

} // namespace

SecretView::SecretView(const string& title, void* value, IConvertor* convertor)
    : title(title), value(value), convertor(convertor), showCount(1)
{
}

void* SecretView::cast(unsigned int id)
{
    // IPersistent is a second base, so the pointer has to be adjusted by this cast before it
    // becomes void*.
    if (id == TYPE_ID_PERSISTENT)
        return static_cast<IPersistent*>(this);
    return IView::cast(id);
}

IWindow* SecretView::createTitle()
{
    hideBox = createCheckBox(string("Hide"));
    // Checked before the inner view is made, so the secret starts out masked.
    hideBox->setChecked(true);
    Reference<IValue> hidden(new CheckedValue(hideBox.get()));
    inner = secretEditView(title, value, convertor, false, hidden.get());
    return inner->createTitle();
}

IWindow* SecretView::createEditor(IWindow* titleWindow)
{
    // Called without a title first, the box and inner view are still needed; the title window made
    // here is not used.
    if (!inner)
        createTitle();
    pane = createFlowPane(12, false, false);
    IWindow* editor = inner->createEditor(titleWindow);
    if (editor && editor != TITLE_IS_FIELD) {
        if (ITextEdit* text = static_cast<ITextEdit*>(editor->cast(ITextEdit::TYPE_ID)))
            text->setColumns(15);
        pane->add(editor);
    }
    pane->add(hideBox.get());
    return pane.get();
}

void SecretView::show()
{
    inner->show();
    // The count is kept even before the pane exists, and the pane changes only on the step between
    // 0 and 1.
    if (++showCount == 1 && pane)
        pane->setVisible(true);
}

void SecretView::hide()
{
    inner->hide();
    if (showCount-- == 1 && pane)
        pane->setVisible(false);
}

bool SecretView::isVisible() { return pane && pane->isVisible(); }

void SecretView::restoreState(IMessage* message)
{
    unsigned int hidden = 0;
    // With no readable entry the box keeps its state, which is checked after createTitle.
    if (hideBox && getU32(message->get(title), &hidden))
        hideBox->setChecked(hidden != 0);
}

// A field that is hidden, or whose box was never made, writes nothing either.
void SecretView::saveState(IMessage* message, unsigned int)
{
    // A key the settings cannot hold would spoil the whole message: such a
    // field keeps no Hide state.
    if (showCount <= 0 || !hideBox || title.empty() || title.length() > MAX_SETTINGS_KEY)
        return;
    message->set(title, packData(hideBox->isChecked() ? 1u : 0u));
}

IView* secretView(const string& title, void* value, IConvertor* convertor)
{
    return new SecretView(title, value, convertor);
}
