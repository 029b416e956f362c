// The alignment tool's types: the "Wireless Alignment Settings" service
// with its settings item at 88, 5, and the result map that lists the
// stations the device hears, kept for the Alignment windows.
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int ALIGNMENT_PATH[] = {88, 5, HOST_PATH_END};
CMap* resultMap = nullptr;

CItem& buildSettingsItem()
{
    static constexpr SlotRow ROWS[] = {
        numberRow("Frame Size", 1).bounded(200, 1500),
        flagRow("Active Mode", 2),
        flagRow("Receive All", 3),
        slotRow(Made::Mac, "Filter MAC Address", 5),
        flagRow("SSID All", 6),
        numberRow("Frames per Second", 7).bounded(1, 100),
        separatorRow(),
        slotRow(Made::Mac, "Audio Monitor", 4),
        integerRow("Audio Min", 8),
        integerRow("Audio Max", 9),
    };
    CItem& item = citem("Wireless Alignment Settings");
    item.path(ALIGNMENT_PATH);
    addRows(item, ROWS);
    return item;
}

CMap& buildResultMap()
{
    static constexpr const char* const ACCESS_POINT[] = {"A", nullptr};
    static constexpr SlotRow ROWS[] = {
        slotRow(Made::Mac, "Address", 100).wide(100),
        textRow("SSID", 101).wide(60),
        integerRow("Rx Quality", 102).with(OPTIONAL_VALUE).wide(45),
        integerRow("Avg. Rx Quality", 104).with(OPTIONAL_VALUE).wide(55),
        slotRow(Made::Fixed, "Last Rx", 103).scaled(100).with(OPTIONAL_VALUE).wide(55),
        integerRow("Tx Quality", 106).with(OPTIONAL_VALUE).wide(45),
        slotRow(Made::Fixed, "Last Tx", 107).scaled(100).with(OPTIONAL_VALUE).wide(55),
        numberRow("Correct", 105).unit("%").wide(50),
        namesRow(Made::Letter, "access point", 108, ACCESS_POINT),
        heldRow(), // type
    };
    CMap& map = cmap(nullptr);
    map.path(ALIGNMENT_PATH).statusList();
    addRows(map, ROWS, {snumber("Type").id(nv::bool_id(108))});
    // The row icon follows "Type": a station (0) or an access point (1).
    map.iconOn("Type").icon(moduleHandle, 313, 0).icon(moduleHandle, 312, 1);
    map.finish();
    return map;
}

} // namespace

IBase* buildAlignmentSettings()
{
    CService service(nullptr, "Wireless Alignment Settings", nullptr, 500);
    service.add(buildSettingsItem());
    resultMap = &buildResultMap();
    return service.service();
}

CMap* alignmentResultMap() { return resultMap; }

PLUGIN_END
