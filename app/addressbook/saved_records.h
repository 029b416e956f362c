#pragma once
// The bytes each saved address was last written as, by entry id, so that a
// save after a change flattens (and protects the password of) only the
// entries that changed. The records of a plain list hold protected
// passwords, those of an enciphered list the passwords as typed: a save in
// the other form starts afresh. Every record is wiped when it goes.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/maps.h"
#include "foundation/vector.h"

class SavedRecords {
public:
    SavedRecords() : enciphered(false) {}

    // The record kept for the entry in this form, or null.
    const vector<unsigned char>* find(uint32_t id, bool forEnciphered) const;
    // Keeps the record (its bytes are taken, the argument left empty); a
    // record of the other form drops every record kept before.
    void keep(uint32_t id, bool forEnciphered, vector<unsigned char>& bytes);
    // The entry changed or went.
    void forget(uint32_t id) { records.erase(id); }
    void clear() { records.clear(); }
    uint32_t size() const { return records.size(); }

private:
    class Record : public IBase {
    public:
        ~Record() override;
        vector<unsigned char> bytes;
    };

public:
    // The records of ids asked in ascending order, found by walking beside
    // them instead of searching for each. Keeping or forgetting a record
    // during the walk ends its use.
    class Walk {
    public:
        Walk(const SavedRecords& records, bool forEnciphered);
        // The record of this id (not below the one asked before), or null.
        const vector<unsigned char>* at(uint32_t id);

    private:
        U32RefMap<Record>::iterator next;
        U32RefMap<Record>::iterator end;
    };

private:
    U32RefMap<Record> records;
    bool enciphered;
};
