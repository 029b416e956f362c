#include "gen/slots/multi_field.h"

#include "api/packer/fields.h"
#include "foundation/debug_trace.h"
#include "foundation/stream.h"
#include "gen/slots/slot.h"

// Invariants: the list is a byte vector of element records of the
// accessor's element size (its stride) back to back, and its length stays a
// whole number of strides; a nested message is read only through its own
// length (one that does not parse is left out whole, the rest of the list
// is read); every element is made and ended through the accessor, so each
// text it holds is freed once.

namespace {

void* placeOf(void* element, Slot* slot) { return static_cast<unsigned char*>(element) + slot->offset; }

} // namespace

MultiField::MultiField(const member& m, uint32_t arrayId, uint32_t presence, bool opt)
    : MemberField(m, arrayId), presence(presence), opt(opt || presence != NO_FIELD), skipped(0)
{
}

void MultiField::keepHandedOut()
{
    IField::keepHandedOut();
    unpackList.leaveItsSet();
    packList.leaveItsSet();
    if (accessor)
        accessor->keepHandedOut();
}

uint32_t MultiField::key() const { return fieldKey(id, nv::FIELD_MESSAGE_ARRAY); }

uint32_t MultiField::presenceKey() const { return fieldKey(presence, nv::FIELD_BOOL); }

void MultiField::unpack(const nv::message& msg, void* object)
{
    if (!accessor)
        return;
    vector<unsigned char>& records = at(object);
    if (msg.hasArray(key())) {
        accessor->clear(&records);
        const vector<nv::byte_vector>& nested = msg.messageArray(key());
        const uint32_t stride = accessor->elementSize();
        if (nested.size() < 0xFFFFFFFFu / stride)
            records.reserve(nested.size() * stride);
        // Each element is made in place at the end of the list and read
        // there: no scratch record, no copy of its texts.
        for (uint32_t i = 0; i < nested.size(); ++i) {
            nv::message element;
            if (!element.unflatten(nested[i])) {
                ++skipped;
                continue;
            }
            const uint32_t end = records.size();
            records.resize(end + stride);
            void* made = records.data() + end;
            accessor->initElement(made);
            for (uint32_t s = 0; s < unpackList.size(); ++s)
                unpackList[s]->getField()->unpack(element, placeOf(made, unpackList[s]));
        }
        // A traced slot ('!' before its name) tells what each reply held.
        if (isTraced(static_cast<IField*>(this)))
            logStream << "MultiField " << id << " has value size=" << nested.size() << "  obj size=" << stride << endl;
        return;
    }
    void* list = &records;
    if (!opt)
        return;
    if (presence != NO_FIELD && msg.getBool(presenceKey(), true))
        return;
    if (isTraced(static_cast<IField*>(this)))
        logStream << "MultiField " << id << " no value " << endl;
    accessor->clear(list);
}

void MultiField::pack(nv::message& msg, const void* object)
{
    if (!accessor)
        return;
    const void* list = &at(object);
    const uint32_t count = accessor->count(list);
    if (count != 0 || !opt) {
        vector<nv::byte_vector> nested;
        for (uint32_t i = 0; i < count; ++i) {
            ScratchElement scratch(accessor.get());
            accessor->get(list, i, scratch.get());
            nv::message element;
            for (uint32_t s = 0; s < packList.size(); ++s)
                packList[s]->getField()->pack(element, placeOf(scratch.get(), packList[s]));
            nested.add(element.flatten());
        }
        msg.setMessageArray(key(), nested);
    }
    if (!opt)
        return;
    if (presence != NO_FIELD)
        msg.setBool(presenceKey(), count != 0);
    else if (count == 0)
        listUnset(msg, key());
}

bool MultiField::has(const nv::message& msg)
{
    return msg.hasArray(key()) || (presence != NO_FIELD && msg.hasBool(presenceKey()));
}

void MultiField::unset(nv::message& msg) { unsetField(msg, key()); }

void MultiField::set(void* object, const void* value)
{
    if (accessor)
        copyElements(accessor.get(), &at(object), value);
}

void MultiField::get(const void* object, void* value)
{
    if (accessor)
        copyElements(accessor.get(), value, &at(object));
}

void copyElements(IAccessor* accessor, void* to, const void* from)
{
    if (to == from)
        return;
    accessor->clear(to);
    const uint32_t count = accessor->count(from);
    for (uint32_t i = 0; i < count; ++i) {
        ScratchElement scratch(accessor);
        accessor->get(from, i, scratch.get());
        accessor->add(to, scratch.get());
    }
}
