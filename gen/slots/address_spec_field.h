#pragma once
// The packer of the general address slot. The record keeps an AddressSpec,
// which the slot's convertor and filters read; the device's parts travel as
// the packer's AddressInfo. The two differ in layout (AddressSpec's address also
// carries a prefix length), so every pack and unpack converts part by part.
#include "api/packer/ifield.h"
#include "foundation/message_fields.h"

// NO_FIELD: the parts are fields of the object's own message.
IField* addressSpecField(nv::message_id id);
