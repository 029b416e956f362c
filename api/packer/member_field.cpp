/*
 * Guards the packer factories: a member with no type, another size or another required type fails
 * an assertion.
 */
#include "api/packer/member_field.h"

#include "foundation/assertion.h"
#include "foundation/stream.h"

void requireMember(const member& m, uint32_t size, const member_type* type, int line)
{
    bool sizeFits = m.type && m.type->size == size;
    bool typeFits = !type || m.type == type;
    if (sizeFits && typeFits)
        return;
    assertionFailed("api/packer", line);
}
