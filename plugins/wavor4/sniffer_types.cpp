// The "Wireless Sniffer" service: the capture settings item and the table
// of captured packets, both at 88, 9, and the sniffer action (kept by the
// plug-in) whose window runs a capture on one interface.
#include "plugins/wavor4/sniffer_buttons.h"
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
    CEnum& names = cenum(NO_NAMES);
    names.add(0, "assoc request")
        .add(1, "assoc response")
        .add(2, "reassoc request")
        .add(3, "reassoc respone")
        .add(4, "probe request")
        .add(5, "probe response")
        .add(8, "beacon")
        .add(9, "atim")
        .add(10, "disassociation")
        .add(11, "authentication")
        .add(12, "deauthentication")
        .add(26, "ps poll")
        .add(27, "rts")
        .add(28, "cts")
        .add(29, "ack")
        .add(30, "cf end")
        .add(31, "cf endack")
        .add(32, "data")
        .add(33, "data cfack")
        .add(34, "data cfpoll")
        .add(35, "data cfackpoll")
        .add(36, "data null")
        .add(37, "nondata cfack")
        .add(38, "nondata cfpoll")
        .add(39, "nondata cfackpoll");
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

WAVOR4_MAKER SNumber& count(const char* caption, unsigned int field)
{
    SNumber& number = snumber(caption);
    number.id(nv::u32_id(field));
    return number;
}

WAVOR4_MAKER SBytes& size(const char* caption, unsigned int field)
{
    SBytes& bytes = sbytes(caption);
    bytes.id(nv::u32_id(field));
    return bytes;
}

// Start 1, repeat 4 while running, stop 2; the request names the
// interface, the reply counts what was captured, kept and sent.
CAction& buildSnifferAction()
{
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
    addAll(action, {count("Processed Packets", 1), sseparator(nullptr), size("Memory Size", 5),
                    count("Memory Saved Packets", 6), count("Memory Over Limit Packets", 7), sseparator(nullptr),
                    size("File Size", 2), count("File Saved Packets", 3), count("File Overlimit Packets", 4),
                    sseparator(nullptr), count("Stream Dropped Packets", 8), count("Stream Sent Packets", 9),
                    sseparator(nullptr), withPostfix(count("File Limit", 10), "KiB"),
                    withPostfix(count("Memory Limit", 11), "KiB"), save, sbutton("Settings", openSnifferSettings),
                    sbutton("Packets", openSniffedPackets)});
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
