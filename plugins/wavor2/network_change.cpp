/*
 * Fills a message with the interface's id, disabled as false, and the scan row's SSID and
 * frequency; it sends nothing itself.
 */
#include "plugins/wavor2/network_change.h"

WAVOR2_BEGIN

const unsigned int INTERFACE_TABLE_PATH[3] = {20, 0, OLDER_PATH_END};

nv::message networkChange(unsigned int interfaceId, const ScanResult& row)
{
    nv::message change;
    change.setU32(nv::u32_id(nv::STD_ID).key(), interfaceId);
    change.setBool(nv::bool_id(nv::STD_DISABLED).key(), false);
    change.setString(nv::string_id(2003).key(), row.ssid);
    change.setU32(nv::u32_id(2004).key(), row.frequency);
    return change;
}

WAVOR2_END
