// The "Wireless Sniffer" service: the capture settings item and the table
// of captured packets, both at 88, 9, and the sniffer action (kept by the
// plug-in) whose window runs a capture on one interface.
#include "plugins/wavor4/sniffer_buttons.h"
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

const unsigned int SNIFFER_PATH[] = {88, 9, HOST_PATH_END};

namespace {

CMap* packetsMap = nullptr;
CAction* sniffer = nullptr;

bool byteIsOne(const void* value) { return *static_cast<const unsigned char*>(value) == 1; }

template <class S> S& shown(S& slot, const char* condition)
{
    slot.condition = condition;
    return slot;
}

template <class S> S& withPostfix(S& slot, const char* postfix)
{
    slot.postfix = postfix;
    return slot;
}

template <class S> S& wide(S& slot, int width)
{
    slot.width = width;
    return slot;
}

// The device's settings item keeps "Receive Errors" (a check box) and
// "Memory Limit" (a number of KiB) in the same u32 field 4, as the device
// defines it: ticking the box writes over the limit.
CItem& buildSettingsItem()
{
    SInterval& channelTime = sinterval("Channel Time");
    channelTime.id(nv::u32_id(2));
    channelTime.postfix = "s";
    channelTime.intervalSetting = 100;
    SString& fileName = sstring("File Name");
    fileName.id(nv::string_id(6));
    fileName.optional = true;
    SNumber& maxRate = snumber("Streaming Max. Rate");
    maxRate.id(nv::u32_id(11));
    maxRate.condition = "stream";
    maxRate.optional = true;
    maxRate.postfix = "p/s";
    SlotCondition& stream = scond("stream");
    stream.on("Streaming Enabled", byteIsOne);

    CItem& item = citem("Sniffer Setttings");
    item.path(SNIFFER_PATH);
    addAll(item, {sbool("Multiple Channels").id(nv::bool_id(1)), sbool("Only Headers").id(nv::bool_id(3)),
                  sbool("Receive Errors").id(nv::u32_id(4)), channelTime, sseparator(nullptr),
                  withPostfix(snumber("Memory Limit").id(nv::u32_id(4)), "KiB"), sseparator(nullptr), fileName,
                  withPostfix(snumber("File Limit").id(nv::u32_id(7)), "KiB"), sseparator(nullptr),
                  sbool("Streaming Enabled").id(nv::bool_id(8))});
    item.add(stream);
    addAll(item, {shown(sipAddress("Streaming Server").id(nv::be32_id(9)), "stream"), maxRate});
    return item;
}

CEnum& frameTypes()
{
    // An empty list, then the named values (the numbers have gaps).
    static const char* const NO_NAMES[] = {nullptr};
    static const enumpair TYPES[] = {
        {0, "assoc request"},
        {1, "assoc response"},
        {2, "reassoc request"},
        {3, "reassoc respone"},
        {4, "probe request"},
        {5, "probe response"},
        {8, "beacon"},
        {9, "atim"},
        {10, "disassociation"},
        {11, "authentication"},
        {12, "deauthentication"},
        {26, "ps poll"},
        {27, "rts"},
        {28, "cts"},
        {29, "ack"},
        {30, "cf end"},
        {31, "cf endack"},
        {32, "data"},
        {33, "data cfack"},
        {34, "data cfpoll"},
        {35, "data cfackpoll"},
        {36, "data null"},
        {37, "nondata cfack"},
        {38, "nondata cfpoll"},
        {39, "nondata cfackpoll"},
    };
    CEnum& names = cenum(NO_NAMES);
    for (const enumpair& type : TYPES)
        names.add(type.value, type.name);
    return names;
}

CMap& buildPacketsMap()
{
    SFixedPoint& time = sfixedPoint("Time");
    time.id(nv::u32_id(11));
    time.divisor = 1000;
    time.postfix = "s";
    SEnum& iface = senum("Interface");
    iface.id(nv::u32_id(2));
    iface.enumeration = &cenum(ifacePath());
    SEnum& band = senum("Band");
    band.id(nv::u32_id(4));
    band.enumeration = &cenum(BAND_NAMES);
    SEnum& type = senum("Type");
    type.id(nv::u32_id(9));
    type.enumeration = &frameTypes();
    SFlag& crcError = sflag("crc error");
    crcError.id(nv::bool_id(1));
    crcError.letter = "E";

    CMap& map = cmap("Sniffed Wireless Packets");
    map.statusList(1).path(SNIFFER_PATH).refresh(5000, 0);
    addAll(map, {wide(time, 60), wide(iface, 45), wide(band, 60),
                 wide(withPostfix(snumber("Frequency").id(nv::u32_id(3)), "MHz"), 40),
                 wide(withPostfix(sinteger("Signal Strength").id(nv::u32_id(6)), "dBm"), 45),
                 wide(sstring("Rate").id(nv::string_id(5)), 50), wide(smacAddress("Dst.").id(nv::raw_id(8)), 115),
                 wide(smacAddress("Src.").id(nv::raw_id(7)), 115), wide(type, 65), crcError});
    return map;
}

// Start 1, repeat 4 while running, stop 2; the request names the
// interface, the reply counts what was captured, kept and sent.
CAction& buildSnifferAction()
{
    static constexpr SlotRow COUNTS[] = {
        numberRow("Processed Packets", 1),
        separatorRow(),
        slotRow(Made::Bytes, "Memory Size", 5),
        numberRow("Memory Saved Packets", 6),
        numberRow("Memory Over Limit Packets", 7),
        separatorRow(),
        slotRow(Made::Bytes, "File Size", 2),
        numberRow("File Saved Packets", 3),
        numberRow("File Overlimit Packets", 4),
        separatorRow(),
        numberRow("Stream Dropped Packets", 8),
        numberRow("Stream Sent Packets", 9),
        separatorRow(),
        numberRow("File Limit", 10).unit("KiB"),
        numberRow("Memory Limit", 11).unit("KiB"),
        heldRow(), // save
        heldRow(), // settings
        heldRow(), // packets
    };
    SEnum& iface = senum("interface");
    iface.id(nv::u32_id(nv::STD_ID));
    iface.enumeration = &cenum(ifacePath());
    SString& fileName = sstring("File Name");
    fileName.id(nv::string_id(6));
    fileName.minLength = 1;
    SDoit& save = sdoit("Save...");
    save.title = "Save Sniffed Packets";
    save.buttonCaption = "Save";
    save.command = 5;
    save.commandProperty = 0;
    save.add(fileName);

    CAction& action = caction(nullptr);
    action.path(SNIFFER_PATH).refresh(1000).commands(1, 4, 2);
    action.add(iface);
    action.reply();
    addRows(action, COUNTS, {save, sbutton("Settings", openSnifferSettings), sbutton("Packets", openSniffedPackets)});
    action.name("Sniffer", "interface", nullptr);
    action.finish();
    return action;
}

} // namespace

IBase* buildSnifferService()
{
    CService service(nullptr, "Wireless Sniffer", nullptr, 500);
    service.add(buildSettingsItem());
    packetsMap = &buildPacketsMap();
    service.add(*packetsMap);
    sniffer = &buildSnifferAction();
    return service.service();
}

CMap* sniffedPacketsMap() { return packetsMap; }
CAction* snifferAction() { return sniffer; }

PLUGIN_END
