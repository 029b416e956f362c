/*
 * Moves records to and from messages through the field packers of a type's slots. Adding fills one
 * marked list and, for a few packers, the extra lists; settling then moves them to their lasting
 * storage. Unpack works from cached places, which it rebuilds when a field joined or the slots'
 * binding count moved, while pack walks the marked list directly. Reads pass over entries marked
 * SENT_ONLY, and sends pass over entries without SENT.
 */
#include "gen/type/generic_packer.h"

#include <new>

#include "foundation/base.h"
#include "foundation/counted_blocks.h"
#include "foundation/debug_trace.h"
#include "foundation/descriptor_blocks.h"
#include "foundation/object_set.h"
#include "foundation/stream.h"
#include "gen/slots/slot.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_condition.h"

namespace {

unsigned char* at(void* record, Slot* slot) { return static_cast<unsigned char*>(record) + slot->offset; }

} // namespace

// The places, made once at the first unpack, are cut to size there.
GenericPacker::Places::Places() : bindings(0)
{
    plain.growInDescriptorBlocks();
    fields.growInDescriptorBlocks();
}

GenericPacker::GenericPacker(uint32_t nested, const GenericPacker* parent)
    : places(nullptr), extras(nullptr), nestedId(nested), placesMade(false), madeInSet(ObjectSet::isOpen())
{
    // The lists the type's realize fills grow on the heap until it settles
    // them among the set's objects.
    if (parent) {
        fields = parent->fields;
        if (parent->extras) {
            // This call has to come first: it makes extras, which the next line uses directly.
            extrasMade().generateList = parent->extras->generateList;
            extras->resetList = parent->extras->resetList;
        }
    }
}

GenericPacker::~GenericPacker()
{
    // Keeps anyPlaces() exact: it turns false again once the last packer with places is gone.
    if (places)
        --withPlaces;
    delete places;
    if (extras) {
        // The extras were built by placement new in a cut, so they are destroyed by hand and the
        // block goes back to the cutter instead of through delete.
        extras->~Extras();
        BlockCutter::release(extras);
    }
}

GenericPacker::Extras& GenericPacker::extrasMade()
{
    if (!extras) {
        // A packer made in a set falls back to the descriptor blocks when no set's cutter is open
        // at the first entry.
        BlockCutter* open = madeInSet ? ObjectSet::openCutter() : nullptr;
        void* cut = (open ? *open : descriptorBlocks()).cut(sizeof(Extras), alignof(Extras));
        if (!cut)
            fatalStopReport("GenericPacker: out of memory");
        extras = new (cut) Extras;
    }
    return *extras;
}

void GenericPacker::add(IField* field, unsigned int tag) { addUnpackOnly(field, tag); }

void GenericPacker::addUnpackOnly(IField*, unsigned int)
{
    // The log line and the stop's text, kept verbatim.
    logStream << "ERROR: trying to add something to GenericPacker!" << endl;
    fatalStop("ERROR: trying to add something to GenericPacker!");
}

bool GenericPacker::addField(Slot* slot, bool readOnly, bool optional)
{
    // An owned or overriding slot may lack a field. It passes here, its owner is still asked
    // below, and it then returns true without joining the list.
    if (!slot->getField() && !slot->overrides && !slot->owner()) {
        string line("slot <");
        line += slot->name ? slot->name : "";
        line += "> has no id";
        return refuseDescriptor(line, "gen/type", __LINE__);
    }
    // A veto answers true as well: the result says that the descriptor is sound, not that the
    // field joined.
    if (slot->owner() && !slot->owner()->packsChild(slot, readOnly, optional))
        return true;
    if (!slot->getField())
        return true;
    if (slot->isTraced())
        traceObject(slot->getField());
    fields.add(slot, readOnly ? 0 : SENT);
    // The places no longer match the list, so the next unpack must make them again.
    placesMade = false;
    if (readOnly && optional)
        extrasMade().resetList.addSettling(slot);
    return true;
}

void GenericPacker::reserve(uint32_t more) { fields.reserve(more); }

void GenericPacker::settle(bool inOpenSet)
{
    if (extras) {
        extras->resetList.settleWithOwner(inOpenSet);
        extras->generateList.settleWithOwner(inOpenSet);
    }
    fields.settle(inOpenSet);
    if (extras)
        extras->pairList.settleWithOwner(inOpenSet);
}

void GenericPacker::addPair(Slot* slot, Slot* fieldSlot) { extrasMade().pairList.addSettling(Pair{slot, fieldSlot}); }

void GenericPacker::addGenerate(Slot* slot) { extrasMade().generateList.addSettling(slot); }

void GenericPacker::addPackOnly(Slot* slot)
{
    // A read-only slot already listed with no marks gets a second entry here, so it is read
    // through the first and sent through the second. The places stay valid, because sent-only
    // entries are not part of them.
    if (!fields.marked(slot, SENT))
        fields.add(slot, SENT | SENT_ONLY);
}

// Offsets are final once the type has laid its record out, before any
// record exists to unpack into; only a packer bound later needs a check.
void GenericPacker::makePlaces()
{
    if (!places) {
        places = new Places;
        ++withPlaces;
    }
    places->plain.clear();
    places->fields.clear();
    // Counts the entries without SENT_ONLY, which are the ones the loop below adds, so neither
    // list has to grow.
    const uint32_t read = fields.count(0, SENT_ONLY);
    places->plain.reserve(read);
    places->fields.reserve(read);
    for (uint32_t i = 0; i < fields.size(); ++i) {
        if (fields.marksAt(i) & SENT_ONLY)
            continue;
        Slot* slot = fields.slotAt(i);
        IField* field = slot->getField();
        PlainUnpack plain = field->plainUnpack();
        if (plain.kind == PlainUnpack::NONE)
            plain.offset = 0;
        // A plain field's offset inside the value is added to the slot's: member offset 4 in a
        // slot at 24 gives 28. For any other field the offset was zeroed above, which leaves the
        // slot's own 24.
        plain.offset += slot->offset;
        places->plain.add(plain);
        places->fields.add(field);
    }
    places->bindings = Slot::bindings();
    placesMade = true;
}

// The order matters: resets come first, then the message's fields, then the nested message's
// defaults, and generated values last, when the values they may draw on are in. The record must
// already be constructed, since a reset starts with the destructor.
void GenericPacker::unpack(const nv::message& msg, void* record)
{
    // Destroying and constructing anew keeps a value of an earlier message from lingering in a
    // read-only optional slot.
    if (extras)
        for (uint32_t i = 0; i < extras->resetList.size(); ++i) {
            extras->resetList[i]->dtor(record);
            extras->resetList[i]->ctor(record);
        }
    // placesMade is tested first because places is still null before the first unpack.
    if (!placesMade || places->bindings != Slot::bindings())
        makePlaces();
    unsigned char* bytes = static_cast<unsigned char*>(record);
    const vector<PlainUnpack>& plain = places->plain;
    const vector<IField*>& other = places->fields;
    for (uint32_t i = 0; i < plain.size(); ++i) {
        const PlainUnpack& p = plain[i];
        if (p.kind != PlainUnpack::NONE)
            unpackPlain(p, msg, bytes);
        else
            other[i]->unpack(msg, bytes + p.offset);
    }
    if (nestedId != 0xFFFFFFFFu) {
        // Keeps the low 27 bits of the id and replaces the bits above them: 0x10000005 becomes
        // 0x28000005. An id of all ones means that there is no nested message.
        uint32_t key = (nestedId & 0x07FFFFFFu) | 0x28000000u;
        if (msg.hasField(key)) {
            nv::message nested = msg.getMessage(key, nv::message());
            for (uint32_t i = 0; i < fields.size(); ++i) {
                if (fields.marksAt(i) & SENT_ONLY)
                    continue;
                Slot* slot = fields.slotAt(i);
                slot->getField()->unpackDefault(nested, at(record, slot));
            }
        }
    }
    if (extras)
        for (uint32_t i = 0; i < extras->generateList.size(); ++i)
            extras->generateList[i]->generate(record);
}

// Left out: a slot its condition hides for the record, or a child that the
// nearest switcher up its owner chain hides (owners above it are not asked).
bool GenericPacker::skipped(Slot* slot, void* record)
{
    // The slot's own condition decides first; its owners are asked only when it does not hide the
    // slot.
    if (slot->condition() && slot->condition()->hides(record))
        return true;
    // child trails one step behind owner, so a switcher is asked about its direct child. For a
    // slot in a group in a switcher, it is asked about the group, not the slot.
    Slot* child = slot;
    for (Slot* owner = slot->owner(); owner; child = owner, owner = owner->owner())
        if (owner->isSwitcher())
            return owner->hidesChild(child, record);
    return false;
}

void GenericPacker::pack(nv::message& msg, const void* constRecord)
{
    void* record = const_cast<void*>(constRecord);
    for (uint32_t i = 0; i < fields.size(); ++i) {
        if (!(fields.marksAt(i) & SENT))
            continue;
        Slot* slot = fields.slotAt(i);
        if (!skipped(slot, record))
            slot->getField()->pack(msg, at(record, slot));
    }
    // The pair's first slot decides whether anything is sent, and the second supplies the field
    // and value. The second slot's own condition is not asked.
    for (uint32_t i = 0; extras && i < extras->pairList.size(); ++i) {
        const Pair& p = extras->pairList[i];
        if (!skipped(p.slot, record) && p.fieldSlot->getField())
            p.fieldSlot->getField()->pack(msg, at(record, p.fieldSlot));
    }
}

// Gives the first entry with the tag whose marks under the mask equal marks. With (0, SENT_ONLY)
// it finds fields that are read, with (SENT, SENT) fields that are sent. A read-only entry (marks
// 0) matches only the first pair, a sent-only one (marks 3) only the second.
Slot* GenericPacker::find(unsigned int tag, uintptr_t marks, uintptr_t mask) const
{
    for (uint32_t i = 0; i < fields.size(); ++i)
        if ((fields.marksAt(i) & mask) == marks && static_cast<unsigned int>(fields.slotAt(i)->tag()) == tag)
            return fields.slotAt(i);
    return nullptr;
}

bool GenericPacker::setValue(unsigned int tag, void* record, const void* value)
{
    Slot* slot = find(tag, 0, SENT_ONLY);
    if (!slot)
        return false;
    slot->getField()->set(at(record, slot), value);
    return true;
}

bool GenericPacker::getValue(unsigned int tag, const void* record, void* value)
{
    Slot* slot = find(tag, 0, SENT_ONLY);
    if (!slot)
        return false;
    slot->getField()->get(at(const_cast<void*>(record), slot), value);
    return true;
}

bool GenericPacker::hasUnpackField(unsigned int tag) { return find(tag, 0, SENT_ONLY) != nullptr; }

bool GenericPacker::hasPackField(unsigned int tag) { return find(tag, SENT, SENT) != nullptr; }
