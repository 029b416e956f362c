#pragma once
// The standing device's own objects, served as holders: its clock at
// [24, 0] ("Time" u32 1: seconds of the day, "Date" u32 2: midnight in
// seconds since 1970, "GMT Offset" u32 3: signed seconds), its identity at
// [24, 1] ("Identity" string 1, "Version" string 2) and its resources at
// [24, 2] ("Uptime" u32 1, "jiffies" u64 2, "CPU Load" u32 3, "Free Memory"
// u32 4, "Architecture Name" string 5, "Board Name" string 6). The clock is
// read from the host's when the session starts; tests replace any object
// with "holderset".
#include "tests/peer/device_tables.h"

namespace peer {

void makeDeviceObjects(DeviceTables& tables);

} // namespace peer
