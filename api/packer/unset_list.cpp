/*
 * Drops a field from a message with the remover that fits its key, then records the key in the
 * unset list.
 */
#include "api/packer/unset_list.h"

void listUnset(nv::message& msg, uint32_t key) { msg.mutableU32Array(SYS_UNSET_KEY).add(key); }

void unsetField(nv::message& msg, uint32_t key)
{
    // The top five bits select the remover, and bit 31 marks the arrays.
    uint32_t type = key & 0xF8000000u;
    if (type == nv::FIELD_BOOL)
        msg.removeBool(key);
    else if (type == nv::FIELD_U32)
        msg.removeU32(key);
    else if (key & 0x80000000u)
        msg.removeArray(key);
    else
        msg.removeField(key);
    listUnset(msg, key);
}
