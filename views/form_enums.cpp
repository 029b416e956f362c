/*
 * Builds enumerations whose answers depend on the edited object or on a field of its form. A
 * descriptor owns the nested descriptor, names and predicates it was given; its getEnumFor makes a
 * list bound to one object, around an inner list made for the same object and form where it nests
 * one. Lists work out their answers when asked, so a change event only tells listeners to ask
 * again. The object is held by plain pointer and must stay alive while a list is used.
 */
#include "views/form_enums.h"

#include "foundation/event.h"
#include "foundation/predicate.h"
#include "foundation/stream.h"
#include "kwt/model/enum_event.h"
#include "kwt/model/event_source.h"
#include "kwt/view/iview.h"
#include "kwt/view/object_views.h"
#include "views/joined_notifier.h"
#include "views/object_watch.h"
#include "views/slot_ref.h"

#include <stdio.h>

IEvent* createListChangedEvent() { return createEnumEvent(4, 0xFFFFFFFFu, false); }

namespace {

// The view of a field of the form, or null (logged): descriptors come from
// the device, so a form without the field gives no list instead of
// stopping the program.
IView* fieldView(IObjectViews* form, const char* name)
{
    IView* view = form && name ? form->find(name) : nullptr;
    if (!view)
        logStream << "unknown view <" << (name ? name : "") << ">" << endl;
    return view;
}

// Every change of the object but its removal may change what a list shows.
bool changesShownValues(IEvent* event)
{
    // A null event counts as a change; any other event must be an IEnumEvent, since the cast is
    // unchecked.
    return !event || static_cast<IEnumEvent*>(event)->getType() != OBJECT_REMOVED_KIND;
}

void fireListChanged(EventSource* changes)
{
    Reference<IEvent> e(createListChangedEvent());
    changes->fire(e.get());
}

// --- filtered list ---

class FilteredList : public IEnum {
public:
    // The tests read either the "on" field or the object, so only that one is followed: with a
    // field the watcher gets a null object. The inner notifier is joined in because the names come
    // from the inner list and can change on their own.
    FilteredList(IEnum* inner, const vector<EnumFilterEntry>& filters, IObject* object, IView* on)
        : inner(inner), filters(filters), object(object), on(on), changes(createEventSource()),
          onChanged(createListener<FilteredList>(this, &FilteredList::changed)),
          joined(joinNotifiers(inner ? inner->notifier() : nullptr, changes.get())),
          objectChanged(createListener<FilteredList>(this, &FilteredList::objectChanges)),
          watcher(on ? nullptr : object, objectChanged.get())
    {
        if (on)
            on->addValueListener(onChanged.get());
    }
    ~FilteredList() override
    {
        // The listener calls back into this list, so the view must let go of it before the members
        // are released.
        if (on)
            on->removeValueListener(onChanged.get());
    }

    void values(vector<unsigned int>& list) override
    {
        // A view without a live value counts as no value: only the entries
        // without a test pass.
        const void* x = on ? on->getValue() : static_cast<const void*>(object);
        // The ids come from the filters, in their order, and the inner list is not asked whether
        // it has them. They are added behind what the caller's vector already holds. With entries
        // 1 (no test), 2 (test fails) and 3 (test passes), 1 and 3 are added; with no live value,
        // only 1.
        for (const EnumFilterEntry& e : filters)
            if (!e.pred || (x && e.pred->test(x)))
                list.add(e.id);
    }
    bool name(unsigned int value, string* text) override { return inner && inner->name(value, text); }
    IListener* notifier() override { return joined.get(); }

private:
    void changed(IEvent*) { fireListChanged(changes.get()); }
    // Without an "on" field the tests read the object itself.
    void objectChanges(IEvent* event)
    {
        if (changesShownValues(event))
            fireListChanged(changes.get());
    }

    Reference<IEnum> inner;
    // Borrowed from the descriptor, which deletes the predicates with itself: it has to outlive
    // each list it made.
    const vector<EnumFilterEntry>& filters;
    IObject* object;
    Reference<IView> on;
    Reference<EventSource> changes;
    Reference<EventListener> onChanged;
    Reference<IListener> joined;
    Reference<EventListener> objectChanged;
    // Declared last, so that it is built after the listener it is given and destroyed before that
    // listener and the event source.
    ObjectWatcher watcher;
};

class FilteredListEnum : public CEnum {
public:
    explicit FilteredListEnum(const enumfilter& f) : values(f.values), filters(f.filters), on(f.on) {}
    ~FilteredListEnum() override
    {
        delete values;
        // The enumfilter this was copied from still holds the same pointers; only the descriptor
        // frees them.
        for (EnumFilterEntry& e : filters)
            delete e.pred;
        delete[] on;
    }
    IEnum* create() override { return nullptr; }
    // Without an object or a form there is nothing to test, so this is the inner list unfiltered.
    IEnum* getEnum() override { return values ? values->getEnum() : nullptr; }
    IEnum* getEnumFor(IObject* object, IObjectViews* form) override
    {
        // The field is looked up before the inner list is made, so that a missing field can return
        // with nothing to release.
        IView* view = nullptr;
        if (on && !(view = fieldView(form, on)))
            return nullptr;
        IEnum* inner = values ? values->getEnumFor(object, form) : nullptr;
        return new FilteredList(inner, filters, object, view);
    }

private:
    CEnum* values;
    vector<EnumFilterEntry> filters;
    char* on;
};

// --- offset texts ---

class OffsetList : public IEnum {
public:
    OffsetList(IEnum* inner, IObject* object, const char* slot) : inner(inner), object(object), ref(slot) {}

    void values(vector<unsigned int>& list) override
    {
        if (inner)
            inner->values(list);
    }
    bool name(unsigned int value, string* text) override { return inner && inner->name(value, text); }
    string getText(unsigned int value) override
    {
        // The offset is read on each call and the sum is unsigned: value 5 with offset 100 gives
        // "105". A missing or zero offset gives an empty text. Ten digits and the zero fit the
        // buffer.
        const uint32_t* offset = static_cast<const uint32_t*>(ref.getField(object, SLOT_FIELD_U32));
        if (!offset || *offset == 0)
            return string();
        char text[16];
        snprintf(text, sizeof text, "%u", value + *offset);
        return string(text);
    }
    unsigned int getFontStyle(unsigned int value) override { return inner ? inner->getFontStyle(value) : 0; }
    IListener* notifier() override { return inner ? inner->notifier() : nullptr; }

private:
    Reference<IEnum> inner;
    IObject* object;
    ASlotRef ref;
};

class OffsetListEnum : public CEnum {
public:
    explicit OffsetListEnum(const offsetenum& o) : values(o.values), slot(o.slot) {}
    ~OffsetListEnum() override
    {
        delete values;
        delete[] slot;
    }
    IEnum* create() override { return nullptr; }
    IEnum* getEnum() override { return values ? values->getEnum() : nullptr; }
    IEnum* getEnumFor(IObject* object, IObjectViews* form) override
    {
        return new OffsetList(values ? values->getEnumFor(object, form) : nullptr, object, slot);
    }

private:
    CEnum* values;
    char* slot;
};

// --- lists of the object ---

class ObjectLists : public IEnum {
public:
    ObjectLists(IObject* object, const char* values, const char* names)
        : object(object), valuesRef(values), namesRef(names), changes(createEventSource()),
          objectChanged(createListener<ObjectLists>(this, &ObjectLists::objectChanges)),
          watcher(object, objectChanged.get())
    {
    }

    void values(vector<unsigned int>& list) override
    {
        // Empties the vector even when the object has no value list, so the caller's earlier
        // contents never pass for this object's values.
        list.clear();
        if (const vector<unsigned int>* v = valueList())
            list = *v;
    }
    bool name(unsigned int value, string* text) override
    {
        const vector<unsigned int>* v = valueList();
        const vector<string>* n = static_cast<const vector<string>*>(namesRef.getField(object, SLOT_FIELD_TEXT_LIST));
        if (!v || !n)
            return false;
        // The two lists belong together by index, and the first match wins. With values 7, 9 and
        // the single name "a", 7 is "a" and 9 has no name.
        for (uint32_t i = 0; i < v->size(); ++i)
            if ((*v)[i] == value && i < n->size()) {
                *text = (*n)[i];
                return true;
            }
        return false;
    }
    IListener* notifier() override { return changes.get(); }

private:
    void objectChanges(IEvent* event)
    {
        if (changesShownValues(event))
            fireListChanged(changes.get());
    }
    const vector<unsigned int>* valueList()
    {
        return static_cast<const vector<unsigned int>*>(valuesRef.getField(object, SLOT_FIELD_U32_LIST));
    }

    IObject* object;
    ASlotRef valuesRef;
    ASlotRef namesRef;
    Reference<EventSource> changes;
    Reference<EventListener> objectChanged;
    ObjectWatcher watcher;
};

class ObjectListsEnum : public CEnum {
public:
    explicit ObjectListsEnum(const slotenum& s) : valuesName(s.values), namesName(s.names) {}
    ~ObjectListsEnum() override
    {
        delete[] valuesName;
        delete[] namesName;
    }
    IEnum* create() override { return nullptr; }
    // Both lists live in the object, so without one there is nothing to show.
    IEnum* getEnum() override { return nullptr; }
    IEnum* getEnumFor(IObject* object, IObjectViews*) override
    {
        return new ObjectLists(object, valuesName, namesName);
    }

private:
    char* valuesName;
    char* namesName;
};

} // namespace

CEnum* cenum(const enumfilter& f) { return new FilteredListEnum(f); }
CEnum* cenum(const offsetenum& o) { return new OffsetListEnum(o); }
CEnum* cenum(const slotenum& s) { return new ObjectListsEnum(s); }
