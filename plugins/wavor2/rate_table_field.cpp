/*
 * Packs a fixed table of numbers inside an object into a sparse array of (index, value) pairs, and
 * unpacks such an array back into the table. The field holds only an offset and a key, so one
 * instance can serve different objects of the same layout.
 */
#include "plugins/wavor2/rate_table_field.h"

WAVOR2_BEGIN

namespace {

class RateTableField : public IFieldPacker {
public:
    // The count starts at 0, so whoever keeps the field has to acquire it.
    RateTableField(unsigned int table, unsigned int id) : table(table), key(nv::TYPE_U32_ARRAY | id), refcnt(0) {}
    IBase* acquire() override
    {
        ++refcnt;
        return this;
    }
    void release() override
    {
        if (countedRelease(refcnt))
            delete this;
    }
    int getRefcnt() const override { return refcnt; }
    void pack(const void* object, nv::message& record) override
    {
        const unsigned int* values = reinterpret_cast<const unsigned int*>(static_cast<const char*>(object) + table);
        vector<unsigned int> pairs;
        // With only values[3] = 17 and values[5] = 20 the array is 3, 17, 5, 20; an all-zero table
        // sends an empty array.
        for (unsigned int rate = 0; rate < RATE_TABLE_SIZE; ++rate)
            if (values[rate]) {
                pairs.push_back(rate);
                pairs.push_back(values[rate]);
            }
        record.setU32Array(key, pairs);
    }
    // An absent array keeps the table; a present one replaces all of it.
    // Indexes above 15 and an odd last element are ignored.
    void unpack(const nv::message& record, void* object) override
    {
        if (!record.hasArray(key))
            return;
        unsigned int* values = reinterpret_cast<unsigned int*>(static_cast<char*>(object) + table);
        // Zero entries are not sent, so old values must be cleared before the pairs are applied.
        for (unsigned int rate = 0; rate < RATE_TABLE_SIZE; ++rate)
            values[rate] = 0;
        vector<unsigned int> pairs = record.getU32Array(key);
        // Testing i + 1 also copes with an empty array. If an index comes twice, the later pair
        // wins.
        for (unsigned int i = 0; i + 1 < pairs.size(); i += 2)
            if (pairs[i] < RATE_TABLE_SIZE)
                values[pairs[i]] = pairs[i + 1];
    }

private:
    unsigned int table;
    unsigned int key;
    int refcnt;
};

} // namespace

IFieldPacker* createRateTableField(unsigned int table, unsigned int id) { return new RateTableField(table, id); }

WAVOR2_END
