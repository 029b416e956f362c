#include "gen/slots/autoset_slot.h"

#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/container/session_services.h"
#include "api/object/object.h"
#include "foundation/jsnode.h"
#include "foundation/message_fields.h"
#include "foundation/shared_text.h"
#include "foundation/stream.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_factory.h"
#include "gen/slots/slot_ui.h"
#include "gen/type/ctype.h"
#include "gen/type/run_window_maker.h"
#include "gen/type/slot_master.h"
#include "kwt/box/answer_event.h"
#include "kwt/view/iview.h"
#include "views/skin.h"

namespace {

unsigned char* placeOf(Slot* slot, void* record) { return static_cast<unsigned char*>(record) + slot->offset; }

// Hears the wrapped view's changes and sends them: a choice (a box, a list)
// as it changes, a text box when the user leaves it or presses Enter, so
// that "9000" goes as one value and not as "9", "90" and so on. It lives in
// the view's listener list, or the text box's, so it holds the view without
// a count; a request in flight holds both.
class AutoSetListener : public EventListener {
public:
    AutoSetListener(SAutoSet* s, IView* v, void* r) : slot(s), view(v), record(r), quiet(false) {}
    void onEvent(IEvent*) override;
    void answered(bool yes);
    void send();
    // Loads the view from the record without hearing it.
    void reload()
    {
        quiet = true;
        view->load();
        quiet = false;
    }

    SAutoSet* slot; // its type owns it for the session
    IView* view;
    void* record;
    bool quiet;
};

class AutoSetAnswer : public EventListener {
public:
    AutoSetAnswer(AutoSetListener* l) : listener(l), held(l->view), object(static_cast<IObject*>(l->record)) {}
    void onEvent(IEvent* event) override
    {
        Reference<AutoSetListener> once(listener);
        listener = nullptr;
        if (once)
            once->answered(event && static_cast<AnswerEvent*>(event)->getValue() == 1);
    }

private:
    Reference<AutoSetListener> listener;
    Reference<IView> held;
    Reference<IObject> object;
};

// A refusal shows the error and puts the device's value back.
class AutoSetReply : public EventListener {
public:
    AutoSetReply(AutoSetListener* l, const nv::message& before)
        : listener(l), held(l->view), object(static_cast<IObject*>(l->record)), previous(before)
    {
    }
    void onEvent(IEvent* event) override
    {
        nv::message reply = messageOf(event);
        if (!isError(reply, nullptr, nullptr))
            return;
        string title(listener->slot->label());
        title += " Error";
        showError(title, reply);
        Slot* wrapped = listener->slot->wrapped;
        wrapped->getField()->unpack(previous, placeOf(wrapped, listener->record));
        listener->reload();
    }

private:
    Reference<AutoSetListener> listener;
    Reference<IView> held;
    Reference<IObject> object;
    nv::message previous;
};

void AutoSetListener::onEvent(IEvent*)
{
    if (quiet || !view->isValid() || !view->isModified() || !view->isEnabled())
        return;
    if (!slot->confirm) {
        send();
        return;
    }
    const RunWindowMaker& maker = runWindowMaker();
    if (!maker.confirm) {
        // Nobody can answer: the edit is dropped, nothing is sent unasked.
        reload();
        return;
    }
    Reference<EventListener> answer(new AutoSetAnswer(this));
    maker.confirm(slot->label(), string(slot->confirm), answer.get());
}

void AutoSetListener::answered(bool yes)
{
    if (yes)
        send();
    else
        reload();
}

void AutoSetListener::send()
{
    Slot* wrapped = slot->wrapped;
    IField* field = wrapped->getField();
    IHandler* handler = getGlobalHandler();
    if (!field || !handler || !slot->path)
        return;
    nv::message before;
    field->pack(before, placeOf(wrapped, record));
    quiet = true;
    view->store();
    quiet = false;
    nv::message msg = slot->packValue(record);
    // A row of a table is named by its id; a settings object has none.
    IObject* object = static_cast<IObject*>(record);
    if (object->hasID())
        msg.set(nv::u32_id(STD_ID), object->getID());
    Reference<EventListener> reply(new AutoSetReply(this, before));
    handler->requestCommand(CMD_SET, slot->path, msg, reply.get(), 0);
}

} // namespace

SAutoSet::~SAutoSet()
{
    if (!adopted)
        delete wrapped;
    releaseSharedText(confirm);
}

void SAutoSet::setup(const JSNode* node)
{
    // One walk for its keys and the levels'; the wrapped slot after it.
    const JSNode* wrappedFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "c")) {
            if (!wrappedFrom)
                wrappedFrom = c;
        } else if (isKey(c, "confirm"))
            replaceSharedText(confirm, c);
        else if (isKey(c, "id"))
            nestedId = numberKey(c, AUTOSET_NOT_NESTED);
        else
            readSlotKey(c);
    }
    for (const JSNode* c = wrappedFrom; c && !wrapped; c = keyFrom(c->next, "c")) {
        // The first element of the array; a single node is taken as it is.
        const JSNode* first = c->kind == JSNode::JS_ARRAY ? firstChild(c) : c;
        if (first)
            wrapped = createSlot(first, nullptr);
    }
}

void SAutoSet::realize(SlotMaster* master)
{
    if (CType* type = master->type())
        path = type->getPath();
    if (!wrapped || adopted)
        return;
    adopted = true;
    master->addChild(this, wrapped);
}

nv::message SAutoSet::packValue(void* record)
{
    nv::message value;
    if (wrapped && wrapped->getField())
        wrapped->getField()->pack(value, placeOf(wrapped, record));
    if (nestedId == AUTOSET_NOT_NESTED)
        return value;
    nv::message outer;
    outer.set(nv::message_id(nestedId & 0x07FFFFFFu), value);
    return outer;
}

IView* SAutoSet::addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views)
{
    if (!wrapped)
        return nullptr;
    IView* view = wrapped->addView(skin, pane, record, readOnly, views);
    if (!view)
        view = views.at(wrapped->index);
    if (!view)
        return nullptr;
    views.add(this, view);
    Reference<EventListener> listener(new AutoSetListener(this, view, record));
    if (!slotOnEditEnd(view, listener.get()))
        view->addValueListener(listener.get());
    return view;
}

Slot* makeAutoSetSlot(const JSNode* node)
{
    SAutoSet* slot = new SAutoSet();
    slot->setup(node);
    return slot;
}
