// Invariants: a single union's value is its u32 selector; each alternative
// is reached at its own place (the selector's address minus the union's
// offset plus the alternative's), and only once it has one (offset 0 is the
// record's header). A union that is not single has no value of its own
// (offset 0: its value pointer is the record). The alternatives are deleted
// once, by the union until the type adopts them, by the type after.
#include "gen/slots/union_slot.h"

#include "api/packer/fields.h"
#include "foundation/block_object.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "foundation/stream.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_factory.h"
#include "gen/slots/slot_ui.h"
#include "gen/slots/value_binding.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "views/cenum.h"
#include "views/composite_convertors.h"
#include "views/enum_adapters.h"
#include "views/filter_factories.h"
#include "views/skin.h"

namespace {

// Unions read their alternatives by recursion through createSlot, so the depth is bounded to
// protect the stack: sixteen nested unions read their alternatives, and one nested below them has
// its own refused.
const uint32_t MAX_UNION_NESTING = 16;
// Shared by all unions being read: setup raises it around the reading of alternatives and lowers
// it afterwards, so it is back at 0 once the outermost union is done.
uint32_t nesting = 0;

// Tested before an alternative is used in the record: with offset 0, alternativeValue would give
// the start of the record, which is its header.
bool placed(const Slot* s) { return s->offset != 0; }

// Starts from the selector's address because a packer is handed only that, not the record. With
// the union at offset 16 and the alternative at 24, a selector at record + 16 gives record + 24.
void* alternativeValue(const SUnion* u, const void* selector, const Slot* alternative)
{
    return const_cast<unsigned char*>(static_cast<const unsigned char*>(selector)) - u->offset + alternative->offset;
}

// A single union with a selector field: the selector first, then the
// alternative filed under its value. A value no alternative is filed under
// is logged and nothing more is read.
class MappedUnionField : public IField, public BlockObject {
public:
    MappedUnionField(SUnion* owner, IField* selectorField) : u(owner), selector(selectorField) {}
    void keepHandedOut() override
    {
        IField::keepHandedOut();
        selector.keepHandedOut();
    }
    void unpack(const nv::message& msg, void* value) override
    {
        // The selector must come first: its packer writes the u32 at value, from which the
        // alternative is then chosen. A number without an alternative stays in the selector, and
        // the alternatives' values are left as they were.
        selector->unpack(msg, value);
        const uint32_t chosen = *static_cast<uint32_t*>(value);
        const int32_t i = u->alternativeFor(chosen);
        if (i < 0) {
            logStream << " did not find mapping " << chosen << endl;
            return;
        }
        Slot* a = u->alternatives[static_cast<uint32_t>(i)];
        if (placed(a))
            a->getField()->unpack(msg, alternativeValue(u, value, a));
    }
    void pack(nv::message& msg, const void* value) override
    {
        // The selector is sent even when no alternative is filed under it; only the alternative's
        // part is then left out. The other alternatives' fields are not unset here, unlike in
        // FirstPresentField.
        selector->pack(msg, value);
        const int32_t i = u->alternativeFor(*static_cast<const uint32_t*>(value));
        if (i < 0)
            return;
        Slot* a = u->alternatives[static_cast<uint32_t>(i)];
        if (placed(a))
            a->getField()->pack(msg, alternativeValue(u, value, a));
    }
    // Presence is the selector's alone: an alternative's field that arrives without the selector
    // does not count.
    bool has(const nv::message& msg) override { return selector->has(msg); }
    void unset(nv::message& msg) override { selector->unset(msg); }
    void set(void*, const void*) override {}
    void get(const void*, void*) override {}
    void packValue(nv::message& msg, const void* value) override { pack(msg, value); }

private:
    SUnion* u;
    HeldField selector;
};

// A single union without a selector field: the first alternative present
// in the message is read and its index becomes the selector; only the
// chosen one is sent, the others are unset.
class FirstPresentField : public IField, public BlockObject {
public:
    explicit FirstPresentField(SUnion* owner) : u(owner) {}
    void unpack(const nv::message& msg, void* value) override
    {
        // The order of the alternatives decides when a message carries several: with 1 and 2 both
        // present, 1 is read, the selector becomes 1 and 2 is ignored. With none present, neither
        // the selector nor a value is touched.
        for (uint32_t i = 0; i < u->alternatives.size(); ++i) {
            Slot* a = u->alternatives[i];
            if (placed(a) && a->getField()->has(msg)) {
                a->getField()->unpack(msg, alternativeValue(u, value, a));
                *static_cast<uint32_t*>(value) = i;
                return;
            }
        }
    }
    void pack(nv::message& msg, const void* value) override
    {
        // Here the selector is an index. One past the end means that nothing is chosen, such as
        // the 3 that realize gives a union of three alternatives without "def"; the message is
        // then left as it is, with nothing packed or unset.
        const uint32_t chosen = *static_cast<const uint32_t*>(value);
        if (chosen >= u->alternatives.size())
            return;
        for (uint32_t i = 0; i < u->alternatives.size(); ++i) {
            Slot* a = u->alternatives[i];
            if (!placed(a))
                continue;
            if (i == chosen)
                a->getField()->pack(msg, alternativeValue(u, value, a));
            else
                a->getField()->unset(msg);
        }
    }
    bool has(const nv::message& msg) override
    {
        for (Slot* a : u->alternatives)
            if (placed(a) && a->getField()->has(msg))
                return true;
        return false;
    }
    void unset(nv::message& msg) override
    {
        for (Slot* a : u->alternatives)
            if (placed(a))
                a->getField()->unset(msg);
    }
    void set(void*, const void*) override {}
    void get(const void*, void*) override {}
    void packValue(nv::message& msg, const void* value) override { pack(msg, value); }

private:
    SUnion* u;
};

IField* selectorOver(IField* (*make)(const member&, nv::u32_id), uint32_t id)
{
    // Adapts a maker that takes a u32 id to fieldOver, which supplies the member at offset 0. That
    // is where the selector lies relative to the value pointer its packer is given.
    return fieldOver<uint32_t>([&](const member& m) { return make(m, nv::u32_id(id)); });
}

} // namespace

// NO_DEF stands in until realize, when the number of alternatives is known.
SUnion::SUnion() : single(false), def(NO_DEF), resolve(false), strict(false), adopted(false) {}

SUnion::~SUnion()
{
    // This also covers a union that realize refused, since that path returns before adopted is
    // set.
    if (!adopted)
        for (Slot* a : alternatives)
            delete a;
}

void SUnion::setup(const JSNode* node)
{
    // One walk for its keys and the levels'; the alternatives after it.
    const JSNode* mapping = nullptr;
    const JSNode* alternativesFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        // The flag can only turn single on: an "id" read earlier has already set it, and a later
        // zero must not undo that.
        if (isKey(c, "single"))
            single = single || nonZeroFlag(c);
        else if (isKey(c, "def"))
            def = numberKey(c, NO_DEF);
        else if (isKey(c, "resolvaddr"))
            resolve = nonZeroFlag(c);
        else if (isKey(c, "strict"))
            strict = nonZeroFlag(c);
        else if (isKey(c, "mapping"))
            mapping = c;
        else if (isKey(c, "id")) {
            // The kind of id picks the overload, and either one makes the union single. An id of
            // neither kind leaves the union without a selector field.
            if (fieldIdKey(c, 'u', fieldId))
                id(nv::u32_id(fieldId));
            else if (fieldIdKey(c, 'b', fieldId))
                id(nv::bool_id(fieldId));
        } else if (isKey(c, "c")) {
            // Only the first "c" is remembered; the loop below finds any later ones by walking on
            // from it.
            if (!alternativesFrom)
                alternativesFrom = c;
        } else
            readTextKey(c);
    }
    for (const JSNode* c = alternativesFrom; c; c = keyFrom(c->next, "c")) {
        if (nesting >= MAX_UNION_NESTING) {
            refuseDescriptor(string("slots nested too deep in <") + (name ? name : "") + ">", "gen/slots", __LINE__);
            continue;
        }
        ++nesting;
        alternatives.reserveInOpenSet(alternatives.size() + c->childCount());
        selectors.reserveInOpenSet(selectors.size() + c->childCount());
        // An element that yields no slot takes no index, so the alternatives after it move up by
        // one.
        for (const JSNode* e = firstChild(c); e; e = e->next)
            if (Slot* alternative = createSlot(e, nullptr))
                add(alternative);
        --nesting;
    }
    // Each alternative under its own selector value; past the end of
    // "mapping", under its index.
    uint32_t i = 0;
    // An entry that is not a number still uses up its place. For four alternatives, a mapping of
    // 5, a text and 7 gives the selector values 5, 1, 7 and 3.
    for (const JSNode* v = firstChild(mapping); v && i < selectors.size(); v = v->next, ++i)
        if (v->kind == JSNode::JS_NUMBER)
            selectors[i] = numberKey(v, i);
    // Compared only after the whole mapping is applied, because a mapped number can also collide
    // with an index left in place. A duplicate is logged but kept: alternativeFor stops at the
    // first match.
    for (uint32_t a = 0; a < selectors.size(); ++a)
        for (uint32_t b = 0; b < a; ++b)
            if (selectors[a] == selectors[b]) {
                logStream << "union <" << (name ? name : "") << "> maps two alternatives to " << selectors[a]
                          << ": the first is used" << endl;
                break;
            }
}

SUnion& SUnion::id(nv::u32_id field)
{
    selectorField.hold(selectorOver(fldNumber, field.number));
    single = true;
    return *this;
}

SUnion& SUnion::id(nv::bool_id field)
{
    // The bool on the wire is held in the same u32 as a numeric selector, so the rest of the union
    // need not tell the two apart.
    selectorField.hold(fieldOver<uint32_t>([&](const member& m) { return fldNumber(m, field); }));
    single = true;
    return *this;
}

SUnion& SUnion::add(ATextSlot& alternative)
{
    add(static_cast<Slot*>(&alternative));
    return *this;
}

SUnion& SUnion::add(ATextSlot& alternative, uint32_t selectorValue)
{
    // Only a successful add may be followed by this write; after a refused one the last element
    // belongs to another alternative.
    if (add(static_cast<Slot*>(&alternative)))
        selectors[selectors.size() - 1] = selectorValue;
    return *this;
}

bool SUnion::add(Slot* alternative)
{
    // Once the type has adopted the alternatives, the list is fixed. The caller keeps the slot
    // that was refused.
    if (adopted)
        return false;
    // The selector value is taken before the alternative is appended, so the size is still the new
    // one's index: 0 for the first. Both lists must grow together, as they are read by the same
    // index.
    selectors.add(alternatives.size());
    alternatives.add(alternative);
    return true;
}

int32_t SUnion::alternativeFor(uint32_t selectorValue) const
{
    for (uint32_t i = 0; i < selectors.size(); ++i)
        if (selectors[i] == selectorValue)
            return static_cast<int32_t>(i);
    return -1;
}

void SUnion::realize(SlotMaster* master)
{
    if (adopted)
        return;
    // With indexes as selector values this default names no alternative: a union of three gets 3,
    // while its alternatives are 0 to 2.
    if (def == NO_DEF)
        def = alternatives.size();
    if (single) {
        // Both packers call getField() on an alternative without testing it, so each must have one
        // before either packer is made.
        for (Slot* a : alternatives)
            if (!a->getField()) {
                refuseDescriptor(string("union <") + (name ? name : "") + "> has an alternative without a field",
                                 "gen/slots", __LINE__);
                // The return leaves adopted false: nothing is reserved in the record, and the
                // alternatives still belong to the union.
                if (CType* type = master->type())
                    type->refuse(this);
                return;
            }
        if (selectorField)
            field(new MappedUnionField(this, selectorField.get()));
        else
            field(new FirstPresentField(this));
        reserveValue<uint32_t>(this, master, true, false);
    }
    // Set before the hand-over, so that from here on add refuses new alternatives and the
    // destructor leaves these to the type.
    adopted = true;
    for (Slot* a : alternatives)
        master->addChild(this, a);
}

member SUnion::getMbr() { return single ? memberAt<uint32_t>(offset) : Slot::getMbr(); }

IConvertor* SUnion::createConvertor()
{
    vector<member> positions;
    vector<Reference<IConvertor>> convertors;
    vector<unsigned int> values;
    for (uint32_t i = 0; i < alternatives.size(); ++i) {
        Slot* a = alternatives[i];
        // An alternative without a place or a convertor is left out of all three lists alike,
        // which keeps position, convertor and selector value matched by index.
        IConvertor* c = placed(a) ? a->convertor() : nullptr;
        if (!c)
            continue;
        AValueSlot* v = a->valueSlot();
        if (v && v->optional)
            c = optionalConvertor(c);
        // The convertor is given the union's value pointer, not the record, so positions are taken
        // relative to it: an alternative at 24 in a union at 16 is seen at 8. For a union that is
        // not single the offset is 0 and nothing shifts.
        member m = a->getMbr();
        positions.add(m.rebase(offset));
        destroy(m);
        convertors.add(Reference<IConvertor>(c));
        values.add(selectors[i]);
    }
    IConvertor* joined = nullptr;
    if (!convertors.empty()) {
        if (single) {
            member selector = memberAt<uint32_t>(0);
            joined = altConvertor(selector, positions, convertors, values);
            destroy(selector);
        } else {
            joined = altConvertor(positions, convertors);
        }
    }
    for (member& m : positions)
        destroy(m);
    return joined;
}

FilterFactory* SUnion::createFilterFor(IEnum*)
{
    vector<member> positions;
    vector<Reference<FilterFactory>> factories;
    vector<Reference<IConvertor>> convertors;
    vector<unsigned int> values;
    for (uint32_t i = 0; i < alternatives.size(); ++i) {
        Slot* a = alternatives[i];
        FilterFactory* f = placed(a) ? a->filterFactory() : nullptr;
        if (!f || !a->convertor())
            continue;
        // Unlike in createConvertor, positions and selector keep their places in the record and
        // are not rebased.
        positions.add(a->getMbr());
        factories.add(Reference<FilterFactory>(f));
        convertors.add(Reference<IConvertor>(a->convertor()));
        values.add(selectors[i]);
    }
    FilterFactory* joined = nullptr;
    if (!factories.empty()) {
        if (single) {
            member selector = getMbr();
            joined = altFilterFactory(selector, factories, values);
            destroy(selector);
        } else {
            joined = altFilterFactory(positions, factories, convertors);
        }
    }
    for (member& m : positions)
        destroy(m);
    return joined;
}

// For a union that is not single this is the record itself, which is what its unshifted positions
// expect.
void* SUnion::valueIn(void* record) { return static_cast<unsigned char*>(record) + offset; }

string SUnion::toString(void* record)
{
    IConvertor* conv = convertor();
    return conv ? conv->format(valueIn(record)) : string();
}

IView* SUnion::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry))
        return nullptr;
    const bool editable = !readOnly && !formReadOnly && !entry->ro;
    string shownLabel = entry->name.empty() ? label() : entry->name;
    // The values every alternative names, offered together: the convertor
    // files a chosen one under its alternative.
    Reference<IEnum> offered;
    for (Slot* a : alternatives) {
        CEnum* list = a->valueList();
        // A list may have no names to give for this record; such an alternative adds nothing to
        // the choice.
        IEnum* names = list ? list->getEnumFor(static_cast<IObject*>(record), nullptr) : nullptr;
        if (names)
            offered = offered ? Reference<IEnum>(joinEnums(offered.get(), names)) : Reference<IEnum>(names);
    }
    // A choice of names comes before the address view: "resolvaddr" matters only when no
    // alternative offers values.
    if (editable && offered) {
        IConvertor* conv = convertor();
        IView* combo = slotComboView(shownLabel, valueIn(record), conv, offered.get(), true, getFieldWidth(), strict);
        return optional ? slotWrappedView(shownLabel, valueIn(record), conv, combo) : combo;
    }
    if (resolve && editable)
        return slotIpAddressView(shownLabel, valueIn(record), convertor());
    return ATextSlot::createView(skin, record, formReadOnly);
}

uint32_t SUnion::getFieldWidth()
{
    // The width never falls below 5: alternatives of 3 and 4 give 5, those of 3 and 12 give 12.
    uint32_t widest = 5;
    for (Slot* a : alternatives)
        if (AValueSlot* v = a->valueSlot())
            if (v->getFieldWidth() > widest)
                widest = v->getFieldWidth();
    return widest;
}

void SUnion::ctor(void* record)
{
    // Without single there is no selector, and offset 0 would put this write into the record's
    // header.
    if (single)
        ::valueIn<uint32_t>(record, offset) = def;
}

void SUnion::copy(void* to, const void* from)
{
    // Only the selector is copied here; the alternatives are slots of the type with values of
    // their own.
    if (single)
        copyValueAt<uint32_t>(to, from, offset);
}
