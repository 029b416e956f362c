#pragma once
// The packer of a date with its time of day: the record holds one u32
// (seconds), the device may send it as a date field (whole days, in
// seconds) and a time field (seconds into the day), or as the date field
// alone (no time field: NO_FIELD).
#include "api/packer/ifield.h"
#include "foundation/member.h"
#include "foundation/message_ids.h"

IField* fldDateAndTime(const member& m, nv::u32_id date, nv::u32_id time);
