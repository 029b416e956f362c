#pragma once
// The standing device's own objects, served as holders: its clock at
// [24, 0] ("Time" u32 1: seconds of the day, "Date" u32 2: midnight in
// seconds since 1970, "GMT Offset" u32 3: signed seconds), its identity at
// [24, 1] ("Identity" string 1, "Version" string 2) and its resources at
// [24, 2] ("Uptime" u32 1, "jiffies" u64 2, "CPU Load" u32 3, "Free Memory"
// u32 4, "Architecture Name" string 5, "Board Name" string 6, "Disk Load"
// u32 7, and two notices). The clock is read from the host's when the session starts; the
// resources advance on every read (uptime by 2 s, the loads by 7 and 3 up to 99);
// tests replace any object with "holderset" and its ticks with "table".
#include "tests/peer/device_tables.h"

namespace peer {

// The standard range's notice list (string array 0x1C).
const uint32_t RESOURCE_NOTICES = 0x00FE001Cu;

void makeDeviceObjects(DeviceTables& tables);

} // namespace peer
