/*
 * Holds written entry bytes by id, all in one form at a time. A lookup in the other form finds
 * nothing.
 */
#include "app/addressbook/saved_records.h"

#include "net/crypto/wipe.h"

SavedRecords::Record::~Record() { wipe(bytes); }

const vector<unsigned char>* SavedRecords::find(uint32_t id, bool forEnciphered) const
{
    if (forEnciphered != enciphered)
        return nullptr;
    U32RefMap<Record>::Node* node = records.find(id);
    return node ? &node->object->bytes : nullptr;
}

void SavedRecords::keep(uint32_t id, bool forEnciphered, vector<unsigned char>& bytes)
{
    if (forEnciphered != enciphered) {
        records.clear();
        enciphered = forEnciphered;
    }
    Reference<Record> record(new Record());
    record->bytes.swap(bytes);
    // An earlier record under this id goes first, so the insert meets no duplicate.
    records.erase(id);
    records.insert(id, 0, record);
}

SavedRecords::Walk::Walk(const SavedRecords& records, bool forEnciphered)
    : next(records.records.begin()), end(records.records.end())
{
    if (forEnciphered != records.enciphered)
        next = end;
}

const vector<unsigned char>* SavedRecords::Walk::at(uint32_t id)
{
    // Relies on ascending keys. With records 2, 5 and 9, asking for 4 stops at 5 and gives null,
    // and asking for 5 then finds it.
    while (next != end && next->key < id)
        ++next;
    if (next == end || next->key != id)
        return nullptr;
    return &next->object->bytes;
}
