#pragma once
// A saved address as its "M2" bytes, read field by field without making a
// message: whether the bytes hold a message the message reader accepts, the
// texts the store looks at, and the bound the message's own flattenSize
// would give. The store keeps its entries in this form (one block each
// instead of a dozen), so it reads every loaded record this way.
//
// Invariants: no read leaves [data, data + size); every length and count is
// checked against what is left before it is used; the bytes are never
// changed, and the texts point into them.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

struct EntryRecordTexts {
    textref address;
    textref user;
    textref password;
    textref group;
    textref agent;
    bool hasPassword = false;
    bool hasSession = false;
    // What nv::message::flattenSize gives for the same message.
    uint32_t bound = 2;
};

enum EntryRecordForm {
    // A message in the current form, each key once.
    RECORD_PLAIN,
    // A message the reader accepts only in ways this walk does not follow
    // (the older form, a key given twice): read it as a message instead.
    RECORD_IRREGULAR,
    // No message at all.
    RECORD_INVALID,
};

// With keysUnique (bytes the message writer made), keys are not compared.
EntryRecordForm readEntryRecord(const unsigned char* data, uint32_t size, EntryRecordTexts& texts,
                                bool keysUnique = false);
// What one field [field, field + length) adds to the flattenSize bound.
uint32_t entryFieldBound(const unsigned char* field, uint32_t length);

// Calls `keep(key, at, length)` for each field of a RECORD_PLAIN record, in
// order, with the field's bytes [at, at + length) (key included).
template <class Keep> void forEachEntryField(const unsigned char* data, uint32_t size, Keep keep);

// The field walk both use: the end of the field that starts at `at`, or 0
// when it does not fit in `size` or its type is unknown. `key` gets the key
// without the short-form bit.
uint32_t entryFieldEnd(const unsigned char* data, uint32_t size, uint32_t at, uint32_t& key);

template <class Keep> void forEachEntryField(const unsigned char* data, uint32_t size, Keep keep)
{
    uint32_t at = 2;
    while (size >= 4 && at <= size - 4) {
        uint32_t key;
        const uint32_t end = entryFieldEnd(data, size, at, key);
        if (end == 0)
            return;
        keep(key, at, end - at);
        at = end;
    }
}

// Appends fields in the current form, as the message writer lays them out
// (a u32 always in its long form, so that it can be rewritten in place).
void addRecordU32(vector<unsigned char>& out, uint32_t key, uint32_t value);
void addRecordText(vector<unsigned char>& out, uint32_t key, const char* text, uint32_t length);
// Rewrites the value of a long-form u32 field whose key starts at `at`.
void setRecordU32(unsigned char* record, uint32_t at, uint32_t value);
