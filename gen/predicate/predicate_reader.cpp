// The predicate kinds of descriptor nodes, one reader per "type" text. A
// reader that cannot build its kind answers null; the whole predicate is
// then refused, composites included, so that "not" over an unusable
// predicate does not turn it into one that always holds.
//
// Invariants: members are looked up among the node's own children; nothing
// is read outside the tree; composites nest at most PREDICATE_DEPTH deep.
#include <stdlib.h>
#include <string.h>

#include "api/container/container_registry.h"
#include "foundation/hook.h"
#include "foundation/jsnode.h"
#include "foundation/object_set.h"
#include "gen/predicate/composite_predicates.h"
#include "gen/predicate/device_predicates.h"
#include "gen/predicate/predicate.h"
#include "gen/predicate/value_predicates.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/type/descriptor_error.h"
#include "views/predicate_reader.h"

namespace {

const uint32_t PREDICATE_DEPTH = 32;

PredicateReader installedReader = nullptr;

// Never true: what a refused predicate stands for.
class RefusedPredicate : public Predicate, public BlockObject {
public:
    bool test(const void*) override { return false; }
};

// The last child of that name: a later duplicate wins.
const JSNode* member(const JSNode* node, const char* key)
{
    const JSNode* found = nullptr;
    for (const JSNode* c = firstChild(node); c; c = c->next)
        if (isKey(c, key))
            found = c;
    return found;
}

uint64_t numberOr(const JSNode* node, const char* key, uint64_t otherwise)
{
    const JSNode* m = member(node, key);
    return m && m->kind == JSNode::JS_NUMBER ? m->value.number : otherwise;
}

Predicate* incomplete(const char* kind, const char* what)
{
    string line("incomplete pred ");
    line += kind;
    line += ": ";
    line += what;
    refuseDescriptor(line);
    return nullptr;
}

struct Reading {
    const JSNode* node;
    const char* kind;
    uint32_t depth;
};

Predicate* readNode(const JSNode* node, uint32_t depth);

// The member "pred" as a predicate; null (refused) when it is missing or
// cannot be built.
Predicate* subPredicate(const Reading& r)
{
    const JSNode* pred = member(r.node, "pred");
    if (!pred)
        return incomplete(r.kind, "no pred");
    return readNode(pred, r.depth + 1);
}

bool textMember(const Reading& r, string& text)
{
    const JSNode* value = member(r.node, "value");
    if (!value || value->kind != JSNode::JS_STRING)
        return false;
    text = string(value->value.text);
    return true;
}

Predicate* readBool(const Reading& r) { return new BoolPredicate(numberOr(r.node, "value", 0) != 0); }

Predicate* readNumber(const Reading& r)
{
    vector<uint64_t> numbers;
    const JSNode* list = member(r.node, "value");
    if (list && list->kind == JSNode::JS_ARRAY) {
        // Cut in the predicate's set, not a heap block: it goes with it.
        // Reserved whole, so that no add moves it to the heap.
        numbers.reserveInOpenSet(list->childCount());
        for (const JSNode* n = firstChild(list); n; n = n->next)
            if (n->kind == JSNode::JS_NUMBER)
                numbers.add(n->value.number);
    }
    return new NumberPredicate(static_cast<vector<uint64_t>&&>(numbers), ObjectSet::isOpen());
}

Predicate* readNumberArrayAny(const Reading& r) { return new NumberArrayAnyPredicate(numberOr(r.node, "value", 0)); }

Predicate* readBitmap(const Reading& r)
{
    return new BitmapPredicate(numberOr(r.node, "mask", 0), numberOr(r.node, "value", 0));
}

Predicate* readString(const Reading& r)
{
    string text;
    if (!textMember(r, text))
        return incomplete(r.kind, "no value text");
    return new StringPredicate(static_cast<string&&>(text));
}

// The node's text, or null when the member "value" is no text.
const char* valueText(const Reading& r)
{
    const JSNode* value = member(r.node, "value");
    return value && value->kind == JSNode::JS_STRING ? value->value.text : nullptr;
}

Predicate* readFact(const Reading& r, DeviceFactKind kind)
{
    const char* text = valueText(r);
    if (!text)
        return incomplete(r.kind, "no value text");
    return new FactTextPredicate(kind, text);
}

Predicate* readAddon(const Reading& r) { return readFact(r, FACT_ADDON); }
Predicate* readArch(const Reading& r) { return readFact(r, FACT_ARCH); }
Predicate* readDaughter(const Reading& r) { return readFact(r, FACT_DAUGHTER); }

Predicate* readBoard(const Reading& r)
{
    const char* text = valueText(r);
    if (!text)
        return incomplete(r.kind, "no value text");
    return new BoardPredicate(text, numberOr(r.node, "re", 0) != 0);
}

Predicate* readCapability(const Reading& r) { return new CapabilityPredicate(numberOr(r.node, "value", 0)); }
Predicate* readSnapform(const Reading& r) { return new SnapformPredicate(numberOr(r.node, "bit", 0)); }
Predicate* readHasPassword(const Reading&) { return new HasPasswordPredicate(); }
Predicate* readClient(const Reading&) { return new ClientPredicate(); }

Predicate* readNot(const Reading& r)
{
    Predicate* inner = subPredicate(r);
    return inner ? new NotPredicate(inner) : nullptr;
}

Predicate* readOr(const Reading& r)
{
    const JSNode* list = member(r.node, "pred");
    if (!list || list->kind != JSNode::JS_ARRAY)
        return incomplete(r.kind, "no pred array");
    OrPredicate* any = new OrPredicate();
    any->reserve(list->childCount());
    for (const JSNode* n = firstChild(list); n; n = n->next) {
        Predicate* p = readNode(n, r.depth + 1);
        if (!p) {
            delete any;
            return nullptr;
        }
        any->add(p);
    }
    return any;
}

Predicate* readObject(const Reading& r)
{
    const JSNode* list = member(r.node, "path");
    if (!list || list->kind != JSNode::JS_ARRAY)
        return incomplete(r.kind, "no path");
    uint32_t* path = static_cast<uint32_t*>(malloc((MAX_PATH_IDS + 1) * sizeof(uint32_t)));
    uint32_t n = 0;
    for (const JSNode* id = firstChild(list); id; id = id->next) {
        if (id->kind != JSNode::JS_NUMBER || id->value.number >= PATH_END || n == MAX_PATH_IDS) {
            free(path);
            return incomplete(r.kind, n == MAX_PATH_IDS ? "path longer than a map holds" : "path id not a number");
        }
        path[n++] = static_cast<uint32_t>(id->value.number);
    }
    path[n] = PATH_END;
    Predicate* inner = subPredicate(r);
    if (!inner) {
        free(path);
        return nullptr;
    }
    return new ObjectPredicate(path, true, inner);
}

Predicate* readSlot(const Reading& r)
{
    const JSNode* name = member(r.node, "slot");
    Predicate* inner = subPredicate(r);
    if (!inner)
        return nullptr;
    char* text = name && name->kind == JSNode::JS_STRING ? textCopy(name) : copyText("");
    return new SlotPredicate(text, true, inner);
}

struct Kind {
    const char* name;
    Predicate* (*read)(const Reading& r);
};

const Kind KINDS[] = {
    {"bool", readBool},         {"number", readNumber},     {"numarrayany", readNumberArrayAny},
    {"bitmap", readBitmap},     {"string", readString},     {"addon", readAddon},
    {"arch", readArch},         {"board", readBoard},       {"daughterboard", readDaughter},
    {"syscap", readCapability}, {"snapform", readSnapform}, {"haspwd", readHasPassword},
    {"zorvel", readClient},     {"not", readNot},           {"or", readOr},
    {"object", readObject},     {"slot", readSlot},
};

Predicate* readNode(const JSNode* node, uint32_t depth)
{
    if (depth > PREDICATE_DEPTH) {
        refuseDescriptor(string("pred nested too deep"));
        return nullptr;
    }
    const JSNode* type = member(node, "type");
    if (type && type->kind == JSNode::JS_STRING) {
        // The first letter settles most kinds without a call.
        const char* text = type->value.text;
        for (const Kind& kind : KINDS)
            if (text[0] == kind.name[0] && strcmp(text, kind.name) == 0)
                return kind.read(Reading{node, kind.name, depth});
    }
    string line("unknown pred type ");
    if (type && type->kind == JSNode::JS_STRING)
        line += type->value.text;
    refuseDescriptor(line, "gen/predicate", __LINE__);
    return nullptr;
}

} // namespace

PredicateReader setPredicateReader(PredicateReader reader) { return exchangeHook(installedReader, reader); }

Predicate* createPredicate(const JSNode* node)
{
    if (!node)
        return nullptr;
    if (installedReader)
        return installedReader(node);
    Predicate* p = readNode(node, 0);
    return p ? p : new RefusedPredicate();
}

void installPredicateReaders() { setEnumPredicateReader(createPredicate); }
