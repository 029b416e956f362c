/*
 * Answers an object's type from its owner, its subtype from its packer and its default color from
 * the system.
 */
#include "api/object/object.h"

#include <string.h>

#include "api/packer/ipacker.h"
#include "foundation/assertion.h"
#include "foundation/stream.h"

string ownerProviderName(IObject* object)
{
    IObjectOwner* owner = object->getOwner();
    ZV_ASSERT("api/object", owner != nullptr);
    return owner->getProviderName();
}

string packedSubtype(IObject* object)
{
    IPacker* packer = object->getPacker();
    uint32_t value = 0;
    if (!packer || !packer->getValue(FIELD_TAG_SUBTYPE, object, &value))
        return string();
    // Bytes are taken in memory order: on a little-endian machine 0x64636261 gives "abcd".
    char text[4];
    memcpy(text, &value, 4);
    return string(text, 4);
}

Color windowTextColor() { return SysColor(8); }
