/*
 * Keeps a list of numbers in each record and converts between it and the pair array of a message.
 * Setup reads the size and field id and attaches the field, reserveList settles the element
 * default, ctor fills a new record's list with it, and addView binds one view per named index
 * straight to the list's memory. The field and ctor work from the same maxsize, so the list keeps
 * one length and those bound addresses stay good across an unpack.
 */
#include "gen/slots/grid_multi_number_slot.h"

#include <new>

#include "api/packer/member_field.h"
#include "foundation/jsnode.h"
#include "foundation/object_set.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_ui.h"
#include "kwt/model/ienum.h"
#include "views/skin.h"
#include "views/slot_ref.h"

// Invariants: the list is only ever resized to maxsize (bounded by
// MAX_ENTRIES before anything is made); a pair is stored only when its
// index is below maxsize; the array is read pair by pair up to its length.

namespace {

class SparseGridField : public MemberField<vector<uint32_t>> {
public:
    SparseGridField(const member& m, uint32_t id, uint32_t maxsize) : MemberField(m, id), maxsize(maxsize) {}
    void unpack(const nv::message& msg, void* object) override
    {
        // A message without the array leaves the list as it was, so the defaults from ctor
        // survive; once the array is present, entries it doesn't mention become 0, not the
        // default.
        if (!msg.hasArray(key()))
            return;
        vector<uint32_t>& list = at(object);
        // In place when the size is right: editors point at the entries.
        list.resize(maxsize);
        for (uint32_t i = 0; i < maxsize; ++i)
            list[i] = 0;
        const vector<uint32_t>& pairs = msg.u32Array(key());
        // With maxsize 4, the words 1, 7, 9, 5, 2 store 7 at index 1, drop the pair for index 9
        // and ignore the lone 2. A repeated index keeps its last value.
        for (uint32_t i = 0; i + 1 < pairs.size(); i += 2)
            if (pairs[i] < maxsize)
                list[pairs[i]] = pairs[i + 1];
    }
    void pack(nv::message& msg, const void* object) override
    {
        const vector<uint32_t>& list = at(object);
        vector<uint32_t> pairs;
        for (uint32_t i = 0; i < list.size(); ++i) {
            // The list 0, 7, 0, 5 is sent as 1, 7, 3, 5; unpack's zeroing restores the gaps.
            if (list[i] != 0) {
                pairs.add(i);
                pairs.add(list[i]);
            }
        }
        msg.setU32Array(key(), pairs);
    }
    bool has(const nv::message& msg) override { return msg.hasArray(key()); }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(id, nv::FIELD_U32_ARRAY); }
    uint32_t maxsize;
};

} // namespace

IField* fldSparseGrid(const member& m, nv::u32_array_id id, uint32_t maxsize)
{
    requireMember(m, sizeof(vector<uint32_t>), nullptr, __LINE__);
    return new SparseGridField(m, id.number, maxsize);
}

void SGridMultiNumber::setup(const JSNode* node)
{
    ListKeys kind("id", 'U', nullptr, 0, "maxsize");
    AMulti::setup(node, true, &kind);
    if (kind.haveNumber)
        maxsize = kind.number;
    // The bound is applied before the field is made, because the field keeps its own copy of
    // maxsize.
    if (maxsize > MAX_ENTRIES)
        maxsize = MAX_ENTRIES;
    const uint32_t arrayId = kind.ids.first;
    if (kind.ids.hasFirst())
        field(fieldOver<vector<uint32_t>>(
            [&](const member& m) { return fldSparseGrid(m, nv::u32_array_id(arrayId), maxsize); }));
}

void SGridMultiNumber::reserveList(SlotMaster* master)
{
    if (!numberElementDefault(master, defaultElement))
        return;
    accessor = arrayAccessor(defaultElement);
    AMultiOf::reserveList(master);
}

void SGridMultiNumber::ctor(void* record)
{
    // The vector is constructed in place in the record's memory, and must be before resize can
    // touch it.
    vector<uint32_t>* list = new (&valueIn<vector<uint32_t>>(record, offset)) vector<uint32_t>();
    list->resize(maxsize, defaultElement);
}

IView* SGridMultiNumber::addView(Skin* skin, IObjectPane* pane, void* record, bool formReadOnly, Views& views)
{
    (void)views;
    // The element's convertor, made now, is of no set.
    if (!ObjectSet::isOpen())
        markToVisit();
    Skin* entry = skin->lookup(name ? string(name) : string());
    IEnum* names = values ? values->getEnum() : nullptr;
    IConvertor* shown = element ? element->convertor() : nullptr;
    if (skinHides(entry) || !names || !shown)
        return nullptr;
    const bool shownReadOnly = readOnly || formReadOnly || entry->ro;
    vector<uint32_t>& list = valueIn<vector<uint32_t>>(record, offset);
    vector<unsigned int> indexes;
    names->values(indexes);
    const string after = postfix() ? string(postfix()) : string();
    IView* first = nullptr;
    for (uint32_t i = 0; i < indexes.size(); ++i) {
        // The value list may name indexes past the end: with 4 entries, index 6 gets no view.
        if (indexes[i] >= list.size())
            continue;
        string label;
        names->name(indexes[i], &label);
        uint32_t* value = &list[indexes[i]];
        Reference<IView> view(shownReadOnly ? slotConvertorView(label, value, shown, getFieldWidth(), 1, false)
                                            : slotTextView(label, value, shown, getFieldWidth(), 1));
        if (!view)
            continue;
        pane->addView(nullptr, view.get(), after);
        if (!first)
            first = view.get();
    }
    return first;
}
