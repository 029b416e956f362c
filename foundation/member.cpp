/*
 * Keeps the reference counts of member types right while members are set, copied and dropped, and
 * builds composite types that read and write two members of one record as a single framed byte
 * string.
 */
#include "foundation/member.h"

#include <new>

namespace {

struct pair_type : member_type {
    member a;
    member b;
};

const unsigned char* at(const void* record, const member& m)
{
    return static_cast<const unsigned char*>(record) + m.offset;
}

void pairFromBytes(member_type* type, void* value, const string& bytes)
{
    pair_type* p = static_cast<pair_type*>(type);
    string a, b;
    splitPair(bytes, a, b);
    unsigned char* record = static_cast<unsigned char*>(value);
    if (p->a.type)
        p->a.type->fromBytes(p->a.type, record + p->a.offset, a);
    if (p->b.type)
        p->b.type->fromBytes(p->b.type, record + p->b.offset, b);
}

string pairToBytes(member_type* type, const void* value)
{
    pair_type* p = static_cast<pair_type*>(type);
    string a, b;
    if (p->a.type)
        a = p->a.type->toBytes(p->a.type, at(value, p->a));
    if (p->b.type)
        b = p->b.type->toBytes(p->b.type, at(value, p->b));
    return framePair(a, b);
}

void pairDispose(member_type* type)
{
    pair_type* p = static_cast<pair_type*>(type);
    destroy(p->a);
    destroy(p->b);
    delete p;
}

} // namespace

void init(member& m)
{
    m.offset = 0;
    m.type = nullptr;
}

void init(member& m, uint32_t offset, member_type* type)
{
    m.offset = offset;
    m.type = type;
    addTypeRef(type);
}

void init(member& m, const member& other) { init(m, other.offset, other.type); }

void destroy(member& m)
{
    member_type* t = m.type;
    m.type = nullptr;
    releaseType(t);
}

void assign(member& m, const member& other)
{
    member_type* t = other.type;
    uint32_t offset = other.offset;
    // The new type gains its reference before the old one is released, so assigning a member to
    // itself cannot free the type in between.
    addTypeRef(t);
    releaseType(m.type);
    m.offset = offset;
    m.type = t;
}

member member::rebase(uint32_t base) const
{
    member m;
    init(m, offset - base, type);
    return m;
}

member memberPair(const member& a, const member& b)
{
    pair_type* p = new pair_type;
    // Starts at 0 because the init of m below takes the first reference, which then belongs to the
    // returned member.
    p->refs = 0;
    p->size = 0;
    p->fromBytes = pairFromBytes;
    p->toBytes = pairToBytes;
    p->dispose = pairDispose;
    init(p->a, a);
    init(p->b, b);
    member m;
    init(m, 0, p);
    return m;
}

member memberTriple(const member& a, const member& b, const member& c)
{
    // b and c are nested as one pair; m's type holds its own reference on it, so dropping tail
    // takes the count from 2 to 1.
    member tail = memberPair(b, c);
    member m = memberPair(a, tail);
    destroy(tail);
    return m;
}
