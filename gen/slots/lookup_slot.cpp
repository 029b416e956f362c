/*
 * Shows for a record a text found in another map: the record's src text is searched among the dst
 * texts of that map's objects, and the match's val text is the result. SLookup reads and checks
 * the path and names, then creates the convertor that does the work. The convertor finds the map
 * on first format, fills its table, and keeps it current from map and source events, which it
 * passes on to its own listeners.
 */
#include "gen/slots/lookup_slot.h"

#include <stdlib.h>

#include "api/container/container_registry.h"
#include "api/container/map_event.h"
#include "api/container/object_map.h"
#include "foundation/event.h"
#include "foundation/jsnode.h"
#include "foundation/shared_text.h"
#include "foundation/vector.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/lookup_reader.h"
#include "gen/slots/lookup_table.h"
#include "gen/slots/record_value.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "gen/slots/slot_path.h"
#include "kwt/model/event_source.h"

namespace {

// The lines the descriptors' own checks name for a lookup without its path
// and without its three slot names.
const int NO_PATH_LINE = 1508;
const int NO_NAMES_LINE = 1509;

IListener* notifierOf(IObject* object, const char* name)
{
    CType* type = object ? object->getCType() : nullptr;
    Slot* s = type ? type->slot(name) : nullptr;
    IConvertor* conv = s ? s->convertor() : nullptr;
    return conv ? conv->notifier() : nullptr;
}

class LookupConvertor : public IConvertor {
public:
    // Path and names are copied, so the convertor does not depend on the slot's storage. The
    // reader keeps the dst and val pointers, so those members must stay declared before it:
    // members are initialized in declaration order.
    LookupConvertor(const unsigned int* p, const char* s, const char* d, const char* v)
        : src(copyText(s)), dst(copyText(d)), val(copyText(v)), reader(dst, val), changes(createEventSource()),
          mapListener(createListener(this, &LookupConvertor::mapChanged)),
          sourceListener(createListener(this, &LookupConvertor::sourceChanged))
    {
        copyPath(path, p);
    }
    ~LookupConvertor() override
    {
        // The listeners point back here uncounted; left in place, a later event would call a
        // destroyed convertor.
        for (uint32_t i = 0; i < sources.size(); ++i)
            sources[i]->removeListener(sourceListener.get());
        if (map)
            map->removeListener(mapListener.get());
        free(src);
        free(dst);
        free(val);
    }

    // If the record's src text is "7" and a map object has dst "7" and val "North", the result is
    // "North". No match or no map gives an empty text. The value must be an IObject, as the cast
    // is unchecked.
    string format(const void* value) override
    {
        attach();
        IObject* object = static_cast<IObject*>(const_cast<void*>(value));
        if (!object || !map)
            return string();
        const string* shown = table.find(slotText(object, src));
        return shown ? *shown : string();
    }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return false; }
    bool hasValue(const void*) override { return true; }
    void setDefault(void*) override {}
    string describe() override { return string(); }
    IListener* notifier() override { return changes.get(); }
    bool less(const void* a, const void* b) override { return format(a) < format(b); }

private:
    // The map is looked up on first use and again while there is none (it
    // comes with its service).
    void attach()
    {
        if (map)
            return;
        ObjectMap* found = getObjectMap(path);
        if (!found)
            return;
        // The map is set first because mapChanged reads it. The listener goes on before
        // startGetAll so that changes during the load are seen, and rebuild takes in what the map
        // already holds.
        map = found;
        map->addListener(mapListener.get());
        map->startGetAll(0);
        rebuild();
    }
    void rebuild()
    {
        table.clear();
        vector<uint32_t> ids;
        map->collectIds(ids);
        for (uint32_t i = 0; i < ids.size(); ++i) {
            IObject* object = map->findObject(ids[i]);
            if (!object)
                continue;
            // One object is enough: objects of one type share their slots, and so the notifiers.
            if (i == 0)
                listenToSources(object);
            reader.change(table, ids[i], object);
        }
    }
    // The key and value texts may change without the map changing (names
    // that follow another list): their convertors tell.
    void listenToSources(IObject* object)
    {
        // Every rebuild comes through here; without this test each would add the listener again.
        if (!sources.empty())
            return;
        IListener* each[2] = {notifierOf(object, dst), notifierOf(object, val)};
        for (IListener* l : each)
            if (l) {
                l->addListener(sourceListener.get());
                sources.add(Reference<IListener>(l));
            }
    }
    void mapChanged(IEvent* event)
    {
        MapEvent* e = static_cast<MapEvent*>(event);
        bool known = true;
        IObject* object = nullptr;
        switch (e->kind()) {
        case MAP_ADDED:
        case MAP_CHANGED:
            object = map->findObject(e->index());
            if (object)
                known = reader.change(table, e->index(), object);
            else
                known = table.remove(e->index());
            break;
        case MAP_REMOVED: known = table.remove(e->index()); break;
        // A move changes no text, so only a table with shared keys is filled anew.
        case MAP_MOVED: known = !table.sharesKeys(); break;
        default: known = false; break;
        }
        // False means that one step could not bring the table up to date; an unlisted event kind
        // is handled the same way.
        if (!known)
            rebuild();
        // Fired last, so a listener that formats at once gets the new text.
        changes->fire(event);
    }
    void sourceChanged(IEvent* event)
    {
        if (map)
            rebuild();
        changes->fire(event);
    }

    uint32_t path[MAX_PATH_IDS + 1];
    char* src;
    char* dst;
    char* val;
    LookupReader reader; // reads dst and val
    Reference<ObjectMap> map;
    LookupTable table;
    Reference<EventSource> changes;
    Reference<EventListener> mapListener;    // holds this convertor uncounted
    Reference<EventListener> sourceListener; // as above
    vector<Reference<IListener>> sources;
};

} // namespace

IConvertor* lookupConvertor(const unsigned int* path, const char* src, const char* dst, const char* val)
{
    return new LookupConvertor(path, src, dst, val);
}

SLookup::~SLookup()
{
    freeSlotPath(path);
    releaseSharedText(src);
    releaseSharedText(dst);
    releaseSharedText(val);
}

void SLookup::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "path")) {
            // The kind is tested inside the branch, so a path of another kind is dropped here and
            // an earlier one stays.
            if (c->kind == JSNode::JS_ARRAY) {
                freeSlotPath(path);
                path = readSlotPath(c);
            }
        } else if (isKey(c, "src")) {
            if (c->kind == JSNode::JS_STRING)
                replaceSharedText(src, c);
        } else if (isKey(c, "dst")) {
            if (c->kind == JSNode::JS_STRING)
                replaceSharedText(dst, c);
        } else if (isKey(c, "val")) {
            if (c->kind == JSNode::JS_STRING)
                replaceSharedText(val, c);
        } else {
            readTextKey(c);
        }
    }
    // Whatever "or" said.
    readOnly = true;
}

void SLookup::realize(SlotMaster* master)
{
    // The line's text is made only for a refusal.
    const char* shownName = name ? name : "";
    // The path is checked first, so a lookup lacking both path and names is refused for its path
    // only.
    if (!path)
        refuseDescriptor(string("lookup <") + shownName + "> has no path", "gen/slots", NO_PATH_LINE);
    else if (!src || !dst || !val)
        refuseDescriptor(string("lookup <") + shownName + "> needs src, dst and val", "gen/slots", NO_NAMES_LINE);
    else
        return;
    if (CType* type = master->type())
        type->refuse(this);
}

// The record itself: the slot claims no space, its offset stays 0.
member SLookup::getMbr() { return memberAt<uint32_t>(offset); }

IConvertor* SLookup::createConvertor()
{
    // The same four tests as in realize: a refused lookup has no convertor and toString gives an
    // empty text.
    return path && src && dst && val ? lookupConvertor(path, src, dst, val) : nullptr;
}

string SLookup::toString(void* record)
{
    IConvertor* conv = convertor();
    return conv ? conv->format(record) : string();
}
