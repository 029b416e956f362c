// Invariants: the wrapper reaches its inner value only through the record
// it is given (its own value's address minus its offset plus the inner
// slot's), and only once the inner slot has a place there (offset 0 is the
// record's header, never a slot's place); the inner slot is deleted once,
// by the wrapper until the type adopts it, by the type after.
#include "gen/slots/wrapper_slots.h"

#include <string.h>

#include "api/packer/fields.h"
#include "api/packer/held_field.h"
#include "foundation/block_object.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "views/filter_factories.h"
#include "views/text_convertors.h"

namespace {

unsigned char* valueAt(void* record, uint32_t offset) { return static_cast<unsigned char*>(record) + offset; }

// The packer of an optional value over its state byte: the inner field is
// read into the inner value and the state says whether it came; only a set
// value (not one taken from the defaults) is sent.
class OptionalValueField : public IField {
public:
    explicit OptionalValueField(AWrapperSlot* owner) : opt(owner) {}
    void unpack(const nv::message& msg, void* state) override
    {
        // Null until the inner slot has a place; the message is then not read and the state stays
        // as it was.
        unsigned char* value = opt->innerValue(state);
        if (!value)
            return;
        // The state is written in both cases, so an absent field also clears an earlier OPT_SET.
        // The inner value itself is not reset and means nothing while the state is OPT_ABSENT.
        const bool present = innerField()->has(msg);
        *static_cast<unsigned char*>(state) = present ? OPT_SET : OPT_ABSENT;
        if (present)
            innerField()->unpack(msg, value);
    }
    void unpackDefault(const nv::message& defaults, void* state) override
    {
        // Defaults fill only what is still absent, so they have to be applied after the message is
        // unpacked; a value that came with the message is never replaced.
        unsigned char* value = opt->innerValue(state);
        if (!value || *static_cast<unsigned char*>(state) != OPT_ABSENT || !innerField()->has(defaults))
            return;
        *static_cast<unsigned char*>(state) = OPT_DEFAULT;
        innerField()->unpack(defaults, value);
    }
    void pack(nv::message& msg, const void* state) override
    {
        unsigned char* value = opt->innerValue(const_cast<void*>(state));
        if (!value)
            return;
        // A value in state OPT_DEFAULT is unset like an absent one, so reading defaults and
        // packing again does not turn them into sent values.
        if (*static_cast<const unsigned char*>(state) == OPT_SET)
            innerField()->pack(msg, value);
        else
            innerField()->unset(msg);
    }
    bool has(const nv::message& msg) override { return innerField()->has(msg); }
    void unset(nv::message& msg) override { innerField()->unset(msg); }
    void set(void* state, const void* from) override
    {
        if (unsigned char* value = opt->innerValue(state)) {
            // Giving a value also marks it OPT_SET; otherwise pack would go on leaving it out.
            innerField()->set(value, from);
            *static_cast<unsigned char*>(state) = OPT_SET;
        }
    }
    void get(const void* state, void* to) override
    {
        unsigned char* value = opt->innerValue(const_cast<void*>(state));
        // For an absent or default value the target is left untouched, so the caller must have put
        // something meaningful there beforehand.
        if (value && *static_cast<const unsigned char*>(state) == OPT_SET)
            innerField()->get(value, to);
    }
    // Goes straight to the inner packer: the value is passed on as it is, with no state byte
    // looked at.
    void packValue(nv::message& msg, const void* value) override { innerField()->packValue(msg, value); }

private:
    // Asked for at each call rather than kept, so the packer used is the one the inner slot has at
    // that moment.
    IField* innerField() const { return opt->innerSlot()->getField(); }
    AWrapperSlot* opt;
};

// The packer of a negation: its own bool field (when it has one) and the
// inner field, both ways.
class NegationField : public IField, public BlockObject {
public:
    NegationField(AWrapperSlot* owner, IField* ownField) : not_(owner), own(ownField) {}
    void unpack(const nv::message& msg, void* flag) override
    {
        // Without "id" there is no packer for the flag: unpacking leaves the flag as it is, and
        // only the inner value is read.
        if (own)
            own->unpack(msg, flag);
        if (unsigned char* value = not_->innerValue(flag))
            innerField()->unpack(msg, value);
    }
    void pack(nv::message& msg, const void* flag) override
    {
        if (own)
            own->pack(msg, flag);
        if (unsigned char* value = not_->innerValue(const_cast<void*>(flag)))
            innerField()->pack(msg, value);
    }
    // Either part counts: a message with only the flag or only the inner field is enough.
    bool has(const nv::message& msg) override { return (own && own->has(msg)) || innerField()->has(msg); }
    void unset(nv::message& msg) override
    {
        if (own)
            own->unset(msg);
        innerField()->unset(msg);
    }
    void set(void*, const void*) override {}
    void get(const void*, void*) override {}
    void packValue(nv::message&, const void*) override {}
    void keepHandedOut() override
    {
        // The held packer of the flag is passed the same call, since this packer goes on using it.
        IField::keepHandedOut();
        own.keepHandedOut();
    }
    // The own packer is its set's (HeldField): the negation holds nothing
    // of no set.
    bool holdsOnlySetFields() const { return !own.counts(); }

private:
    IField* innerField() const { return not_->innerSlot()->getField(); }
    AWrapperSlot* not_;
    HeldField own;
};

IField* boolFieldAt(nv::bool_id id, bool inverted)
{
    // Made at offset 0, the flag's place relative to its own value pointer. The member is needed
    // only while the packer is made and is released here.
    member m = memberAt<bool>(0);
    IField* f = inverted ? fldInvBool(m, id) : fldBool(m, id);
    destroy(m);
    return f;
}

Skin* entryFor(const Slot* slot, Skin* skin) { return skin->lookup(slot->name ? string(slot->name) : string()); }

// A name from the skin wins over the slot's own label.
string labelFor(const Slot* slot, Skin* entry) { return entry->name.empty() ? slot->label() : entry->name; }

} // namespace

AWrapperSlot::~AWrapperSlot()
{
    // The flag, not the pointer, tells who deletes: adoptInner leaves inner set because the
    // wrapper goes on using it.
    if (!innerAdded)
        delete inner;
}

bool AWrapperSlot::slot(Slot* child)
{
    // A wrapper holds one slot. On false the child has not been taken over, and the caller must
    // delete it.
    if (inner)
        return false;
    inner = child;
    return true;
}

unsigned char* AWrapperSlot::innerValue(void* ownValue) const
{
    if (!inner || inner->offset == 0)
        return nullptr;
    // Goes back to the start of the record and forward to the inner slot: with the wrapper at 40
    // and the inner slot at 48, the result lies 8 bytes after ownValue.
    return static_cast<unsigned char*>(ownValue) - offset + inner->offset;
}

member AWrapperSlot::innerMember() const
{
    // Needs an inner slot, which callers check first. The place is made relative to the wrapper's
    // own value, as its convertor is handed that and not the record.
    member m = inner->getMbr();
    member seen = m.rebase(offset);
    destroy(m);
    return seen;
}

// Wrappers read their inner slots by recursion: the nesting a descriptor
// may ask for is bounded so that no text can exhaust the stack.
static const uint32_t MAX_WRAPPER_NESTING = 16;

void AWrapperSlot::readInner(const JSNode* node)
{
    // One counter for every kind of wrapper, so negations and optional values nested in each other
    // count towards the same limit.
    static uint32_t nesting = 0;
    for (const JSNode* c = firstSlotKey(node); c; c = c->next) {
        if (!isKey(c, "c"))
            continue;
        if (nesting >= MAX_WRAPPER_NESTING) {
            refuseDescriptor(string("slots nested too deep in <") + (name ? name : "") + ">", "gen/slots", __LINE__);
            continue;
        }
        // Raised only around createSlot, where inner wrappers call readInner again; it must be
        // lowered whatever comes back, or later descriptors would meet the limit too early.
        ++nesting;
        Slot* child = createSlot(c, nullptr);
        --nesting;
        // The first "c" wins. A further one is built, refused and deleted here, because slot() did
        // not take it over.
        if (child && !slot(child)) {
            refuseDescriptor(string("second inner slot for <") + (name ? name : "") + ">", "gen/slots", __LINE__);
            delete child;
        }
    }
}

void AWrapperSlot::adoptInner(SlotMaster* master)
{
    // A second call does nothing, so the inner slot is handed to the type only once.
    if (!inner || innerAdded)
        return;
    // Ownership passes with addChild, so the destructor must no longer delete the inner slot.
    innerAdded = true;
    master->addChild(this, inner);
}

void SOpt::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    const JSNode* idKey = nullptr;
    // Whether the id is inverted may be said after the id itself, so both are only noted in the
    // walk and applied together once it is done.
    bool inverted = false;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "def"))
            def = nonZeroFlag(c);
        else if (isKey(c, "showdef"))
            showdef = nonZeroFlag(c);
        else if (isKey(c, "inv"))
            inverted = nonZeroFlag(c);
        else if (isKey(c, "id"))
            idKey = c;
        else
            readTextKey(c);
    }
    uint32_t fieldId;
    if (idKey && fieldIdKey(idKey, 'b', fieldId))
        id(nv::bool_id(fieldId), inverted);
    readInner(node);
}

SOpt& SOpt::id(nv::bool_id fieldId, bool inverted)
{
    field(boolFieldAt(fieldId, inverted));
    return *this;
}

void SOpt::realize(SlotMaster* master)
{
    // With an "id" the state has a packer of its own and this step is skipped. Without one,
    // presence of the inner field in the message is the state, so the inner slot must have a
    // packer to ask.
    if (inner && !getField()) {
        if (!inner->getField()) {
            refuseDescriptor(string("opt <") + (name ? name : "") + "> wraps a slot without a field", "gen/slots",
                             __LINE__);
            if (CType* type = master->type())
                type->refuse(this);
            // Returning before adoptInner leaves the inner slot with the wrapper, which then
            // deletes it.
            return;
        }
        field(new OptionalValueField(this));
        // OptionalValueField already packs the inner value, so the inner slot must not do so by
        // itself as well.
        packsChildFlag = false;
    }
    adoptInner(master);
    // The state byte has to run ctor only when "def" asks for a value that starts as set;
    // "showdef" reserves a second byte.
    master->allocate(this, showdef ? 2 : 1, def, false, 1);
    master->addField(this, readOnly, optional);
}

member SOpt::getMbr() { return memberAt<unsigned char>(offset); }

IConvertor* SOpt::createConvertor()
{
    IConvertor* innerConvertor = inner ? inner->convertor() : nullptr;
    // The position given to the convertor is the inner slot's distance from the state byte, which
    // has no meaning before the inner slot is placed.
    if (!innerConvertor || inner->offset == 0)
        return nullptr;
    member m = innerMember();
    IConvertor* c = optConvertor(m, innerConvertor, true);
    destroy(m);
    return c;
}

FilterFactory* SOpt::createFilterFor(IEnum*)
{
    FilterFactory* innerFilter = inner ? inner->filterFactory() : nullptr;
    if (!innerFilter)
        return nullptr;
    // The filter gets the state's place in the record, not one relative to the wrapper as in
    // createConvertor.
    member m = getMbr();
    FilterFactory* f = optFilterFactory(m, innerFilter);
    destroy(m);
    return f;
}

IView* SOpt::createView(Skin* skin, IObjectPane* pane, void* record, bool formReadOnly, Views& views)
{
    Skin* entry = entryFor(this, skin);
    if (!inner || inner->offset == 0 || skinHides(entry))
        return nullptr;
    unsigned char* state = valueAt(record, offset);
    string shownLabel = labelFor(this, entry);
    IView* view;
    if (!readOnly && !formReadOnly && !entry->ro) {
        // The inner slot builds its own editor, and this view puts the state around it. Without an
        // inner view there is nothing to switch on or off, so no view is made.
        Reference<IView> innerView(inner->createView(skin, pane, record, false, views));
        if (!innerView)
            return nullptr;
        Reference<IConvertor> shownDefault;
        // A default is shown only on request and only if the inner value can be turned into text;
        // otherwise the reference stays empty.
        if (showdef && inner->convertor()) {
            member m = innerMember();
            shownDefault = optConvertor(m, inner->convertor(), false);
            destroy(m);
        }
        view = slotOptEditView(state, shownLabel, innerView, inner->postfixText(false), shownDefault);
    } else {
        Reference<IConvertor> shown(inner->convertor());
        if (!shown)
            return nullptr;
        // No inner view is made when reading only, so the inner slot's postfix has to be added to
        // its convertor here.
        if (inner->postfix())
            shown = postfixConvertor(shown, string(inner->postfix()));
        view = slotOptView(shownLabel, state, valueAt(record, inner->offset), shown);
    }
    views.add(this, view);
    return view;
}

IView* SOpt::addView(Skin* skin, IObjectPane* pane, void* record, bool formReadOnly, Views& views)
{
    IView* view = createView(skin, pane, record, formReadOnly, views);
    if (view)
        pane->addView(name, view, string());
    return view;
}

IColumnData* SOpt::createColumn()
{
    if (!inner || inner->offset == 0)
        return nullptr;
    IColumnData* innerColumn = inner->createColumn();
    if (!innerColumn)
        return nullptr;
    member m = getMbr();
    IColumnData* column = slotOptCol(m, innerColumn);
    destroy(m);
    return column;
}

string SOpt::toString(void* record)
{
    // Only OPT_ABSENT gives an empty text: a default value is shown here although pack does not
    // send it.
    if (!inner || inner->offset == 0 || valueIn<unsigned char>(record, offset) == OPT_ABSENT)
        return string();
    return inner->toString(record);
}

void SOpt::ctor(void* record) { valueIn<unsigned char>(record, offset) = def ? OPT_SET : OPT_ABSENT; }

void SOpt::copy(void* to, const void* from)
{
    // Copies the state alone; the inner slot has a value of its own in the record.
    valueIn<unsigned char>(to, offset) = valueIn<unsigned char>(const_cast<void*>(from), offset);
}

void SNot::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        // An "id" that is not a bool id falls through to readTextKey like any other key.
        if (isKey(c, "id") && fieldIdKey(c, 'b', fieldId))
            id(nv::bool_id(fieldId));
        else
            readTextKey(c);
    }
    readInner(node);
}

SNot& SNot::id(nv::bool_id fieldId)
{
    field(boolFieldAt(fieldId, false));
    return *this;
}

void SNot::realize(SlotMaster* master)
{
    adoptInner(master);
    if (inner && inner->getField()) {
        // The flag's own packer, null without "id", is fetched before field() puts the negation in
        // its place. A negation without an inner field keeps its own packer unchanged.
        NegationField* negation = new NegationField(this, getField());
        field(negation);
        ownFieldOfSet = negation->holdsOnlySetFields();
    }
    master->allocate(this, 1, false, false, 1);
    master->addField(this, readOnly, optional);
}

member SNot::getMbr() { return memberAt<bool>(offset); }

IConvertor* SNot::createConvertor()
{
    // Without an inner slot the flag is the whole value and is shown as a plain bool.
    if (!inner)
        return boolConvertor();
    IConvertor* innerConvertor = inner->convertor();
    if (!innerConvertor || inner->offset == 0)
        return nullptr;
    // Both positions are relative to the flag's address: the flag at 0, the inner value at its
    // distance from it. They are joined with an empty text.
    member own = memberAt<bool>(0);
    member seen = innerMember();
    Reference<IConvertor> negation(notConvertor());
    IConvertor* c = doubleConvertor(own, negation, seen, innerConvertor, string());
    destroy(seen);
    destroy(own);
    return c;
}

FilterFactory* SNot::createFilterFor(IEnum*)
{
    FilterFactory* innerFilter = inner ? inner->filterFactory() : nullptr;
    if (!innerFilter)
        return nullptr;
    member m = getMbr();
    FilterFactory* f = notFilterFactory(m, innerFilter);
    destroy(m);
    return f;
}

IView* SNot::createView(Skin* skin, IObjectPane* pane, void* record, bool formReadOnly, Views& views)
{
    Skin* entry = entryFor(this, skin);
    if (skinHides(entry))
        return nullptr;
    void* value = valueAt(record, offset);
    string shownLabel = labelFor(this, entry);
    IView* view;
    if (!readOnly && !formReadOnly && !entry->ro) {
        // With a placed inner slot its view is embedded and the shown label is not passed on; a
        // bare flag gets the label directly.
        if (inner && inner->offset != 0) {
            Reference<IView> innerView(inner->createView(skin, pane, record, false, views));
            if (!innerView)
                return nullptr;
            view = slotTristateView(value, innerView);
        } else {
            view = slotTristateView(shownLabel, value);
        }
    } else {
        // This convertor already covers the flag and the inner value together, so reading needs no
        // inner view.
        Reference<IConvertor> shown(convertor());
        if (!shown)
            return nullptr;
        if (postfix())
            shown = postfixConvertor(shown, string(postfix()));
        view = slotConvertorView(shownLabel, value, shown, 0, 0, false);
    }
    views.add(this, view);
    return view;
}

IColumnData* SNot::createColumn()
{
    member own = getMbr();
    IColumnData* column;
    if (!inner) {
        column = slotColText(own, boolConvertor(), false);
    } else {
        IColumnData* innerColumn = inner->offset != 0 ? inner->createColumn() : nullptr;
        if (!innerColumn) {
            // The member is released on this early way out too, as at the end of the method.
            destroy(own);
            return nullptr;
        }
        column = slotColPair(slotColText(own, notConvertor(), false), innerColumn, string());
    }
    destroy(own);
    return column;
}

void SNot::copy(void* to, const void* from)
{
    valueIn<bool>(to, offset) = valueIn<bool>(const_cast<void*>(from), offset);
}

// The slot is returned even when setup refused part of the descriptor; the refusal is reported
// separately, not by a null result.
Slot* makeOptSlot(const JSNode* node)
{
    SOpt* s = new SOpt();
    s->setup(node);
    return s;
}

Slot* makeNotSlot(const JSNode* node)
{
    SNot* s = new SNot();
    s->setup(node);
    return s;
}
