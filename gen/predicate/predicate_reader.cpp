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

// The members the kinds read, each the last child of its key (a later
// duplicate wins), found in one walk of the node's children rather than a
// walk for each key a kind asks (a set reads thousands of predicates).
struct Members {
    const JSNode* type;
    const JSNode* value;
    const JSNode* mask;
    const JSNode* re;
    const JSNode* bit;
    const JSNode* pred;
    const JSNode* path;
    const JSNode* slot;
};

// Tried in the order members come most often: "type", then "value" or
// "pred"; the rest are rare.
void readMembers(const JSNode* node, Members& m)
{
    m = Members{};
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        const char* name = c->name;
        if (!name)
            continue;
        if (name[0] == 't') {
            if (isKey(c, "type"))
                m.type = c;
        } else if (name[0] == 'v') {
            if (isKey(c, "value"))
                m.value = c;
        } else if (name[0] == 'p') {
            if (isKey(c, "pred"))
                m.pred = c;
            else if (isKey(c, "path"))
                m.path = c;
        } else if (isKey(c, "mask")) {
            m.mask = c;
        } else if (isKey(c, "re")) {
            m.re = c;
        } else if (isKey(c, "bit")) {
            m.bit = c;
        } else if (isKey(c, "slot")) {
            m.slot = c;
        }
    }
}

uint64_t numberOr(const JSNode* member, uint64_t otherwise)
{
    return member && member->kind == JSNode::JS_NUMBER ? member->value.number : otherwise;
}

// The member's text, or null when it is missing or no text.
const char* textOf(const JSNode* member)
{
    return member && member->kind == JSNode::JS_STRING ? member->value.text : nullptr;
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

enum KindId {
    KIND_BOOL,
    KIND_NUMBER,
    KIND_NUMARRAYANY,
    KIND_BITMAP,
    KIND_STRING,
    KIND_ADDON,
    KIND_ARCH,
    KIND_BOARD,
    KIND_DAUGHTERBOARD,
    KIND_SYSCAP,
    KIND_SNAPFORM,
    KIND_HASPWD,
    KIND_CLIENT,
    KIND_NOT,
    KIND_OR,
    KIND_OBJECT,
    KIND_SLOT,
    KIND_UNKNOWN,
};

// Whether the text is the kind's name, from its second byte (the caller
// compared the first). Unrolled for each constant name; a byte past the
// text's end is never read, since its zero differs from the name's byte.
inline bool isKindName(const char* text, const char* name)
{
    uint32_t i = 1;
    for (; name[i]; ++i)
        if (text[i] != name[i])
            return false;
    return text[i] == '\0';
}

// The first letter settles most kinds, tried by how often sets use them;
// the commonest kinds ("bool", "number") come first where letters are shared.
KindId kindOf(const char* text)
{
    const char first = text[0];
    if (first == 'b') {
        if (isKindName(text, "bool"))
            return KIND_BOOL;
        if (isKindName(text, "bitmap"))
            return KIND_BITMAP;
        if (isKindName(text, "board"))
            return KIND_BOARD;
    } else if (first == 'n') {
        if (isKindName(text, "number"))
            return KIND_NUMBER;
        if (isKindName(text, "not"))
            return KIND_NOT;
        if (isKindName(text, "numarrayany"))
            return KIND_NUMARRAYANY;
    } else if (first == 'a') {
        if (isKindName(text, "addon"))
            return KIND_ADDON;
        if (isKindName(text, "arch"))
            return KIND_ARCH;
    } else if (first == 's') {
        if (isKindName(text, "syscap"))
            return KIND_SYSCAP;
        if (isKindName(text, "string"))
            return KIND_STRING;
        if (isKindName(text, "snapform"))
            return KIND_SNAPFORM;
        if (isKindName(text, "slot"))
            return KIND_SLOT;
    } else if (first == 'o') {
        if (isKindName(text, "or"))
            return KIND_OR;
        if (isKindName(text, "object"))
            return KIND_OBJECT;
    } else if (first == 'd') {
        if (isKindName(text, "daughterboard"))
            return KIND_DAUGHTERBOARD;
    } else if (first == 'h') {
        if (isKindName(text, "haspwd"))
            return KIND_HASPWD;
    } else if (first == 'z') {
        if (isKindName(text, "zorvel"))
            return KIND_CLIENT;
    }
    return KIND_UNKNOWN;
}

Predicate* readNode(const JSNode* node, uint32_t depth);

// The member "pred" as a predicate; null (refused) when it is missing or
// cannot be built.
Predicate* subPredicate(const Members& m, const char* kind, uint32_t depth)
{
    if (!m.pred)
        return incomplete(kind, "no pred");
    return readNode(m.pred, depth + 1);
}

Predicate* readNumber(const JSNode* list)
{
    vector<uint64_t> numbers;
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

Predicate* readOr(const JSNode* list, uint32_t depth)
{
    if (!list || list->kind != JSNode::JS_ARRAY)
        return incomplete("or", "no pred array");
    OrPredicate* any = new OrPredicate();
    any->reserve(list->childCount());
    for (const JSNode* n = firstChild(list); n; n = n->next) {
        Predicate* p = readNode(n, depth + 1);
        if (!p) {
            delete any;
            return nullptr;
        }
        any->add(p);
    }
    return any;
}

Predicate* readObject(const Members& m, uint32_t depth)
{
    const JSNode* list = m.path;
    if (!list || list->kind != JSNode::JS_ARRAY)
        return incomplete("object", "no path");
    uint32_t* path = static_cast<uint32_t*>(malloc((MAX_PATH_IDS + 1) * sizeof(uint32_t)));
    uint32_t n = 0;
    for (const JSNode* id = firstChild(list); id; id = id->next) {
        if (id->kind != JSNode::JS_NUMBER || id->value.number >= PATH_END || n == MAX_PATH_IDS) {
            free(path);
            return incomplete("object", n == MAX_PATH_IDS ? "path longer than a map holds" : "path id not a number");
        }
        path[n++] = static_cast<uint32_t>(id->value.number);
    }
    path[n] = PATH_END;
    Predicate* inner = subPredicate(m, "object", depth);
    if (!inner) {
        free(path);
        return nullptr;
    }
    return new ObjectPredicate(path, true, inner);
}

Predicate* readSlot(const Members& m, uint32_t depth)
{
    Predicate* inner = subPredicate(m, "slot", depth);
    if (!inner)
        return nullptr;
    const JSNode* name = m.slot;
    char* text = name && name->kind == JSNode::JS_STRING ? textCopy(name) : copyText("");
    return new SlotPredicate(text, true, inner);
}

// One walk of the node's members, then the kind's object: one path for
// every kind instead of a reader and its own member walks each.
Predicate* readNode(const JSNode* node, uint32_t depth)
{
    if (depth > PREDICATE_DEPTH) {
        refuseDescriptor(string("pred nested too deep"));
        return nullptr;
    }
    Members m;
    readMembers(node, m);
    const char* typeText = textOf(m.type);
    const KindId kind = typeText ? kindOf(typeText) : KIND_UNKNOWN;
    switch (kind) {
    case KIND_BOOL: return new BoolPredicate(numberOr(m.value, 0) != 0);
    case KIND_NUMBER: return readNumber(m.value);
    case KIND_NUMARRAYANY: return new NumberArrayAnyPredicate(numberOr(m.value, 0));
    case KIND_BITMAP: return new BitmapPredicate(numberOr(m.mask, 0), numberOr(m.value, 0));
    case KIND_STRING: {
        const char* text = textOf(m.value);
        if (!text)
            return incomplete(typeText, "no value text");
        return new StringPredicate(string(text));
    }
    case KIND_ADDON:
    case KIND_ARCH:
    case KIND_DAUGHTERBOARD: {
        const char* text = textOf(m.value);
        if (!text)
            return incomplete(typeText, "no value text");
        const DeviceFactKind fact = kind == KIND_ADDON ? FACT_ADDON : kind == KIND_ARCH ? FACT_ARCH : FACT_DAUGHTER;
        return new FactTextPredicate(fact, text);
    }
    case KIND_BOARD: {
        const char* text = textOf(m.value);
        if (!text)
            return incomplete(typeText, "no value text");
        return new BoardPredicate(text, numberOr(m.re, 0) != 0);
    }
    case KIND_SYSCAP: return new CapabilityPredicate(numberOr(m.value, 0));
    case KIND_SNAPFORM: return new SnapformPredicate(numberOr(m.bit, 0));
    case KIND_HASPWD: return new HasPasswordPredicate();
    case KIND_CLIENT: return new ClientPredicate();
    case KIND_NOT: {
        Predicate* inner = subPredicate(m, typeText, depth);
        return inner ? new NotPredicate(inner) : nullptr;
    }
    case KIND_OR: return readOr(m.pred, depth);
    case KIND_OBJECT: return readObject(m, depth);
    case KIND_SLOT: return readSlot(m, depth);
    case KIND_UNKNOWN: break;
    }
    string line("unknown pred type ");
    if (typeText)
        line += typeText;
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
