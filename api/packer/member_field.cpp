#include "api/packer/member_field.h"

#include "foundation/assertion.h"
#include "foundation/stream.h"

void requireMember(member const& m, uint32_t size, member_type const* type, int line)
{
    bool sizeFits = m.type && m.type->size == size;
    bool typeFits = !type || m.type == type;
    if (sizeFits && typeFits)
        return;
    assertionFailed("api/packer", line);
}
