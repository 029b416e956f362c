#pragma once
// A member addresses one value inside an object record: an offset and a
// counted member type. Copy members only with init and assign, never as
// plain memory, or a type reference is lost.
#include <stdint.h>

#include "foundation/member_type.h"

struct member {
    uint32_t offset;
    member_type* type;

    // The same type at (offset - base), for a record nested at base.
    member rebase(uint32_t base) const;
};

void init(member& m);
void init(member& m, uint32_t offset, member_type* type);
void init(member& m, const member& other);
void destroy(member& m);
void assign(member& m, const member& other);

// A member of offset 0 whose type frames a's and b's byte strings as a pair.
member memberPair(const member& a, const member& b);
member memberTriple(const member& a, const member& b, const member& c);
