// The alignment tool's types: the "Wireless Alignment Settings" service
// with its settings item at 88, 5, and the result map that lists the
// stations the device hears, kept for the Alignment windows.
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int ALIGNMENT_PATH[] = {88, 5, HOST_PATH_END};
CMap* resultMap = nullptr;

SNumber& bounded(SNumber& slot, unsigned int minimum, unsigned int maximum)
{
    slot.minimum = minimum;
    slot.maximum = maximum;
    return slot;
}

template <class S> S& wide(S& slot, int width)
{
    slot.width = width;
    return slot;
}

template <class S> S& optionalSlot(S& slot)
{
    slot.optional = true;
    return slot;
}

CItem& buildSettingsItem()
{
    CItem& item = citem("Wireless Alignment Settings");
    item.path(ALIGNMENT_PATH);
    addAll(item, {bounded(snumber("Frame Size").id(nv::u32_id(1)), 200, 1500), sbool("Active Mode").id(nv::bool_id(2)),
                  sbool("Receive All").id(nv::bool_id(3)), smacAddress("Filter MAC Address").id(nv::raw_id(5)),
                  sbool("SSID All").id(nv::bool_id(6)), bounded(snumber("Frames per Second").id(nv::u32_id(7)), 1, 100),
                  sseparator(nullptr), smacAddress("Audio Monitor").id(nv::raw_id(4)),
                  sinteger("Audio Min").id(nv::u32_id(8)), sinteger("Audio Max").id(nv::u32_id(9))});
    return item;
}

CMap& buildResultMap()
{
    CMap& map = cmap(nullptr);
    map.path(ALIGNMENT_PATH).statusList();
    SFixedPoint& lastRx = sfixedPoint("Last Rx");
    lastRx.id(nv::u32_id(103));
    lastRx.divisor = 100;
    SFixedPoint& lastTx = sfixedPoint("Last Tx");
    lastTx.id(nv::u32_id(107));
    lastTx.divisor = 100;
    SNumber& correct = snumber("Correct");
    correct.id(nv::u32_id(105));
    correct.postfix = "%";
    SFlag& accessPoint = sflag("access point");
    accessPoint.id(nv::bool_id(108));
    accessPoint.letter = "A";
    addAll(map,
           {wide(smacAddress("Address").id(nv::raw_id(100)), 100), wide(sstring("SSID").id(nv::string_id(101)), 60),
            optionalSlot(wide(sinteger("Rx Quality").id(nv::u32_id(102)), 45)),
            optionalSlot(wide(sinteger("Avg. Rx Quality").id(nv::u32_id(104)), 55)), optionalSlot(wide(lastRx, 55)),
            optionalSlot(wide(sinteger("Tx Quality").id(nv::u32_id(106)), 45)), optionalSlot(wide(lastTx, 55)),
            wide(correct, 50), accessPoint, snumber("Type").id(nv::bool_id(108))});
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
