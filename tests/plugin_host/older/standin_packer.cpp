// The older stand-in's packers: field packers over the plug-in's members in
// the support library's layouts (the stand-in and the plug-in carry the
// same older build), and packers that keep them in order.
#include <string.h>

#include <vector>

#include "plugins/host_older/older_packer.h"

WAVOR2_BEGIN

namespace {

enum Kind : unsigned int { GENERIC, TEXT, RAW, ARRAY, PAIR };

const member_type TYPES[] = {{GENERIC, 1}, {GENERIC, 2}, {GENERIC, 4}, {GENERIC, 8},
                             {TEXT, 12},   {RAW, 12},    {ARRAY, 12},  {PAIR, 8}};

template <class Base> class Counted : public Base {
public:
    IBase* acquire() override
    {
        ++refs;
        return this;
    }
    void release() override
    {
        if (countedRelease(refs))
            delete this;
    }
    int getRefcnt() const override { return refs; }

private:
    int refs = 0;
};

enum Field { NUMBER, BOOL, INV_BOOL, TEXT_FIELD, RAW_FIELD, ARRAY_FIELD, PAIR_FIELD, BIG };

// Numbers of 1, 2, 4 or 8 bytes as the member's size says.
uint64_t readNumber(const char* at, unsigned int size)
{
    switch (size) {
    case 1: return *reinterpret_cast<const uint8_t*>(at);
    case 2: return *reinterpret_cast<const uint16_t*>(at);
    case 8: return *reinterpret_cast<const uint64_t*>(at);
    default: return *reinterpret_cast<const uint32_t*>(at);
    }
}

void writeNumber(char* at, unsigned int size, uint64_t value)
{
    switch (size) {
    case 1: *reinterpret_cast<uint8_t*>(at) = static_cast<uint8_t>(value); break;
    case 2: *reinterpret_cast<uint16_t*>(at) = static_cast<uint16_t>(value); break;
    case 8: *reinterpret_cast<uint64_t*>(at) = value; break;
    default: *reinterpret_cast<uint32_t*>(at) = static_cast<uint32_t>(value); break;
    }
}

class FieldPacker : public Counted<IFieldPacker> {
public:
    FieldPacker(Field field, const member& m, unsigned int id, bool resets, unsigned int extra, unsigned int factor = 1)
        : field(field), m(m), id(id & nv::KEY_ID_MASK), resets(resets), extra(extra), factor(factor ? factor : 1)
    {
    }

    void pack(const void* object, nv::message& record) override
    {
        const char* at = static_cast<const char*>(object) + m.offset;
        unsigned int size = m.type ? m.type->size : 4;
        switch (field) {
        case NUMBER: {
            uint64_t v = readNumber(at, size);
            record.setU32(nv::TYPE_U32 | id, static_cast<uint32_t>(v / factor));
            break;
        }
        case BOOL: record.setBool(nv::TYPE_BOOL | id, readNumber(at, size) != 0); break;
        case INV_BOOL: record.setBool(nv::TYPE_BOOL | id, readNumber(at, size) == 0); break;
        case TEXT_FIELD: record.setString(nv::TYPE_STRING | id, *reinterpret_cast<const string*>(at)); break;
        case RAW_FIELD: record.setRaw(nv::TYPE_RAW | id, *reinterpret_cast<const byte_vector*>(at)); break;
        case ARRAY_FIELD:
            record.setU32Array(nv::TYPE_U32_ARRAY | id, *reinterpret_cast<const vector<uint32_t>*>(at));
            break;
        case PAIR_FIELD: {
            const uint32_t* pair = reinterpret_cast<const uint32_t*>(at);
            record.setU32(nv::TYPE_U32 | id, pair[0]);
            if (extra != 0xFFFFFFFFu)
                record.setU32(nv::TYPE_U32 | (extra & nv::KEY_ID_MASK), pair[1]);
            break;
        }
        case BIG: record.setU64(nv::TYPE_U64 | id, readNumber(at, 8)); break;
        }
    }

    void unpack(const nv::message& record, void* object) override
    {
        char* at = static_cast<char*>(object) + m.offset;
        unsigned int size = m.type ? m.type->size : 4;
        switch (field) {
        case NUMBER: {
            const uint32_t* v = record.u32Ref(nv::TYPE_U32 | id);
            if (v)
                writeNumber(at, size, uint64_t(*v) * factor);
            else if (resets)
                writeNumber(at, size, extra);
            break;
        }
        case BOOL:
        case INV_BOOL: {
            const bool* v = record.boolRef(nv::TYPE_BOOL | id);
            if (v)
                writeNumber(at, size, (*v != (field == INV_BOOL)) ? 1 : 0);
            else if (resets)
                writeNumber(at, size, 0);
            break;
        }
        case TEXT_FIELD: {
            const string* v = record.stringRef(nv::TYPE_STRING | id);
            if (v)
                *reinterpret_cast<string*>(at) = *v;
            else if (resets)
                reinterpret_cast<string*>(at)->clear();
            break;
        }
        case RAW_FIELD: {
            const byte_vector* v = record.rawRef(nv::TYPE_RAW | id);
            if (v)
                *reinterpret_cast<byte_vector*>(at) = *v;
            else if (resets)
                reinterpret_cast<byte_vector*>(at)->clear();
            break;
        }
        case ARRAY_FIELD:
            if (record.hasArray(nv::TYPE_U32_ARRAY | id))
                *reinterpret_cast<vector<uint32_t>*>(at) = record.getU32Array(nv::TYPE_U32_ARRAY | id);
            break;
        case PAIR_FIELD: {
            uint32_t* pair = reinterpret_cast<uint32_t*>(at);
            if (const uint32_t* v = record.u32Ref(nv::TYPE_U32 | id))
                pair[0] = *v;
            if (extra != 0xFFFFFFFFu)
                if (const uint32_t* v = record.u32Ref(nv::TYPE_U32 | (extra & nv::KEY_ID_MASK)))
                    pair[1] = *v;
            break;
        }
        case BIG:
            if (const uint64_t* v = record.u64Ref(nv::TYPE_U64 | id))
                writeNumber(at, 8, *v);
            break;
        }
    }

private:
    Field field;
    member m;
    unsigned int id;
    bool resets;
    unsigned int extra; // NUMBER: the default a reset gives; PAIR: the second id
    unsigned int factor;
};

class Packer : public Counted<IPacker> {
public:
    ~Packer() override
    {
        for (Entry& e : fields)
            e.field->release();
    }
    void addField(IFieldPacker* field, unsigned int role) override { add(field, role, true); }
    void addReadOnlyField(IFieldPacker* field, unsigned int role) override { add(field, role, false); }
    void pack(const void* object, nv::message& record) override
    {
        for (Entry& e : fields)
            if (e.readWrite)
                e.field->pack(object, record);
    }
    void unpack(const nv::message& record, void* object) override
    {
        for (Entry& e : fields)
            e.field->unpack(record, object);
    }
    void packEvery(const void* object, nv::message& record)
    {
        for (Entry& e : fields)
            e.field->pack(object, record);
    }

private:
    struct Entry {
        IFieldPacker* field;
        unsigned int role;
        bool readWrite;
    };
    void add(IFieldPacker* field, unsigned int role, bool readWrite)
    {
        if (!field)
            return;
        field->acquire();
        fields.push_back(Entry{field, role, readWrite});
    }
    std::vector<Entry> fields;
};

} // namespace

const member_type* mbr_type_generic(unsigned int size)
{
    return size == 1 ? &TYPES[0] : size == 2 ? &TYPES[1] : size == 8 ? &TYPES[3] : &TYPES[2];
}
const member_type* mbr_type_string() { return &TYPES[4]; }
const member_type* mbr_type_Raw() { return &TYPES[5]; }
const member_type* mbr_type_Array() { return &TYPES[6]; }
const member_type* mbr_type_NumberPair() { return &TYPES[7]; }

IPacker* createPacker() { return new Packer; }

void packEveryField(IPacker* packer, const void* object, nv::message& record)
{
    static_cast<Packer*>(packer)->packEvery(object, record);
}

IFieldPacker* fldNumber(const member& m, unsigned int id, unsigned int factor)
{
    return new FieldPacker(NUMBER, m, id, false, 0, factor);
}
IFieldPacker* fldBool(const member& m, unsigned int id) { return new FieldPacker(BOOL, m, id, false, 0); }
IFieldPacker* fldInvBool(const member& m, unsigned int id) { return new FieldPacker(INV_BOOL, m, id, false, 0); }
IFieldPacker* fldString(const member& m, unsigned int id) { return new FieldPacker(TEXT_FIELD, m, id, false, 0); }
IFieldPacker* fldRaw(const member& m, unsigned int id) { return new FieldPacker(RAW_FIELD, m, id, false, 0); }
IFieldPacker* fldArray(const member& m, unsigned int id) { return new FieldPacker(ARRAY_FIELD, m, id, false, 0); }
IFieldPacker* fldNumberPair(const member& m, unsigned int id, unsigned int secondId)
{
    return new FieldPacker(PAIR_FIELD, m, id, false, secondId);
}
IFieldPacker* fldBigNumber(const member& m, unsigned int id) { return new FieldPacker(BIG, m, id, false, 0); }
IFieldPacker* fldRstNumber(const member& m, unsigned int id, unsigned int def)
{
    return new FieldPacker(NUMBER, m, id, true, def);
}
IFieldPacker* fldRstBool(const member& m, unsigned int id) { return new FieldPacker(BOOL, m, id, true, 0); }
IFieldPacker* fldRstString(const member& m, unsigned int id) { return new FieldPacker(TEXT_FIELD, m, id, true, 0); }
IFieldPacker* fldRstRaw(const member& m, unsigned int id) { return new FieldPacker(RAW_FIELD, m, id, true, 0); }

WAVOR2_END
