// The "Wireless Sniffer" service: the capture settings item and the table
// of captured packets, both at 88, 9, and the sniffer action (kept by the
// plug-in) whose window runs a capture on one interface.
#include "plugins/wavor4/condition_rows.h"
#include "plugins/wavor4/sniffer_buttons.h"
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

const unsigned int SNIFFER_PATH[] = {88, 9, HOST_PATH_END};

namespace {

// Both stay null until buildSnifferService has run; the accessors below return them as they are.
CMap* packetsMap = nullptr;
CAction* sniffer = nullptr;

// Reads a single byte through the pointer, so it suits a bool value and must not be given null.
// Any byte other than 1 counts as off.
bool byteIsOne(const void* value) { return *static_cast<const unsigned char*>(value) == 1; }

// The device's settings item keeps "Receive Errors" (a check box) and
// "Memory Limit" (a number of KiB) in the same u32 field 4, as the device
// defines it: ticking the box writes over the limit.
CItem& buildSettingsItem()
{
    static constexpr SlotRow SETTINGS[] = {
        flagRow("Multiple Channels", 1),
        flagRow("Only Headers", 3),
        heldRow(), // receive errors, a check box on a u32 field
        slotRow(Made::Interval, "Channel Time", 2).unit("s").intervalProperty(100),
        separatorRow(),
        numberRow("Memory Limit", 4).unit("KiB"),
        separatorRow(),
        textRow("File Name", 6).with(OPTIONAL_VALUE),
        numberRow("File Limit", 7).unit("KiB"),
        separatorRow(),
        flagRow("Streaming Enabled", 8),
    };
    // Tied to the check box by its caption "Streaming Enabled" and to the STREAMING rows by the
    // name "stream"; a change to either string has to be made in both places.
    static constexpr ConditionRow STREAM[] = {
        {"stream", nullptr, "Streaming Enabled", byteIsOne, nullptr, 0, 0, false, nullptr, nullptr, nullptr},
    };
    static constexpr SlotRow STREAMING[] = {
        slotRow(Made::Address, "Streaming Server", 9).when("stream"),
        numberRow("Streaming Max. Rate", 11).with(OPTIONAL_VALUE).unit("p/s").when("stream"),
    };
    CItem& item = citem("Sniffer Setttings");
    item.path(SNIFFER_PATH);
    // The check box is made by hand because a flag row binds a bool id and this one needs a u32
    // id. It takes the place of the held row, between "Only Headers" and "Channel Time".
    addRows(item, SETTINGS, {sbool("Receive Errors").id(nv::u32_id(4))});
    // Added after the slot it watches and before the two slots that depend on it, which is why the
    // rows are split into two tables.
    addConditions(item, STREAM);
    addRows(item, STREAMING);
    return item;
}

// The frame types: the numbers have gaps.
const char* const FRAME_TYPES[] = {"assoc request",
                                   "assoc response",
                                   "reassoc request",
                                   "reassoc respone",
                                   "probe request",
                                   "probe response",
                                   "beacon",
                                   "atim",
                                   "disassociation",
                                   "authentication",
                                   "deauthentication",
                                   "ps poll",
                                   "rts",
                                   "cts",
                                   "ack",
                                   "cf end",
                                   "cf endack",
                                   "data",
                                   "data cfack",
                                   "data cfpoll",
                                   "data cfackpoll",
                                   "data null",
                                   "nondata cfack",
                                   "nondata cfpoll",
                                   "nondata cfackpoll",
                                   nullptr};
// Matched to FRAME_TYPES by position, 25 entries each: the seventh name, "beacon", has the value
// 8, and "ps poll", the twelfth, has 26. A name put in or taken out needs the same change here, or
// the names after it shift to wrong values.
const unsigned int FRAME_TYPE_VALUES[] = {0,  1,  2,  3,  4,  5,  8,  9,  10, 11, 12, 26, 27,
                                          28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};

CMap& buildPacketsMap()
{
    static constexpr const char* const CRC_ERROR[] = {"E", nullptr};
    // The time is stored in thousandths, so 2500 in field 11 shows as 2.5 s. The held row second
    // in the table puts the interface column right after it.
    static constexpr SlotRow ROWS[] = {
        slotRow(Made::Fixed, "Time", 11).scaled(1000).unit("s").wide(60),
        heldRow(), // interface
        namesRow(Made::Choice, "Band", 4, BAND_NAMES).wide(60),
        numberRow("Frequency", 3).unit("MHz").wide(40),
        integerRow("Signal Strength", 6).unit("dBm").wide(45),
        textRow("Rate", 5).wide(50),
        slotRow(Made::Mac, "Dst.", 8).wide(115),
        slotRow(Made::Mac, "Src.", 7).wide(115),
        namesRow(Made::Choice, "Type", 9, FRAME_TYPES).valued(FRAME_TYPE_VALUES).wide(65),
        namesRow(Made::Letter, "crc error", 1, CRC_ERROR),
    };
    // The enumeration comes from a path and not from a list of names, so a names row cannot
    // describe this column.
    SEnum& iface = senum("Interface");
    iface.id(nv::u32_id(2));
    iface.enumeration = &cenum(ifacePath());
    // Set on the slot itself, as a width on the held row would be lost: madeBy returns before it
    // applies any row property to a held row.
    iface.width = 45;

    CMap& map = cmap("Sniffed Wireless Packets");
    map.statusList(1).path(SNIFFER_PATH).refresh(5000, 0);
    addRows(map, ROWS, {iface});
    return map;
}

// Start 1, repeat 4 while running, stop 2; the request names the
// interface, the reply counts what was captured, kept and sent.
CAction& buildSnifferAction()
{
    // The rows stand in the order shown, which is not the order of the field numbers. The three
    // held rows at the end take save, settings and packets in that order, so the list given to
    // addRows must keep to it.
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
    // An empty file name does not meet this bound.
    fileName.minLength = 1;
    SDoit& save = sdoit("Save...");
    save.title = "Save Sniffed Packets";
    save.buttonCaption = "Save";
    // Saving has its own command, apart from the 1, 4 and 2 that run the capture.
    save.command = 5;
    save.commandProperty = 0;
    save.add(fileName);

    CAction& action = caction(nullptr);
    action.path(SNIFFER_PATH).refresh(1000).commands(1, 4, 2);
    // reply() divides the two halves of the action: the interface goes in before it as part of the
    // request, the counts after it as part of the reply. Field numbers are separate on each side,
    // so fields here may repeat numbers used in the settings item.
    action.add(iface);
    action.reply();
    addRows(action, COUNTS, {save, sbutton("Settings", openSnifferSettings), sbutton("Packets", openSniffedPackets)});
    action.name("Sniffer", "interface", nullptr);
    action.finish();
    return action;
}

} // namespace

// Run this before either accessor is used. A second run would build everything again and replace
// both kept pointers.
IBase* buildSnifferService()
{
    CService service(nullptr, "Wireless Sniffer", nullptr, 500);
    service.add(buildSettingsItem());
    // Kept as well as added, so that other code can reach the same map through
    // sniffedPacketsMap().
    packetsMap = &buildPacketsMap();
    service.add(*packetsMap);
    // Unlike the item and the map, the action is not added to the service; snifferAction() is how
    // it leaves this function's reach.
    sniffer = &buildSnifferAction();
    return service.service();
}

CMap* sniffedPacketsMap() { return packetsMap; }
CAction* snifferAction() { return sniffer; }

PLUGIN_END
