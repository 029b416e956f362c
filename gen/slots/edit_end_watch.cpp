// The end of an edit in a view's text box: the box loses the focus, or Enter
// is pressed in it. The watch lives in the box's listener lists and holds
// the one it tells; when the box goes it leaves them first, so the focus
// the box gives up as it goes tells nobody.
#include <windows.h>

#include "foundation/type_ids.h"
#include "gen/slots/slot_ui.h"
#include "kwt/widget/text_edit.h"
#include "kwt/window/msg_event.h"

namespace {

class EditEndWatch : public EventListener {
public:
    EditEndWatch(ITextEdit* b, EventListener* t) : box(b), told(t) {}
    void start()
    {
        Reference<EventListener> blur(createRefListener<EditEndWatch>(this, &EditEndWatch::onLeft));
        Reference<EventListener> key(createRefListener<EditEndWatch>(this, &EditEndWatch::onKey));
        Reference<EventListener> destroyed(createRefListener<EditEndWatch>(this, &EditEndWatch::onGone));
        left = blur.get();
        keys = key.get();
        gone = destroyed.get();
        box->addBlurListener(left);
        box->addKeyListener(keys);
        box->addDestroyListener(gone);
    }
    void onEvent(IEvent*) override {}

private:
    void onLeft(IEvent* event)
    {
        if (box)
            told->onEvent(event);
    }
    void onKey(IEvent* event)
    {
        if (box && static_cast<MsgEvent*>(event)->getWParam() == VK_RETURN)
            told->onEvent(event);
    }
    void onGone(IEvent*)
    {
        if (!box)
            return;
        Reference<EditEndWatch> keep(this);
        ITextEdit* was = box;
        box = nullptr;
        was->removeBlurListener(left);
        was->removeKeyListener(keys);
        was->removeDestroyListener(gone);
    }

    ITextEdit* box; // while it lives
    Reference<EventListener> told;
    EventListener* left; // each held by the box's list, each holding this
    EventListener* keys;
    EventListener* gone;
};

} // namespace

bool slotOnEditEnd(IView* view, EventListener* ended)
{
    ITextEdit* box = view ? static_cast<ITextEdit*>(view->cast(TYPE_ID_EDIT_BOX)) : nullptr;
    if (!box || !box->isEditable() || !ended)
        return false;
    Reference<EditEndWatch> watch(new EditEndWatch(box, ended));
    watch->start();
    return true;
}
