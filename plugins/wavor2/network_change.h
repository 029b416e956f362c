#pragma once
// What the Scan window's "Connect" button and the opening of a scan row
// send: the interface is pointed at the row's network (its SSID and
// frequency) and enabled, through the interface table (20, 0) with
// CMD_SETOBJ and no reply. The interface's mode is left as it is.
#include "plugins/wavor2/scan_result.h"

WAVOR2_BEGIN

static const unsigned int CMD_SETOBJ = 0xFE0003;
extern const unsigned int INTERFACE_TABLE_PATH[3];

nv::message networkChange(unsigned int interfaceId, const ScanResult& row);

WAVOR2_END
