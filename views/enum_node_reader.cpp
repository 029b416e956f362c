// createEnum(const JSNode*): the enumeration nodes of descriptor files.
//
// Invariants: nodes come from the device, so nothing in them ends the
// program. The reader walks at most MAX_DEPTH nested enumeration nodes; it
// reads texts only as the zero-terminated texts the descriptor reader made;
// a node it cannot use is logged with the line users know and refused (null),
// and so is every node that holds it.
#include "views/cenum.h"

#include "foundation/object_set.h"
#include "foundation/predicate.h"
#include "views/device_query.h"
#include "views/device_tables.h"
#include "views/form_enums.h"
#include "views/predicate_reader.h"

#include "foundation/jsnode.h"
#include "foundation/stream.h"
#include "views/number_reader.h"

#include <string.h>

namespace {

const uint32_t MAX_DEPTH = 32;

// Keys are told apart by their first four bytes, then by the whole key.
bool sameKey(const char* key, const char* known)
{
    if (!key)
        return false;
    for (uint32_t i = 0; i < 4; ++i) {
        if (key[i] != known[i])
            return false;
        if (!key[i])
            return true;
    }
    return strcmp(key + 4, known + 4) == 0;
}

CEnum* readNode(const JSNode* node, uint32_t depth);

// The first member with the key (static maps read only the first).
const JSNode* firstMember(const JSNode* node, const char* key)
{
    if (node->kind != JSNode::JS_OBJECT)
        return nullptr;
    for (const JSNode* m = node->value.child; m; m = m->next) {
        if (sameKey(m->name, key))
            return m;
    }
    return nullptr;
}

// The last member with the key and of the kind (the other kinds let a later
// member replace an earlier one, and ignore members of the wrong kind).
const JSNode* lastMember(const JSNode* node, const char* key, uint32_t kind)
{
    const JSNode* found = nullptr;
    if (node->kind != JSNode::JS_OBJECT)
        return nullptr;
    for (const JSNode* m = node->value.child; m; m = m->next) {
        if (m->kind == kind && sameKey(m->name, key))
            found = m;
    }
    return found;
}

// The table a static map is read into before its enumeration copies it:
// on the stack for the lengths descriptors use, on the heap past them.
template <typename T> class ScratchTable {
public:
    explicit ScratchTable(uint32_t count) : at(count <= LOCAL ? local : new T[count]) {}
    ~ScratchTable()
    {
        if (at != local)
            delete[] at;
    }
    T& operator[](uint32_t i) { return at[i]; }
    const T* data() const { return at; }

private:
    static const uint32_t LOCAL = 16;
    T local[LOCAL];
    T* at;
};

// Hands each byte of a static map as written to the step, in order: each
// member's key and text with their zeros, so that a list read from the same
// text is found again. False when a member is no text (the reader refuses
// those) or the step stops the walk.
template <typename Step> bool eachWrittenByte(const JSNode* map, Step step)
{
    for (const JSNode* m = map->value.child; m; m = m->next) {
        if (m->kind != JSNode::JS_STRING)
            return false;
        const char* parts[2] = {m->name ? m->name : "", m->value.text};
        for (const char* part : parts) {
            for (char c = 1; c;) {
                c = *part++;
                if (!step(c))
                    return false;
            }
        }
    }
    return true;
}

// The map as written, into the room; false when it does not fit.
bool writtenText(const JSNode* map, char* room, size_t size, size_t* length)
{
    size_t at = 0;
    const bool whole = eachWrittenByte(map, [&](char c) {
        if (at == size)
            return false;
        room[at++] = c;
        return true;
    });
    *length = at;
    return whole;
}

// Whether the map as written is the text, compared in place: no copy, no
// hash.
bool writtenAs(const JSNode* map, const char* text, size_t length)
{
    size_t at = 0;
    return eachWrittenByte(map, [&](char c) { return at < length && text[at++] == c; }) && at == length;
}

// A list of its own (shared false) when another list holds it: that owner
// deletes it.
CEnum* readStatic(const JSNode* node, bool shared)
{
    const JSNode* map = firstMember(node, "map");
    if (map && map->kind == JSNode::JS_ARRAY) {
        ScratchTable<const char*> names(map->childCount() + 1);
        uint32_t n = 0;
        for (const JSNode* m = map->value.child; m && m->kind == JSNode::JS_STRING; m = m->next)
            names[n++] = m->value.text;
        names[n] = nullptr;
        return cenum(names.data());
    }
    if (map && map->kind == JSNode::JS_OBJECT) {
        size_t lastLength = 0;
        const char* last = shared ? lastSharedPairsText(&lastLength) : nullptr;
        if (last && writtenAs(map, last, lastLength))
            return shareLastPairs();
        char written[256];
        size_t length = 0;
        const bool keyed = shared && ObjectSet::isOpen() && writtenText(map, written, sizeof written, &length);
        if (keyed) {
            if (CEnum* found = findSharedPairs(written, length))
                return found;
        }
        ScratchTable<MapEntry> entries(map->childCount() + 1);
        uint32_t n = 0;
        for (const JSNode* m = map->value.child; m; m = m->next) {
            if (m->kind != JSNode::JS_STRING)
                return nullptr;
            if (!m->value.text[0])
                continue;
            const char* key = m->name ? m->name : "";
            entries[n++] = MapEntry{readStrtoul(key, static_cast<uint32_t>(strlen(key)), 10, nullptr), m->value.text};
        }
        entries[n] = MapEntry{0, nullptr};
        return keyed ? sharedCenum(entries.data(), written, length) : cenum(entries.data());
    }
    logStream << "bad static map" << endl;
    return nullptr;
}

CEnum* readDefault(const JSNode* node, uint32_t depth)
{
    const JSNode* values = lastMember(node, "values", JSNode::JS_OBJECT);
    const JSNode* id = lastMember(node, "defid", JSNode::JS_NUMBER);
    const JSNode* name = lastMember(node, "defname", JSNode::JS_STRING);
    CEnum* inner = nullptr;
    if (values) {
        inner = readNode(values, depth + 1);
        if (!inner)
            return nullptr;
    }
    defenum d;
    d.values = inner;
    d.defid = id ? static_cast<unsigned int>(id->value.number) : 0;
    const char* text = name ? name->value.text : "";
    size_t n = strlen(text) + 1;
    d.defname = new char[n];
    memcpy(d.defname, text, n);
    return cenum(d);
}

CEnum* readPair(const JSNode* node, uint32_t depth)
{
    const JSNode* halves = lastMember(node, "c", JSNode::JS_ARRAY);
    CEnum* parts[2] = {nullptr, nullptr};
    if (halves) {
        const JSNode* m = halves->value.child;
        for (int i = 0; i < 2 && m; ++i, m = m->next) {
            if (m->kind != JSNode::JS_OBJECT)
                continue;
            parts[i] = readNode(m, depth + 1);
            if (!parts[i]) {
                delete parts[0];
                return nullptr;
            }
        }
    }
    return cenum(parts[0], parts[1]);
}

char* textCopy(const JSNode* text)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text->value.text) + 1;
    char* copy = new char[n];
    memcpy(copy, text->value.text, n);
    return copy;
}

// "values" (a node read recursively), "on" (exactly that key), "filters":
// objects with a number "id" and an optional "pred"; entries without "id"
// are skipped.
CEnum* readFiltered(const JSNode* node, uint32_t depth)
{
    const JSNode* values = lastMember(node, "values", JSNode::JS_OBJECT);
    CEnum* inner = nullptr;
    if (values && !(inner = readNode(values, depth + 1)))
        return nullptr;
    enumfilter f;
    f.values = inner;
    f.on = nullptr;
    const JSNode* filters = nullptr;
    for (const JSNode* m = node->value.child; m; m = m->next) {
        if (m->kind == JSNode::JS_STRING && m->name && strcmp(m->name, "on") == 0)
            f.on = textCopy(m);
        if (m->kind == JSNode::JS_ARRAY && sameKey(m->name, "filters"))
            filters = m;
    }
    for (const JSNode* e = filters ? filters->value.child : nullptr; e; e = e->next) {
        const JSNode* id = lastMember(e, "id", JSNode::JS_NUMBER);
        if (!id)
            continue;
        const JSNode* pred = lastMember(e, "pred", JSNode::JS_OBJECT);
        EnumFilterEntry entry = {static_cast<unsigned int>(id->value.number), pred ? readEnumPredicate(pred) : nullptr};
        f.filters.add(entry);
    }
    return cenum(f);
}

CEnum* readOffset(const JSNode* node, uint32_t depth)
{
    const JSNode* values = lastMember(node, "values", JSNode::JS_OBJECT);
    CEnum* inner = nullptr;
    if (values && !(inner = readNode(values, depth + 1)))
        return nullptr;
    offsetenum o;
    o.values = inner;
    o.slot = textCopy(lastMember(node, "slot", JSNode::JS_STRING));
    return cenum(o);
}

CEnum* readObjectLists(const JSNode* node)
{
    slotenum s;
    const JSNode* values = firstMember(node, "values");
    const JSNode* names = firstMember(node, "names");
    s.values = textCopy(values && values->kind == JSNode::JS_STRING ? values : nullptr);
    s.names = textCopy(names && names->kind == JSNode::JS_STRING ? names : nullptr);
    return cenum(s);
}

// "path" (numbers; the first four count), optional "pred"; the first
// member with a key counts.
CEnum* readDeviceTable(const JSNode* node)
{
    const JSNode* list = firstMember(node, "path");
    unsigned int path[5];
    uint32_t n = 0;
    for (const JSNode* m = list && list->kind == JSNode::JS_ARRAY ? list->value.child : nullptr; m && n < 4;
         m = m->next)
        path[n++] = m->kind == JSNode::JS_NUMBER ? static_cast<unsigned int>(m->value.number) : 0;
    path[n] = 0xFFFFFFFFu;
    const JSNode* pred = firstMember(node, "pred");
    if (!pred)
        return cenum(static_cast<const unsigned int*>(path));
    mapfilter f = {path, readEnumPredicate(pred)};
    return cenum(f);
}

// "values" (a node read recursively), "master" (a text), "path" (taken
// only when it is an array).
CEnum* readRemap(const JSNode* node, uint32_t depth)
{
    const JSNode* values = lastMember(node, "values", JSNode::JS_OBJECT);
    CEnum* inner = nullptr;
    if (values && !(inner = readNode(values, depth + 1)))
        return nullptr;
    unsigned int path[5];
    uint32_t n = 0;
    const JSNode* list = lastMember(node, "path", JSNode::JS_ARRAY);
    for (const JSNode* m = list ? list->value.child : nullptr; m && n < 4; m = m->next)
        path[n++] = m->kind == JSNode::JS_NUMBER ? static_cast<unsigned int>(m->value.number) : 0;
    path[n] = 0xFFFFFFFFu;
    remapenum r;
    r.values = inner;
    r.master = textCopy(lastMember(node, "master", JSNode::JS_STRING));
    r.path = path;
    return cenum(r);
}

// A field id text: the letter, then the id in hexadecimal.
bool fieldIdText(const JSNode* text, char letter, unsigned int* id)
{
    if (!text || text->kind != JSNode::JS_STRING || text->value.text[0] != letter || !text->value.text[1])
        return false;
    const char* digits = text->value.text + 1;
    uint32_t end = 0;
    *id = readStrtoul(digits, static_cast<uint32_t>(strlen(digits)), 16, &end);
    return true;
}

// "params" (objects with "id" "u<hex>" and an optional "name"), "path",
// "cmd" (exactly that key), "valuesid" and "bvaluesid" ("U<hex>").
CEnum* readQuery(const JSNode* node)
{
    queryenum q;
    unsigned int path[5];
    uint32_t n = 0;
    q.cmd = 0;
    q.valuesid = 0;
    q.bvaluesid = 0xFFFFFFFFu;
    for (const JSNode* m = node->value.child; m; m = m->next) {
        if (m->kind == JSNode::JS_NUMBER && m->name && strcmp(m->name, "cmd") == 0)
            q.cmd = static_cast<unsigned int>(m->value.number);
        if (sameKey(m->name, "valuesid"))
            fieldIdText(m, 'U', &q.valuesid);
        if (sameKey(m->name, "bvaluesid"))
            fieldIdText(m, 'U', &q.bvaluesid);
        if (m->kind == JSNode::JS_ARRAY && sameKey(m->name, "path")) {
            n = 0;
            for (const JSNode* p = m->value.child; p && n < 4; p = p->next)
                path[n++] = p->kind == JSNode::JS_NUMBER ? static_cast<unsigned int>(p->value.number) : 0;
        }
        if (m->kind == JSNode::JS_ARRAY && sameKey(m->name, "params")) {
            for (QueryParam& p : q.params)
                delete[] p.name;
            q.params.clear();
            for (const JSNode* p = m->value.child; p; p = p->next) {
                QueryParam param;
                if (!fieldIdText(lastMember(p, "id", JSNode::JS_STRING), 'u', &param.id))
                    continue;
                param.name = textCopy(lastMember(p, "name", JSNode::JS_STRING));
                q.params.add(param);
            }
        }
    }
    path[n] = 0xFFFFFFFFu;
    q.path = path;
    return cenum(q);
}

CEnum* readNode(const JSNode* node, uint32_t depth)
{
    if (depth > MAX_DEPTH) {
        logStream << "enum nested too deep" << endl;
        return nullptr;
    }
    const JSNode* type = node ? node->typeChild() : nullptr;
    if (!type) {
        logStream << "node without type" << endl;
        return nullptr;
    }
    const char* kind = type->value.text;
    if (sameKey(kind, "static"))
        return readStatic(node, depth == 0);
    if (sameKey(kind, "defenum"))
        return readDefault(node, depth);
    if (sameKey(kind, "pair"))
        return readPair(node, depth);
    if (sameKey(kind, "dynamic"))
        return readDeviceTable(node);
    if (sameKey(kind, "enumfilter"))
        return readFiltered(node, depth);
    if (sameKey(kind, "queryenum"))
        return readQuery(node);
    if (sameKey(kind, "remapenum"))
        return readRemap(node, depth);
    if (sameKey(kind, "offsetenum"))
        return readOffset(node, depth);
    if (sameKey(kind, "slotenum"))
        return readObjectLists(node);
    logStream << "unknown enum " << kind << endl;
    return nullptr;
}

} // namespace

CEnum* createEnum(const JSNode* node) { return readNode(node, 0); }
