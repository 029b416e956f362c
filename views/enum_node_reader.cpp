// createEnum(const JSNode*): the enumeration nodes of descriptor files.
//
// Invariants: nodes come from the device, so nothing in them ends the
// program. The reader walks at most MAX_DEPTH nested enumeration nodes; it
// reads texts only as the zero-terminated texts the descriptor reader made;
// a node it cannot use is logged with the line users know and refused (null),
// and so is every node that holds it.
#include "views/cenum.h"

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

CEnum* readStatic(const JSNode* node)
{
    const JSNode* map = firstMember(node, "map");
    if (map && map->kind == JSNode::JS_ARRAY) {
        vector<const char*> names;
        for (const JSNode* m = map->value.child; m && m->kind == JSNode::JS_STRING; m = m->next)
            names.add(m->value.text);
        names.add(nullptr);
        return cenum(names.data());
    }
    if (map && map->kind == JSNode::JS_OBJECT) {
        vector<MapEntry> entries;
        for (const JSNode* m = map->value.child; m; m = m->next) {
            if (m->kind != JSNode::JS_STRING)
                return nullptr;
            if (!m->value.text[0])
                continue;
            const char* key = m->name ? m->name : "";
            MapEntry e = {readStrtoul(key, static_cast<uint32_t>(strlen(key)), 10, nullptr), m->value.text};
            entries.add(e);
        }
        MapEntry end = {0, nullptr};
        entries.add(end);
        return cenum(entries.data());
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
        return readStatic(node);
    if (sameKey(kind, "defenum"))
        return readDefault(node, depth);
    if (sameKey(kind, "pair"))
        return readPair(node, depth);
    logStream << "unknown enum " << kind << endl;
    return nullptr;
}

} // namespace

CEnum* createEnum(const JSNode* node)
{
    return readNode(node, 0);
}
