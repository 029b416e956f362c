// Invariants: every slot the type was given is in `owned` (or, while
// ownedAreSlots, in the own range of `slots`) and deleted once, with the
// type, unless it is left to its set's drop (slotsLeftToSet); slots of the
// parent's list are never deleted here. A slot or condition refused while
// realizing stays owned but leaves the lists, so nothing reaches a slot
// whose offset or condition is unknown. A refused type is never realized
// twice and makes no records.
#include "gen/type/ctype.h"

#include <new>
#include <stdlib.h>
#include <string.h>

#include "foundation/debug_trace.h"
#include "foundation/hex_digit.h"
#include "foundation/jsnode.h"
#include "foundation/object_set.h"
#include "foundation/stream.h"
#include "gen/predicate/predicate.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "gen/type/slot_condition.h"
#include "gen/type/slot_list.h"
#include "views/skin.h"
#include "views/slot_ref.h"

namespace {

const char* const AREA = "gen/type";

// Slot and condition names are a set's texts, each copy a cut of its own
// (a name compared with itself is the one cut met by pointer), and the
// first letter tells most others apart without a call.
bool sameText(const char* a, const char* b) { return a && b && (a == b || (*a == *b && strcmp(a, b) == 0)); }

// The type's texts are shared texts (foundation/shared_text.h), like its
// slots' names.
void freeText(const char*& text)
{
    releaseSharedText(text);
    text = nullptr;
}

void setText(const char*& owned, const char* text) { replaceSharedText(owned, text); }

uint32_t u32At(GenericObject* object, Slot* slot)
{
    uint32_t value;
    memcpy(&value, object->bytes() + slot->offset, sizeof value);
    return value;
}

// One to eight hexadecimal digits and nothing after them; false for any
// other text (which strtoul and strtoull still read where they may).
bool plainHex(const char* digits, uint32_t& value)
{
    uint32_t n = 0;
    uint32_t i = 0;
    for (; i < 8; ++i) {
        const int d = hexDigit(digits[i]);
        if (d < 0)
            break;
        n = n << 4 | static_cast<uint32_t>(d);
    }
    if (i == 0 || digits[i] != '\0')
        return false;
    value = n;
    return true;
}

// A number in C notation (decimal, 0x hexadecimal, 0 octal); false for any
// other text.
bool cNumber(const char* text, uint32_t& value)
{
    if (!text || !*text)
        return false;
    // The plain forms (every icon number of a set: "0", "1", "0x3") are
    // read here: decimal of up to nine digits without a leading 0, and "0x"
    // with one to eight hexadecimal digits, all below 2^32. Every other
    // form goes to strtoull: a sign, spaces, octal, longer numbers.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (plainHex(text + 2, value))
            return true;
    } else if (text[0] != '0' || text[1] == '\0') {
        uint32_t n = 0;
        uint32_t i = 0;
        for (; i < 9 && text[i] >= '0' && text[i] <= '9'; ++i)
            n = n * 10 + static_cast<uint32_t>(text[i] - '0');
        if (i > 0 && text[i] == '\0') {
            value = n;
            return true;
        }
    }
    char* end = nullptr;
    const unsigned long long parsed = strtoull(text, &end, 0);
    if (*end || parsed > 0xFFFFFFFFull)
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

// "#RRGGBB" (any hexadecimal digits after "#"); false without the "#".
bool hashColour(const char* text, Color& colour)
{
    if (!text || text[0] != '#')
        return false;
    uint32_t plain = 0;
    const unsigned long n = plainHex(text + 1, plain) ? plain : strtoul(text + 1, nullptr, 16);
    colour = Color(static_cast<int>((n >> 16) & 0xFF), static_cast<int>((n >> 8) & 0xFF), static_cast<int>(n & 0xFF));
    return true;
}

} // namespace

CType::CType()
    : layoutMode(0), roCondition(nullptr), predicate(nullptr), layout(sizeof(GenericObject)), path(nullptr),
      title(nullptr), nameText(nullptr), nameVal(nullptr), nameSlot(nullptr), aliasSlot(nullptr), iconList(nullptr),
      iconOnName(nullptr), iconOnSlot(nullptr), treeOnName(nullptr), treeOnSlot(nullptr), highlight(nullptr),
      highlightCondition(nullptr), skin(currentSkin()), ownSlotsFrom(0), ownConditionsFrom(0), hidden(false),
      readOnly(false), realized(false), refused(false), ownedAreSlots(true),
      ofSet(ObjectSet::isOpen() ? OF_OPEN_SET : OF_NO_SET), conditionsLeftToSet(0), seldom(nullptr), slotsLeftToSet(0)
{
    // The lists grow on the heap while the type is read and realized, and
    // then go with the set's objects (settleLists).
}

CType::~CType()
{
    if (ofSet == WHOLE_NO_MORE)
        --wholeNoMore;
    if (ownedAreSlots)
        for (uint32_t i = slots.size(); i-- > ownSlotsFrom;) {
            if (!leftToSet(i))
                delete slots[i];
        }
    for (uint32_t i = owned.size(); i-- > 0;)
        if (!(ownSlotsFrom + i < slots.size() && slots[ownSlotsFrom + i] == owned[i] && leftToSet(ownSlotsFrom + i)))
            delete owned[i];
    for (uint32_t i = ownConditionsFrom; i < conditions.size(); ++i)
        if (!conditionLeftToSet(i))
            delete conditions[i];
    for (uint32_t i = 0; i < colours.size(); ++i)
        releaseSharedText(colours[i].on);
    delete predicate;
    delete iconList;
    freeText(title);
    freeText(nameText);
    freeText(nameVal);
    freeText(iconOnName);
    freeText(treeOnName);
    freeText(highlight);
    if (seldom) {
        freeText(seldom->aliasName);
        freeText(seldom->prefix);
        delete seldom;
    }
}

CType::Seldom& CType::seldomState()
{
    if (!seldom)
        seldom = new Seldom();
    return *seldom;
}

// A slot listed and owned alike goes only into `slots` while ownedAreSlots:
// most types never write `owned` (nor borrow a block for it).
CType& CType::add(Slot& s)
{
    if (s.index != NO_SLOT_INDEX) {
        // Added twice by code: keep the first place.
        refuseDescriptor(string("slot <") + (s.name ? s.name : "") + "> added twice", AREA, __LINE__);
        return *this;
    }
    if (s.overrides) {
        Slot* replaced = slot(s.name);
        if (!replaced) {
            refuseDescriptor(string("no slot <") + (s.name ? s.name : "") + "> to override", AREA, __LINE__);
            unshareOwned();
            addOwned(&s);
            return *this; // stays owned, never listed
        }
        s.index = replaced->index;
    } else {
        s.index = slots.size();
    }
    if (!ownedAreSlots)
        addOwned(&s);
    // Lists a code-built type or a child fills first are settled with the
    // others (settleLists): they start in a block a settle gave back.
    slots.addSettling(&s);
    return *this;
}

void CType::addOwned(Slot* s) { owned.addSettling(s); }

CType& CType::add(bool when, Slot& s) { return when ? add(s) : *this; }

CType& CType::add(SlotCondition& c)
{
    wroteOutsideASet();
    conditions.add(&c);
    return *this;
}

CType& CType::add(const SlotList& list)
{
    vector<Slot*> taken;
    vector<SlotCondition*> takenConditions;
    SlotList::handOver(list, taken, takenConditions);
    for (uint32_t i = 0; i < taken.size(); ++i)
        add(*taken[i]);
    for (uint32_t i = 0; i < takenConditions.size(); ++i)
        add(*takenConditions[i]);
    return *this;
}

CType& CType::name(const char* text, Slot* s, const char* stem)
{
    wroteOutsideASet();
    setText(nameText, text);
    nameSlot = s;
    if (s) {
        if (stem)
            setText(seldomState().prefix, stem);
        if (s->index == NO_SLOT_INDEX)
            add(*s);
    }
    return *this;
}

CType& CType::name(const char* text, const char* slotName, const char* stem)
{
    wroteOutsideASet();
    setText(nameText, text);
    setText(nameVal, slotName);
    if (stem || seldom)
        setText(seldomState().prefix, stem);
    return *this;
}

CType& CType::alias(const char* slotName)
{
    wroteOutsideASet();
    if (slotName || seldom)
        setText(seldomState().aliasName, slotName);
    return *this;
}

CType& CType::icon(int iconIndex, unsigned int value)
{
    wroteOutsideASet();
    if (!iconList)
        iconList = new CIconList;
    iconList->add(static_cast<uint32_t>(iconIndex), value);
    return *this;
}

CType& CType::icons(CIconList& list)
{
    wroteOutsideASet();
    if (iconList && iconList != &list) {
        refuseDescriptor(string("icons installed twice"), AREA, __LINE__);
        delete &list;
        return *this;
    }
    iconList = &list;
    return *this;
}

CType& CType::iconOn(const char* slotName)
{
    wroteOutsideASet();
    setText(iconOnName, slotName);
    return *this;
}

CType& CType::treeOn(const char* slotName)
{
    wroteOutsideASet();
    setText(treeOnName, slotName);
    return *this;
}

CType& CType::color(const char* on, int colour)
{
    wroteOutsideASet();
    colours.add(ColourEntry{sharedTextCopy(on), nullptr, Color(static_cast<uint32_t>(colour))});
    return *this;
}

void CType::setTitle(const char* text)
{
    wroteOutsideASet();
    setText(title, text);
}

bool CType::inherit(CType* from)
{
    if (!slots.empty() || !conditions.empty() || !from)
        return refuseDescriptor(string("type inherits after its slots"), AREA, __LINE__);
    seldomState().parent = from;
    slots = from->slots;
    ownSlotsFrom = slots.size();
    if (from->path)
        setPath(from->path);
    return true;
}

bool CType::setPath(uint32_t first, uint32_t second, uint32_t third)
{
    const uint32_t ids[] = {first, second, third, PATH_END};
    return setPath(ids);
}

bool CType::setPath(const uint32_t* ids)
{
    path = nullptr;
    if (!ids)
        return true;
    uint32_t n = 0;
    while (n <= MAX_TYPE_PATH && ids[n] != PATH_END)
        ++n;
    if (n > MAX_TYPE_PATH)
        return refuseDescriptor(string("path longer than a map holds"));
    memmove(pathIds, ids, (n + 1) * sizeof(uint32_t));
    path = pathIds;
    return true;
}

inline void CType::readNameValue(const JSNode* c)
{
    if (c->kind != JSNode::JS_OBJECT) {
        replaceSharedText(nameVal, c);
        return;
    }
    Slot* s = createSlot(c, nullptr);
    if (!s) {
        refused = true;
        refuseDescriptor(string("unknown name slot"));
        return;
    }
    freeText(nameVal);
    nameSlot = s;
    add(*s);
}

inline void CType::readPath(const JSNode* c)
{
    path = nullptr;
    if (c->kind == JSNode::JS_ARRAY && c->childCount() > MAX_TYPE_PATH) {
        refused = true;
        refuseDescriptor(string("path longer than a map holds"));
    } else if (c->kind == JSNode::JS_ARRAY) {
        // Bounded above: read in place, not into a list of its own.
        unsigned int ids[MAX_TYPE_PATH + 1];
        c->toU32List(ids);
        setPath(ids);
    }
}

inline void CType::readPredicate(const JSNode* c)
{
    delete predicate;
    predicate = createPredicate(c);
}

inline void CType::readIcons(const JSNode* c)
{
    for (const JSNode* m = c->kind == JSNode::JS_OBJECT ? firstChild(c) : nullptr; m; m = m->next) {
        uint32_t value;
        if (!cNumber(m->name, value) || m->kind != JSNode::JS_NUMBER)
            continue;
        // Only a valid member makes the list: a type without one takes
        // its parent's icons.
        if (!iconList) {
            iconList = new CIconList;
            iconList->reserve(c->childCount());
        }
        icon(m->asInt(0), value);
    }
}

inline void CType::readColours(const JSNode* c)
{
    colours.reserveForSettling(colours.size() + c->childCount());
    for (const JSNode* e = c->kind == JSNode::JS_ARRAY ? firstChild(c) : nullptr; e; e = e->next) {
        // The first "on" and the first "color" of the entry, in one walk.
        const JSNode* on = nullptr;
        const JSNode* text = nullptr;
        for (const JSNode* m = e->kind == JSNode::JS_OBJECT ? firstChild(e) : nullptr; m; m = m->next) {
            if (!on && isKey(m, "on"))
                on = m;
            else if (!text && isKey(m, "color"))
                text = m;
        }
        Color colour;
        if (on && on->kind == JSNode::JS_STRING && text && text->kind == JSNode::JS_STRING &&
            hashColour(text->value.text, colour))
            colours.add(ColourEntry{sharedTextCopy(on->value.text), nullptr, colour});
    }
}

inline void CType::readDefault(const JSNode* c)
{
    uint32_t id;
    if (c->kind == JSNode::JS_STRING && c->value.text[0] == 'm' && c->value.text[1] &&
        cNumber((string("0x") + (c->value.text + 1)).c_str(), id))
        seldomState().defId = id;
}

bool CType::readCommonKey(const JSNode* c)
{
    // One switch on the key's first letter into the few keys that begin
    // with it: a key meets at most three compares, not a line of fourteen
    // whose branches the slots read between two types leave unpredicted.
    const char* key = c->name;
    if (!key)
        return false;
    switch (key[0]) {
    case 'c':
        if (!isKey(c, "colors"))
            return false;
        readColours(c);
        break;
    case 'd':
        if (!isKey(c, "def"))
            return false;
        readDefault(c);
        break;
    case 'h':
        if (isKey(c, "hide"))
            hidden = nonZeroFlag(c);
        else if (isKey(c, "highlight"))
            replaceSharedText(highlight, c);
        else
            return false;
        break;
    case 'i':
        if (isKey(c, "iconon"))
            replaceSharedText(iconOnName, c);
        else if (isKey(c, "icons"))
            readIcons(c);
        else
            return false;
        break;
    case 'n':
        if (isKey(c, "name"))
            replaceSharedText(nameText, c);
        else if (isKey(c, "nameval"))
            readNameValue(c);
        else
            return false;
        break;
    case 'p':
        if (isKey(c, "path"))
            readPath(c);
        else if (isKey(c, "prefix"))
            replaceSharedText(seldomState().prefix, c);
        else if (isKey(c, "pred"))
            readPredicate(c);
        else
            return false;
        break;
    case 'r':
        if (!isKey(c, "ro"))
            return false;
        readOnly = nonZeroFlag(c);
        break;
    case 't':
        if (isKey(c, "title"))
            replaceSharedText(title, c);
        else if (isKey(c, "treeon"))
            replaceSharedText(treeOnName, c);
        else
            return false;
        break;
    default: return false;
    }
    return true;
}

void CType::readSlotList(const JSNode* list)
{
    // One block for the list's slots instead of one per doubling, one that
    // the previous type's settle left; a slot with children (a group, a
    // tuple) grows it further by itself.
    const uint32_t coming = list ? list->childCount() : 0;
    slots.reserveForSettling(slots.size() + coming);
    if (!ownedAreSlots)
        owned.reserveForSettling(owned.size() + coming);
    conditions.reserveForSettling(conditions.size());
    for (const JSNode* c = firstChild(list); c; c = c->next) {
        SlotCondition* condition = nullptr;
        Slot* s = createSlot(c, &condition);
        if (s)
            add(*s);
        else if (condition)
            add(*condition);
    }
}

void CType::read(const JSNode* node)
{
    const JSNode* list = nullptr;
    const JSNode* aliasNode = nullptr;
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        if (isKey(c, "c"))
            list = c;
        else if (isKey(c, "alias"))
            aliasNode = c;
        else
            readCommonKey(c);
    }
    if (list)
        readSlotList(list);
    if (aliasNode)
        replaceSharedText(seldomState().aliasName, aliasNode);
}

bool CType::refuseSlot(uint32_t position)
{
    unshareOwned();
    slots[position] = nullptr;
    return false;
}

uint32_t CType::realizeSlots()
{
    // The alias tag is read as each slot is realized, while it is in the
    // cache: a place that comes to hold a tagged slot is noted.
    uint32_t taggedFrom = slots.size();
    for (uint32_t i = ownSlotsFrom; i < slots.size(); ++i) {
        Slot* s = slots[i];
        if (!s)
            continue;
        const char* on = s->on() ? s->on() : s->owner() ? s->owner()->on() : nullptr;
        if (on) {
            s->setCondition(condition(on));
            if (!s->condition()) {
                refuseDescriptor(string("ERRROR: could not find cond <") + on + "> for <" + (s->name ? s->name : "") +
                                 ">");
                logStream << "conds:" << endl;
                for (uint32_t k = 0; k < conditions.size(); ++k)
                    logStream << (conditions[k]->getName() ? conditions[k]->getName() : "") << endl;
                refuseSlot(i);
                continue;
            }
        }
        s->realize(this);
        // Traced whoever packs the field: the type's packer, an owner, or
        // nobody yet.
        if (s->isTraced() && s->getField())
            traceObject(s->getField());
        uint32_t at = i;
        if (slots[i] == s && s->overrides && !s->nonpublic && s->index != i && s->index < slots.size()) {
            unshareOwned();
            slots[s->index] = s;
            slots[i] = nullptr;
            noteLeftToSet(s->index);
            at = s->index;
        }
        if (at < taggedFrom && slots[at] == s && s->tag() == 4)
            taggedFrom = at;
        noteLeftToSet(i);
    }
    bool conditionRefused = false;
    for (uint32_t i = ownConditionsFrom; i < conditions.size(); ++i) {
        conditions[i]->index = i;
        if (!conditions[i]->resolve(*this)) {
            conditions[i]->index = NO_SLOT_INDEX; // unusable: found by no name
            conditionRefused = true;
        }
    }
    // A slot whose condition was refused cannot tell when it shows. Only
    // an own condition can be refused here: the lookups above find no
    // condition refused before.
    if (conditionRefused)
        for (uint32_t i = ownSlotsFrom; i < slots.size(); ++i)
            if (slots[i] && slots[i]->condition() && slots[i]->condition()->index == NO_SLOT_INDEX)
                refuseSlot(i);
    noteConditionsLeftToSet();
    return taggedFrom;
}

// Without a named alias, the first slot tagged as one: the parent's range
// is read here, the own range from the first place realizeSlots noted
// (before it no own place holds a tagged slot).
bool CType::resolveNames(uint32_t taggedFrom)
{
    if (const char* aliasName = seldom ? seldom->aliasName : nullptr) {
        aliasSlot = slot(aliasName);
        if (!aliasSlot)
            return refuseDescriptor(string("non existing alias slot: ") + aliasName);
    }
    const uint32_t parentEnd = ownSlotsFrom < slots.size() ? ownSlotsFrom : slots.size();
    for (uint32_t i = 0; !aliasSlot && i < parentEnd; ++i)
        if (slots[i] && slots[i]->tag() == 4)
            aliasSlot = slots[i];
    for (uint32_t i = taggedFrom < parentEnd ? parentEnd : taggedFrom; !aliasSlot && i < slots.size(); ++i)
        if (slots[i] && slots[i]->tag() == 4)
            aliasSlot = slots[i];
    // The icon and the tree read a 4-byte number at the slot's offset: any
    // other slot is refused for them.
    if (iconOnName) {
        iconOnSlot = slot(iconOnName);
        if (!iconOnSlot || iconOnSlot->fieldKind() != SLOT_FIELD_U32) {
            iconOnSlot = nullptr;
            refuseDescriptor(string("no number slot <") + iconOnName + "> for iconon", AREA, __LINE__);
        }
    }
    if (treeOnName) {
        treeOnSlot = slot(treeOnName);
        if (!treeOnSlot || treeOnSlot->fieldKind() != SLOT_FIELD_U32) {
            treeOnSlot = nullptr;
            refuseDescriptor(string("no number slot <") + treeOnName + "> for treeon", AREA, __LINE__);
        }
    }
    if (highlight) {
        highlightCondition = condition(highlight);
        if (!highlightCondition)
            refuseDescriptor(string("no cond <") + highlight + "> for highlight", AREA, __LINE__);
    }
    for (uint32_t i = 0; i < colours.size();) {
        colours[i].condition = colours[i].on ? condition(colours[i].on) : nullptr;
        if (colours[i].condition) {
            ++i;
            continue;
        }
        refuseDescriptor(string("no cond <") + (colours[i].on ? colours[i].on : "") + "> for colors", AREA, __LINE__);
        releaseSharedText(colours[i].on);
        colours.erase(colours.begin() + i);
    }
    return true;
}

bool CType::realize()
{
    if (realized || refused)
        return false;
    realized = true;
    if (nameVal) {
        nameSlot = slot(nameVal);
        if (!nameSlot) {
            refused = true;
            return refuseDescriptor(string("non existing name slot for ") + nameVal + " in " + (title ? title : ""));
        }
    }
    CType* parent = getParent();
    if (parent) {
        layout = parent->layout;
        if (!nameSlot)
            nameSlot = parent->nameSlot;
        if (!nameText)
            setText(nameText, parent->nameText);
        if (!treeOnName)
            setText(treeOnName, parent->treeOnName);
        vector<SlotCondition*> own = conditions;
        conditions = parent->conditions;
        ownConditionsFrom = conditions.size();
        for (uint32_t i = 0; i < own.size(); ++i)
            conditions.add(own[i]);
        // The parent's highlight wins over the type's own.
        if (parent->highlight)
            setText(highlight, parent->highlight);
    }
    if (path)
        packer = new GenericPacker(getDefId(), parent ? parent->packer.get() : nullptr);
    else if (packsWithoutPath)
        packer = new GenericPacker(NO_DEF_ID);
    // A type made and realized while a set is open (one descriptor node of a
    // load) made its slots in that set: those may be left to its drop.
    if (!ObjectSet::isOpen())
        ofSet = OF_NO_SET;
    // Most own slots construct a value and bind a field: room for all of
    // them at once, in blocks that earlier types' settles gave back. A type
    // without own slots borrows none, only to give it back empty.
    const uint32_t ownSlots = slots.size() - ownSlotsFrom;
    if (ownSlots) {
        layout.reserve(ownSlots);
        if (packer)
            packer->reserve(ownSlots);
    }
    if (!resolveNames(realizeSlots())) {
        refused = true;
        return false;
    }
    if (parent && parent->layoutMode > layoutMode)
        layoutMode = parent->layoutMode;
    settleLists();
    return true;
}

// Grown by doubling in the set's blocks, the lists left every outgrown cut
// and their spare room among the set's objects: fresh pages of a login.
// Grown on the heap, those blocks serve the next type's lists again. A
// type of the open set settles them among the set's objects, beside it,
// so that it may go whole with the set's drop; any other type in the
// descriptor blocks, which it may outlive.
void CType::settleLists()
{
    shareOwned();
    const bool inSet = ofSet == OF_OPEN_SET;
    slots.settleWithOwner(inSet);
    owned.settleWithOwner(inSet);
    flagSources.settleWithOwner(inSet);
    colourSources.settleWithOwner(inSet);
    conditions.settleWithOwner(inSet);
    colours.settleWithOwner(inSet);
    layout.settle(inSet);
    if (packer)
        packer->settle(inSet);
}

bool CType::ownPartsOfSet() const
{
    if (ofSet != OF_OPEN_SET || !realized || refused || !ownedAreSlots || (seldom && seldom->parent))
        return false;
    // Every own place holds a slot left to the drop, every own condition
    // is left too: nothing of them is read at the drop.
    const uint32_t ownSlots = slots.size() - ownSlotsFrom;
    const uint32_t ownConditions = conditions.size() - ownConditionsFrom;
    if (ownSlots > 64 || ownConditions > 16)
        return false;
    const uint64_t allSlots = ownSlots == 64 ? ~uint64_t(0) : (uint64_t(1) << ownSlots) - 1;
    const uint32_t allConditions = (1u << ownConditions) - 1;
    if ((slotsLeftToSet & allSlots) != allSlots || (conditionsLeftToSet & allConditions) != allConditions)
        return false;
    return (!predicate || predicate->holdsOnlySetObjects()) && (!packer || packer->holdsOnlySetObjects()) &&
           (!iconList || iconList->ofOpenSet());
}

bool CType::noteGoesWhole()
{
    if (ofSet == OF_OPEN_SET && ObjectSet::isOpen() && holdsOnlySetObjects())
        ofSet = WHOLE;
    return ofSet == WHOLE;
}

// Its packer's places, made at its first unpack, are a heap block.
bool CType::goesWhole() const { return ofSet == WHOLE && (!packer || packer->holdsOnlySetObjects()); }

bool CType::anyWholeTookOutside() { return wholeNoMore != 0 || GenericPacker::anyPlaces(); }

void CType::tookOutside()
{
    if (ofSet == WHOLE) {
        ofSet = WHOLE_NO_MORE;
        ++wholeNoMore;
    } else if (ofSet == OF_OPEN_SET) {
        ofSet = OF_NO_SET;
    }
}

// Most types own exactly the slots of their own range of `slots`, in the
// same order (nothing refused, overridden in place or moved): a type starts
// so, without a second list of the same entries, and one that had to list
// them apart may share them again once built.
void CType::shareOwned()
{
    if (ownedAreSlots || owned.size() != slots.size() - ownSlotsFrom)
        return;
    for (uint32_t i = 0; i < owned.size(); ++i)
        if (owned[i] != slots[ownSlotsFrom + i])
            return;
    // Emptied, its settle gives its block back for the next type's lists.
    owned.clear();
    ownedAreSlots = true;
}

// Before `slots` changes, `owned` takes its entries back.
void CType::unshareOwned()
{
    if (!ownedAreSlots)
        return;
    ownedAreSlots = false;
    if (slots.size() > ownSlotsFrom)
        owned.reserveForSettling(slots.size() - ownSlotsFrom);
    for (uint32_t i = ownSlotsFrom; i < slots.size(); ++i)
        owned.add(slots[i]);
}

void CType::attach(Skin* entry)
{
    skin = entry;
    init();
}

// Reads neither the parent nor its slots: a set's services are released
// one by one, so the parent may be gone by now.
bool CType::ownsSlot(uint32_t position) const
{
    if (position >= ownSlotsFrom)
        return true;
    // The parent's range holds the parent's slots, or overrides of ours;
    // while ownedAreSlots no slot of ours lies there.
    const Slot* s = slots[position];
    for (uint32_t i = 0; i < owned.size(); ++i)
        if (owned[i] == s)
            return true;
    return false;
}

// Asked as the slot at the place is realized (or moved there), while it
// is still in the cache, so that no pass reads the slots again.
void CType::noteLeftToSet(uint32_t position)
{
    const uint32_t own = position - ownSlotsFrom;
    if (position < ownSlotsFrom || own >= 64)
        return;
    const uint64_t bit = uint64_t(1) << own;
    if (ofSet == OF_OPEN_SET && slots[position] && slots[position]->goesWithItsSet())
        slotsLeftToSet |= bit;
    else
        slotsLeftToSet &= ~bit;
}

// Read while the conditions are still in the cache, as they are resolved.
void CType::noteConditionsLeftToSet()
{
    conditionsLeftToSet = 0;
    if (ofSet != OF_OPEN_SET)
        return;
    for (uint32_t i = ownConditionsFrom; i < conditions.size() && i - ownConditionsFrom < 16; ++i)
        if (conditions[i]->holdsOnlySetObjects())
            conditionsLeftToSet |= static_cast<uint16_t>(1u << (i - ownConditionsFrom));
}

bool CType::conditionLeftToSet(uint32_t position) const
{
    const uint32_t own = position - ownConditionsFrom;
    return position >= ownConditionsFrom && own < 16 && (conditionsLeftToSet >> own & 1u) != 0;
}

// While no set holds a kept object (a load no window took from) the bit
// alone tells: the delete then reads neither the slot nor its place in the
// list, of which it reads only the places of visited slots. A place
// emptied since holds nothing to release or delete either way.
bool CType::leftToSet(uint32_t position) const
{
    const uint32_t own = position - ownSlotsFrom;
    if (position < ownSlotsFrom || own >= 64 || (slotsLeftToSet >> own & 1u) == 0)
        return false;
    return !ObjectSet::anyKept() || (slots[position] && !Slot::isMarkedToVisit(slots[position]));
}

void CType::release()
{
    for (uint32_t i = 0; i < slots.size(); ++i)
        if (slots[i] && !leftToSet(i) && ownsSlot(i))
            slots[i]->release();
}

void CType::addColumns(Skin* entry, ITablePane* pane)
{
    if (!pane)
        return;
    Skin* at = entry ? entry : currentSkin();
    vector<Slot*> placed;
    for (uint32_t i = 0; i < slots.size(); ++i) {
        Slot* s = slots[i];
        if (!s || s->owner() || s->index == NO_SLOT_INDEX)
            continue;
        while (placed.size() <= s->index)
            placed.add(nullptr);
        placed[s->index] = s;
    }
    for (uint32_t i = 0; i < placed.size(); ++i)
        if (placed[i])
            placed[i]->addColumn(at, pane);
    at->clearScope();
}

// Nearly every slot a type places is no override: its placement takes no
// frame for the override's check and refusal.
void CType::allocate(Slot* s, uint32_t size, bool construct, bool destroy, uint32_t align)
{
    if (s->overrides)
        allocateOverride(s, size, construct, destroy, align);
    else
        layout.allocateAtEnd(s, size, construct, destroy, align);
}

void CType::allocateOverride(Slot* s, uint32_t size, bool construct, bool destroy, uint32_t align)
{
    Slot* replaced = nullptr;
    if (s->index < slots.size() && slots[s->index] != s)
        replaced = slots[s->index];
    // A larger or stricter value than the one it replaces would be written
    // over its neighbours or past the record: the override is refused and
    // its value gets a place of its own, so that it can still be made and
    // freed safely.
    if (replaced && !RecordLayout::fitsInPlaceOf(replaced, size, align)) {
        refuseDescriptor(string("override <") + (s->name ? s->name : "") + "> does not fit the slot it replaces", AREA,
                         __LINE__);
        refuse(s);
        replaced = nullptr;
    }
    layout.allocate(s, size, construct, destroy, align, replaced);
}

// The packer refuses only a slot with no field packer, no owner and no
// slot it overrides: any other is added without a frame of this function.
void CType::addField(Slot* s, bool ro, bool optional)
{
    if (!packer)
        return;
    if (!s->getField() && !s->overrides && !s->owner())
        refuseWithoutField(s, ro, optional);
    else
        packer->addField(s, ro, optional);
}

void CType::refuseWithoutField(Slot* s, bool ro, bool optional)
{
    if (!packer->addField(s, ro, optional)) {
        unshareOwned();
        for (uint32_t i = 0; i < slots.size(); ++i)
            if (slots[i] == s)
                slots[i] = nullptr;
    }
}

void CType::addPair(Slot* s, Slot* fieldSlot)
{
    wroteOutsideASet();
    if (packer)
        packer->addPair(s, fieldSlot);
}

void CType::addChild(Slot* owner, Slot* child)
{
    if (!child->name)
        child->setName(owner->name);
    child->setOwner(owner);
    add(*child);
}

Slot* CType::slot(const char* slotName)
{
    if (!slotName)
        return nullptr;
    for (uint32_t i = 0; i < slots.size(); ++i)
        if (slots[i] && sameText(slots[i]->name, slotName) && !slots[i]->isAlias())
            return slots[i];
    return nullptr;
}

SlotCondition* CType::condition(const char* conditionName)
{
    for (uint32_t i = 0; i < conditions.size(); ++i)
        if (sameText(conditions[i]->getName(), conditionName) && conditions[i]->index != NO_SLOT_INDEX)
            return conditions[i];
    return nullptr;
}

void CType::addGenerate(Slot* s)
{
    wroteOutsideASet();
    if (packer)
        packer->addGenerate(s);
}

// Most types have none: only a type that has one borrows a block for them.
void CType::addFlagSource(Slot* s)
{
    wroteOutsideASet();
    flagSources.addSettling(s);
}

void CType::refuse(Slot* s)
{
    unshareOwned();
    for (uint32_t i = 0; i < slots.size(); ++i)
        if (slots[i] == s)
            slots[i] = nullptr;
}

void CType::addColourSource(Slot* s, int32_t priority)
{
    wroteOutsideASet();
    // Settled with the type's other lists (settleLists).
    if (!colourSources.capacity())
        colourSources.reserveForSettling(4);
    uint32_t at = 0;
    while (at < colourSources.size() && colourSources[at].priority < priority)
        ++at;
    colourSources.insert(colourSources.begin() + at, ColourSource{priority, s});
}

SlotCondition* CType::readOnlyCondition()
{
    wroteOutsideASet();
    // A term added once the set is closed is a heap block: visited.
    if (roCondition && !ObjectSet::isOpen())
        for (uint32_t i = ownConditionsFrom; i < conditions.size() && i - ownConditionsFrom < 16; ++i)
            if (conditions[i] == roCondition)
                conditionsLeftToSet &= static_cast<uint16_t>(~(1u << (i - ownConditionsFrom)));
    if (!roCondition) {
        roCondition = new SlotCondition("ro");
        roCondition->index = conditions.size();
        conditions.add(roCondition);
    }
    return roCondition;
}

uint32_t CType::headerSize() const { return sizeof(GenericObject); }

GenericObject* CType::newRecord()
{
    // A record lives outside the set, and its type's packer fills it.
    tookOutside();
    void* block = calloc(1, layout.size);
    if (!block)
        return nullptr;
    GenericObject* record = new (block) GenericObject(this);
    layout.construct(record);
    return record;
}

void CType::reset(GenericObject* record)
{
    layout.destroy(record);
    memset(record->bytes() + headerSize(), 0, layout.size - headerSize());
    layout.construct(record);
}

void CType::destroy(GenericObject* record) { layout.destroy(record); }

uint32_t CType::copyRaw(GenericObject* record, const void* bytes, uint32_t count)
{
    uint32_t area = layout.size - headerSize();
    if (count > area)
        count = area;
    memcpy(record->bytes() + headerSize(), bytes, count);
    return count;
}

string CType::objectTitle(GenericObject* object)
{
    if (nameSlot) {
        if (nameSlot->condition() && nameSlot->condition()->hides(object))
            return string();
        if (object->hasID())
            return string(nameText ? nameText : "") + " <" + nameSlot->toString(object) + ">";
        return string("New ") + (nameText ? nameText : "");
    }
    if (!nameText)
        return string();
    const string text(nameText);
    return (skin ? skin : currentSkin())->lookup(text)->titleOr(text);
}

string CType::objectAlias(GenericObject* object)
{
    if (!aliasSlot || !object->hasID())
        return string();
    if (aliasSlot->condition() && aliasSlot->condition()->hides(object))
        return string();
    return aliasSlot->toString(object);
}

IIcon* CType::objectIcon(GenericObject* object)
{
    CType* t = this;
    while (t && !t->iconList)
        t = t->getParent();
    if (!t)
        return nullptr;
    if (!t->iconOnSlot)
        return t->iconList->lookup(0);
    t->iconOnSlot->generate(object);
    return t->iconList->lookup(u32At(object, t->iconOnSlot));
}

Color CType::objectColour(GenericObject* object, Color start)
{
    CType* parent = getParent();
    Color colour = parent ? parent->objectColour(object, start) : start;
    for (uint32_t i = 0; i < colours.size(); ++i)
        if (colours[i].condition && colours[i].condition->holds(object))
            return colours[i].colour;
    for (uint32_t i = 0; i < colourSources.size(); ++i)
        colour = colourSources[i].slot->color(colour, object);
    return colour;
}

uint32_t CType::objectFlags(GenericObject* object, vector<IFlag*>& flags)
{
    CType* parent = getParent();
    uint32_t count = parent ? parent->objectFlags(object, flags) : 0;
    for (uint32_t i = 0; i < flagSources.size(); ++i)
        if (flagSources[i]->addFlags(flags, object))
            ++count;
    return count;
}

uint32_t CType::objectAttrs(GenericObject* object)
{
    return highlightCondition && highlightCondition->holds(object) ? 2 : 0;
}

uint32_t CType::objectParentId(GenericObject* object) { return treeOnSlot ? u32At(object, treeOnSlot) : NO_OBJECT_ID; }

bool CType::objectReadOnly(GenericObject* object)
{
    CType* parent = getParent();
    return (parent && parent->objectReadOnly(object)) || readOnly || (roCondition && roCondition->holds(object));
}

namespace {
ObjectFormMaker formMaker = nullptr;
}

ObjectFormMaker setObjectFormMaker(ObjectFormMaker maker)
{
    ObjectFormMaker previous = formMaker;
    formMaker = maker;
    return previous;
}

IWindow* CType::createWindow(IObject* object, bool embedded)
{
    if (predicate && !predicate->test(nullptr))
        return nullptr;
    return formMaker ? formMaker(this, object, embedded) : nullptr;
}
