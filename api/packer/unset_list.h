#pragma once
// SYS_UNSET: the u32 array in which a message names, by full typed key, the
// fields that the receiver is to clear. The program writes it, never reads it.
#include <stdint.h>

#include "foundation/message.h"

static const uint32_t SYS_UNSET_KEY = 0x88FF0014u;

// Removes the field of the key (of any kind) and lists the key.
void unsetField(nv::message& msg, uint32_t key);
// Lists the key without touching the field.
void listUnset(nv::message& msg, uint32_t key);
