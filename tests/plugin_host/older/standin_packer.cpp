// The older stand-in's packers: field packers over the plug-in's members in
// the support library's layouts (the stand-in and the plug-in carry the
// same older build), and packers that keep them in order.
//
// Single values (u64, text, raw) live in the record's list, which a lookup
// walks. A packer therefore finds the nodes of all its own single-value
// fields with one walk of the list through an index of its fields by key,
// and its fields then read or write those nodes directly: a round costs
// time linear in the fields, whatever their kinds.
#include <string.h>

#include <vector>

#include "plugins/host_older/older_packer.h"
#include "plugins/wavor2/support/message_node.h"
#include "plugins/host_older/older_base.h"

WAVOR2_BEGIN

namespace {

enum Kind : unsigned int { GENERIC, TEXT, RAW, ARRAY, PAIR };

const member_type TYPES[] = {{GENERIC, 1}, {GENERIC, 2}, {GENERIC, 4}, {GENERIC, 8},
                             {TEXT, 12},   {RAW, 12},    {ARRAY, 12},  {PAIR, 8}};

enum Field { NUMBER, BOOL, INV_BOOL, TEXT_FIELD, RAW_FIELD, ARRAY_FIELD, PAIR_FIELD, BIG };

// The type query the stand-in's own field packers answer with themselves
// (fields a plug-in brings answer null and are packed through the record).
const unsigned int STANDIN_FIELD_TYPE = 0x5A460001u;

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

    void* cast(unsigned int type) override { return type == STANDIN_FIELD_TYPE ? this : nullptr; }

    // The key of the record's list that the field reads and writes; 0 for
    // fields held elsewhere in the record.
    uint32_t singleKey() const
    {
        switch (field) {
        case TEXT_FIELD: return nv::TYPE_STRING | id;
        case RAW_FIELD: return nv::TYPE_RAW | id;
        case BIG: return nv::TYPE_U64 | id;
        default: return 0;
        }
    }

    // unpack with the field's node already found (null: absent).
    void unpackNode(const nv::fieldNode* n, void* object)
    {
        char* at = static_cast<char*>(object) + m.offset;
        switch (field) {
        case TEXT_FIELD:
            if (n)
                *reinterpret_cast<string*>(at) = nv::nodeValue<string>(n);
            else if (resets)
                reinterpret_cast<string*>(at)->clear();
            break;
        case RAW_FIELD:
            if (n)
                *reinterpret_cast<byte_vector*>(at) = nv::nodeValue<byte_vector>(n);
            else if (resets)
                reinterpret_cast<byte_vector*>(at)->clear();
            break;
        case BIG:
            if (n)
                writeNumber(at, 8, nv::nodeValue<uint64_t>(n));
            break;
        default: break;
        }
    }

    // pack with the field's node already found in the private list (null:
    // absent, and then made at the list's head).
    void packNode(const void* object, nv::message& record, nv::fieldNode* n)
    {
        const char* at = static_cast<const char*>(object) + m.offset;
        switch (field) {
        case TEXT_FIELD: {
            const string& v = *reinterpret_cast<const string*>(at);
            (n ? nv::nodeValue<string>(n) : record.prependSingle<string>(singleKey())) = v;
            break;
        }
        case RAW_FIELD: {
            const byte_vector& v = *reinterpret_cast<const byte_vector*>(at);
            (n ? nv::nodeValue<byte_vector>(n) : record.prependSingle<byte_vector>(singleKey())) = v;
            break;
        }
        case BIG:
            (n ? nv::nodeValue<uint64_t>(n) : record.prependSingle<uint64_t>(singleKey())) = readNumber(at, 8);
            break;
        default: break;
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

// The packer's fields by the list key they use, for one walk of a
// record's list per round. Open addressing over a power-of-two table that
// holds at most half its slots; a key two fields share is indexed for the
// first only (the other packs through the record).
class SingleKeyIndex {
public:
    static const uint32_t NONE = 0xFFFFFFFFu;

    // Entry numbers start at 0 and grow by one per call.
    bool add(uint32_t key, uint32_t entry)
    {
        if ((count + 1) * 2 > slots.size())
            grow();
        Slot* s = place(key);
        if (s->entry != NONE)
            return false;
        *s = Slot{key, entry};
        ++count;
        return true;
    }

    uint32_t find(uint32_t key) const
    {
        if (slots.empty())
            return NONE;
        return const_cast<SingleKeyIndex*>(this)->place(key)->entry;
    }

private:
    struct Slot {
        uint32_t key;
        uint32_t entry;
    };

    Slot* place(uint32_t key)
    {
        size_t mask = slots.size() - 1;
        // Field ids are small and dense: spread them before masking.
        size_t i = (key * 0x9E3779B1u) >> 7 & mask;
        while (slots[i].entry != NONE && slots[i].key != key)
            i = (i + 1) & mask;
        return &slots[i];
    }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(slots);
        slots.assign(old.empty() ? 16 : old.size() * 2, Slot{0, NONE});
        for (const Slot& s : old)
            if (s.entry != NONE)
                *place(s.key) = s;
    }

    std::vector<Slot> slots;
    uint32_t count = 0;
};

// A packer serves one round at a time: the nodes it found are kept in the
// packer (one block, grown with its fields), as the older host's records,
// packers and counts are used on one thread.
class Packer : public Counted<IPacker> {
public:
    ~Packer() override
    {
        for (Entry& e : fields)
            e.field->release();
    }
    void addField(IFieldPacker* field, unsigned int role) override { add(field, role, true); }
    void addReadOnlyField(IFieldPacker* field, unsigned int role) override { add(field, role, false); }
    void pack(const void* object, nv::message& record) override { packFields(object, record, false); }
    void unpack(const nv::message& record, void* object) override
    {
        if (indexed != 0)
            findNodes(record.body()->singles);
        for (uint32_t i = 0; i < fields.size(); ++i) {
            Entry& e = fields[i];
            if (e.indexed)
                e.own->unpackNode(found[i], object);
            else
                e.field->unpack(record, object);
        }
    }
    void packEvery(const void* object, nv::message& record) { packFields(object, record, true); }

private:
    struct Entry {
        IFieldPacker* field;
        FieldPacker* own; // the stand-in's own field, else null
        unsigned int role;
        bool readWrite;
        bool indexed; // its node is found by the walk
    };

    void add(IFieldPacker* field, unsigned int role, bool readWrite)
    {
        if (!field)
            return;
        field->acquire();
        FieldPacker* own = static_cast<FieldPacker*>(field->cast(STANDIN_FIELD_TYPE));
        uint32_t entry = static_cast<uint32_t>(fields.size());
        uint32_t key = own ? own->singleKey() : 0;
        bool isIndexed = key != 0 && keys.add(key, entry);
        fields.push_back(Entry{field, own, role, readWrite, isIndexed});
        found.push_back(nullptr);
        if (isIndexed)
            ++indexed;
    }

    // found[i]: the first node of the list with field i's key, or null.
    void findNodes(const nv::fieldNode* head)
    {
        for (nv::fieldNode*& n : found)
            n = nullptr;
        for (const nv::fieldNode* n = head; n; n = n->next) {
            uint32_t i = keys.find(n->key);
            if (i != SingleKeyIndex::NONE && !found[i])
                found[i] = const_cast<nv::fieldNode*>(n);
        }
    }

    void packFields(const void* object, nv::message& record, bool every)
    {
        // The list is walked before the first write to it, and again when
        // a field a plug-in brought has changed it (added at its head, or
        // moved or shared the body) since the last write.
        bool walked = false;
        const nv::fieldNode* head = nullptr;
        for (uint32_t i = 0; i < fields.size(); ++i) {
            Entry& e = fields[i];
            if (!e.readWrite && !every)
                continue;
            if (!e.indexed) {
                e.field->pack(object, record);
                continue;
            }
            if (!walked || record.body()->singles != head || record.body()->refs != 1) {
                head = record.privateSingles();
                findNodes(head);
                walked = true;
            }
            e.own->packNode(object, record, found[i]);
            head = record.body()->singles;
        }
    }

    std::vector<Entry> fields;
    SingleKeyIndex keys;
    std::vector<nv::fieldNode*> found;
    uint32_t indexed = 0;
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
