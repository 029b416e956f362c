/*
 * Makes lists whose values the device supplies for the present values of other form fields. The
 * recipe keeps its own copy of the description and makes a list per object and form. The list
 * listens to the bound views, sends a request through the installed sender when their values have
 * changed, and gets the answer through a reply sink. Requests are not waited for: readers get the
 * values held at that moment, and a list-changed event tells them to read again.
 */
#include "views/device_query.h"

#include "foundation/event.h"
#include "foundation/hook.h"
#include "foundation/stream.h"
#include "kwt/model/event_source.h"
#include "kwt/view/iview.h"
#include "kwt/view/object_views.h"
#include "views/form_enums.h"

#include <stdio.h>

namespace {

DeviceQuerySender installed = nullptr;

const uint32_t MAX_PATH_IDS = 4;
const uint32_t NO_VALUE = 0xFFFFFFFFu;
// The low 27 bits of a key hold the id and the bits above it the type: id 5 gives 0x08000005 as a
// u32 field and 0x88000005 as a u32 array.
const uint32_t FIELD_ID_BITS = 0x07FFFFFFu;
// The type bits of a u32 field and of a u32 array in a message key.
const uint32_t U32_FIELD = 0x08000000u;
const uint32_t U32_ARRAY = 0x88000000u;

class QueryList;

// One reply sink per request, so that a late reply to an earlier request
// is told apart from the reply to the latest one.
class ReplySink : public IDeviceQueryReply {
public:
    ReplySink(QueryList* list, uint32_t sequence) : list(list), sequence(sequence) {}
    void onReply(const nv::message& reply) override;
    QueryList* list; // cleared when the list goes
    uint32_t sequence;
};

class QueryList : public IEnum {
public:
    // The query and path are borrowed from the recipe, and the object and form are not counted, so
    // all of them must outlive the list.
    QueryList(const queryenum& q, const unsigned int* path, IObject* object, IObjectViews* form)
        : query(q), path(path), object(object), form(form), changes(createEventSource()),
          fieldListener(createListener<QueryList>(this, &QueryList::fieldChanged)), bound(false), sequence(0)
    {
    }
    ~QueryList() override
    {
        // The sender may still hold the sink; with its back pointer cleared, a late reply does
        // nothing instead of reaching a deleted list.
        if (pending)
            pending->list = nullptr;
        for (Binding& b : bindings)
            b.view->removeValueListener(fieldListener.get());
    }

    void values(vector<unsigned int>& list) override
    {
        // The first use binds the views and sends the first request; later requests come from
        // field changes. Until a reply is in, the list is empty.
        if (!bound)
            run();
        for (uint32_t v : current)
            list.add(v);
    }
    bool name(unsigned int value, string* text) override
    {
        if (!bound)
            run();
        for (uint32_t v : current)
            if (v == value) {
                // Room enough: the largest value, 4294967295, takes ten digits and the terminator.
                char buffer[16];
                snprintf(buffer, sizeof buffer, "%u", value);
                *text = buffer;
                return true;
            }
        return false;
    }
    unsigned int getFontStyle(unsigned int value) override
    {
        for (uint32_t v : bold)
            if (v == value)
                return 1;
        return 0;
    }
    IListener* notifier() override { return changes.get(); }

    void replied(uint32_t replySequence, const nv::message& reply)
    {
        pending = nullptr;
        // An answer to an earlier request must not replace a later one's.
        if (replySequence != sequence)
            return;
        current = reply.getU32Array(U32_ARRAY | (query.valuesid & FIELD_ID_BITS));
        uint32_t boldKey = U32_ARRAY | (query.bvaluesid & FIELD_ID_BITS);
        if (query.bvaluesid != NO_VALUE && reply.hasArray(boldKey))
            bold = reply.getU32Array(boldKey);
        Reference<IEvent> e(createListChangedEvent());
        changes->fire(e.get());
    }

private:
    struct Binding {
        Reference<IView> view;
        uint32_t field;
        uint32_t last;
    };

    bool bind()
    {
        // Set before the search, so a failed bind is not tried again on each use; the broken flag
        // then keeps run from sending.
        bound = true;
        for (const QueryParam& p : query.params) {
            // A nameless parameter stands for the object's own id and has no view to follow.
            if (!p.name)
                continue;
            IView* view = form ? form->find(p.name) : nullptr;
            if (!view) {
                // From the device's descriptor: no list instead of a stop.
                logStream << "unknown view <" << p.name << ">" << endl;
                // The views bound before the unknown one are let go, so that no field change
                // reaches a list that cannot ask.
                for (Binding& b : bindings)
                    b.view->removeValueListener(fieldListener.get());
                bindings.clear();
                broken = true;
                return false;
            }
            view->addValueListener(fieldListener.get());
            // The last value starts as "no value", so the first real value counts as a change.
            Binding b = {view, U32_FIELD | (p.id & FIELD_ID_BITS), NO_VALUE};
            bindings.add(b);
        }
        return true;
    }

    void run()
    {
        if (broken || (!bound && !bind()))
            return;
        nv::message request;
        bool changed = false;
        for (Binding& b : bindings) {
            // A view without a live value counts as no value.
            const uint32_t* live = static_cast<const uint32_t*>(b.view->getValue());
            uint32_t v = live ? *live : NO_VALUE;
            if (v == NO_VALUE)
                return;
            request.setU32(b.field, v);
            if (v != b.last)
                changed = true;
            b.last = v;
        }
        if (!changed && !bindings.empty())
            return;
        // Without bound fields nothing can change the question, so it is asked once only.
        if (bindings.empty() && sent)
            return;
        sent = true;
        uint32_t objectField = NO_VALUE;
        for (const QueryParam& p : query.params)
            if (!p.name)
                objectField = U32_FIELD | (p.id & FIELD_ID_BITS);
        if (!installed)
            return;
        // A newer request replaces the one under way: the old sink is cut off and its reply is
        // ignored.
        if (pending)
            pending->list = nullptr;
        // The sink is stored before the sender runs, so the list holds a reference to it
        // throughout the call.
        pending = new ReplySink(this, ++sequence);
        installed(path, query.cmd, request, objectField, object, pending.get());
    }

    void fieldChanged(IEvent*) { run(); }

    const queryenum& query;
    const unsigned int* path;
    IObject* object;
    IObjectViews* form;
    Reference<EventSource> changes;
    Reference<EventListener> fieldListener;
    vector<Binding> bindings;
    vector<uint32_t> current;
    vector<uint32_t> bold;
    Reference<ReplySink> pending;
    bool bound;
    bool broken = false;
    bool sent = false;
    uint32_t sequence;
};

void ReplySink::onReply(const nv::message& reply)
{
    if (list)
        list->replied(sequence, reply);
}

// Before any object: no values, every value named by its decimal text.
class NumberNames : public IEnum {
public:
    void values(vector<unsigned int>&) override {}
    bool name(unsigned int value, string* text) override
    {
        char buffer[16];
        snprintf(buffer, sizeof buffer, "%u", value);
        *text = buffer;
        return true;
    }
    IListener* notifier() override { return nullptr; }
};

// Owns the description for the lists it makes. They refer to its members directly, so it must stay
// alive as long as they do.
class QueryEnum : public CEnum {
public:
    explicit QueryEnum(const queryenum& q) : query(q)
    {
        uint32_t n = 0;
        // Stops at the terminator or after four ids: {3, 7, 0xFFFFFFFF} keeps two. The array has a
        // fifth place so that the terminator fits after a full path.
        while (q.path && n < MAX_PATH_IDS && q.path[n] != NO_VALUE) {
            path[n] = q.path[n];
            ++n;
        }
        path[n] = NO_VALUE;
        // The copied struct still points to the caller's path, which need not last; from here on
        // it points to the copy.
        query.path = path;
    }
    ~QueryEnum() override
    {
        // Copying the parameters copied only the name pointers, so the names now belong to this
        // recipe and one description must not feed two of them.
        for (QueryParam& p : query.params)
            delete[] p.name;
    }
    // The shared list, kept by the base: numbers by their decimal texts.
    IEnum* create() override { return new NumberNames(); }
    IEnum* getEnumFor(IObject* object, IObjectViews* form) override { return new QueryList(query, path, object, form); }

private:
    queryenum query;
    unsigned int path[MAX_PATH_IDS + 1];
};

} // namespace

DeviceQuerySender setDeviceQuerySender(DeviceQuerySender sender) { return exchangeHook(installed, sender); }

CEnum* cenum(const queryenum& q) { return new QueryEnum(q); }
