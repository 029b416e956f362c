// wavor2's sources linked natively with the older stand-in host: the
// constructor's registrations, what the card services register when
// started, and the Aironet and Wavelan records through their own packers.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "plugins/wavor2/access_rules.h"
#include "plugins/wavor2/aironet.h"
#include "plugins/wavor2/band_list.h"
#include "plugins/wavor2/frequency_enum.h"
#include "plugins/wavor2/key_fields.h"
#include "plugins/wavor2/network_change.h"
#include "plugins/wavor2/rate_columns.h"
#include "plugins/wavor2/plugin_constructor.h"
#include "plugins/wavor2/rate_rows.h"
#include "plugins/wavor2/registration_entry.h"
#include "plugins/wavor2/row_flags.h"
#include "plugins/wavor2/scan_list_convertor.h"
#include "plugins/wavor2/scan_result.h"
#include "plugins/wavor2/security_profile.h"
#include "plugins/wavor2/settings_records.h"
#include "plugins/wavor2/sniffed_packets.h"
#include "plugins/wavor2/rate_tab.h"
#include "plugins/wavor2/sniffer_records.h"
#include "plugins/wavor2/snooper_records.h"
#include "plugins/wavor2/snooper_run.h"
#include "plugins/wavor2/station_actions.h"
#include "plugins/wavor2/table_layout.h"
#include "plugins/wavor2/tandrel_dual.h"
#include "plugins/wavor2/tool_producers.h"
#include "plugins/wavor2/tool_rows.h"
#include "plugins/wavor2/tool_run.h"
#include "plugins/wavor2/virtual_ap.h"
#include "plugins/wavor2/wds_interface.h"
#include "plugins/wavor2/wep_key_convertor.h"
#include "plugins/wavor2/wireless_card_records.h"
#include "plugins/wavor2/wireless_interface.h"
#include "plugins/wavor2/window_conditions.h"
#include "plugins/wavor2/wireless_service.h"
#include "plugins/wavor2/wlan_provider.h"
#include "plugins/wavor2/wireless_icons.h"
#include "plugins/wavor2/support/ostream.h"
#include "plugins/wavor2/wavelan.h"
#include "foundation/message.h"
#include "tests/peer/device_tables.h"
#include "plugins/host_older/older_base.h"
#include "tests/plugin_host/older/standin_object_window.h"
#include "tests/plugin_host/older/standin_older_api.h"
#include "tests/plugin_host/older/standin_pack_every.h"

namespace po = plugin_older;

namespace {

// The host's text functions are called twice: with no buffer they answer the length of the text,
// with a buffer they fill it. One byte is added for the closing zero and popped again, so a text
// of 5 characters is read into 6 bytes and returned as 5. The text names the live sniffer actions
// and save requests, and is empty when none is left.
std::string actions()
{
    std::string t(quenlib_older_test_actions(nullptr, 0) + 1, '\0');
    quenlib_older_test_actions(&t[0], static_cast<unsigned int>(t.size()));
    t.pop_back();
    return t;
}

// Gives everything the host has recorded since the last reset, one line per call made to it, in
// the order of the calls. Tests compare it whole when order and completeness matter, and otherwise
// take a part of it through dumpSince.
std::string dump()
{
    std::string t(quenlib_older_test_dump(nullptr, 0) + 1, '\0');
    quenlib_older_test_dump(&t[0], static_cast<unsigned int>(t.size()));
    t.pop_back();
    return t;
}

// The recording from `from` on.
std::string dumpSince(size_t from)
{
    // `from` is a length of the recording taken earlier. A value at or past the end gives an empty
    // string; without the test, substr would throw once the recording had been reset to something
    // shorter.
    std::string all = dump();
    return from < all.size() ? all.substr(from) : std::string();
}

// Takes the plug-in's log for as long as the object lives, by putting its own buffer under the log
// stream. The text piles up over the whole life of the capture, so a test with several steps
// compares the sum of the lines so far.
class LogCapture {
public:
    // `buffer` is declared before `old`, so it exists before the stream is pointed at it; the
    // destructor puts the old buffer back before `buffer` goes. Turning the two members round
    // would let the stream write to a buffer that is not made yet.
    LogCapture() : old(po::logStream().rdbuf(&buffer)) {}
    ~LogCapture() { po::logStream().rdbuf(old); }
    std::string text() const { return std::string(buffer.text().c_str(), buffer.text().length()); }

private:
    po::textbuf buffer;
    po::streambuf* old;
};

// What one start of the three services records, in order.
const char* const STARTED = "icon 300\n"
                            "type 5 \"Aironet PC\" flag=0\n"
                            "icon 306\n"
                            "type 13 \"Wavelan\" flag=0\n"
                            "flag NUL \"\"\n"
                            "flag A \"active\"\n"
                            "flag B \"bss\"\n"
                            "flag P \"privacy\"\n"
                            "flag Q \"quendrix network\"\n"
                            "flag T \"tandrel\"\n"
                            "flag A \"access point\"\n"
                            "flag N \"access point\"\n"
                            "flag E \"crc error\"\n"
                            "icon 302\nicon 310\nicon 311\nicon 312\nicon 313\nicon 303\nicon 301\nicon 307\n"
                            "filtered-map interfaces holds{2,5,6,13,35,36,38} field=0x10001\n"
                            "type 35 \"VirtualAP\" flag=1\n"
                            "view-type 35 \"VirtualAP\" flag=1\n"
                            "type 36 \"WDS\" flag=1\n"
                            "view-type 36 \"WDS\" flag=1\n"
                            "type 38 \"Tandrel Dual\" flag=1\n"
                            "view-type 38 \"Tandrel Dual\" flag=1\n"
                            "launcher \"srvc\" \"wlan\" \"Wireless\" 99\n";

// Runs the constructor once and the services twice. The recording must be the constructor's lines
// followed by the same start lines two times, which also shows that starting a service again does
// not depend on what the first start left behind.
TEST(Wavor2Registration, ServicesInOrderAndTheManagerCountRestored)
{
    quenlib_older_test_reset();
    po::constructWavor2();
    const std::string constructed = "service \"srvc\" \"aironet\"\n"
                                    "service \"srvc\" \"wavelan\"\n"
                                    "map 88,2 flag=1\n"
                                    "map 88,1 flag=0\n"
                                    "map-flag 88,1 1\n"
                                    "map-polling 88,1 5000 2\n"
                                    "ordered-map 88,15 flag=1 ordered=1\n"
                                    "map 88,14 flag=1\n"
                                    "holder 88,5 Wireless Alignment Settings\n"
                                    "holder 88,10 Snooper Settings\n"
                                    "holder 88,9 Sniffer Setttings\n"
                                    "map 88,9 flag=0\n"
                                    "map-polling 88,9 5000 0\n"
                                    "provider \"wlan-\"\n"
                                    "service \"srvc\" \"wlan\"\n";
    EXPECT_EQ(dump(), constructed);
    EXPECT_EQ(quenlib_older_test_manager_refs(), 1) << "the constructor drops the reference it took";
    ASSERT_NE(po::currentWirelessService(), nullptr);
    EXPECT_EQ(po::currentPacketsProducer(), po::currentWirelessService()->packetsProducer());

    // Three services were registered: aironet, wavelan and wlan. The counts below follow from the
    // recording of one start: two icons belong to the types 5 and 13, eight more to the wireless
    // icons, and nine lines register a flag.
    EXPECT_EQ(quenlib_older_test_start(), 3);
    const int icons = quenlib_older_test_live_icons(), flags = quenlib_older_test_live_flags();
    EXPECT_EQ(icons, 2 + 8);
    EXPECT_EQ(flags, 9);
    // The live counts, unlike the recording, see ownership. After a second start the recording has
    // doubled, but the icons must still be 10 and the flags 9; 20 and 18 would mean that the first
    // set was kept.
    quenlib_older_test_start();
    EXPECT_EQ(quenlib_older_test_live_icons(), icons) << "a second start releases the old icons";
    EXPECT_EQ(quenlib_older_test_live_flags(), flags) << "and the old flags";
    EXPECT_EQ(dump(), constructed + STARTED + STARTED);
    ASSERT_NE(po::currentWirelessService()->interfaceView(), nullptr);
    EXPECT_EQ(po::currentWirelessService()->interfaceView()->getRefcnt(), 1) << "the first view was released";
    // The service is held by a global of the plug-in, not by the host's recording. Clearing it
    // lets go of the maps, holders and view it keeps, so that the next test begins without them.
    po::setCurrentWirelessService(nullptr);
    quenlib_older_test_reset();
}

// A host without some map leaves that field empty and skips its setup; a
// start without the interface view still registers the types with the
// host.
TEST(Wavor2Registration, NullHostFactoriesSkipTheirSetup)
{
    // Each case takes one kind of factory away from the host: bit 1 the plain maps, 2 the ordered
    // map, 4 the holders, 8 the filtered view. A refused call is still recorded, with "-> null" at
    // its end, so `absent` for the cases 2 and 4 includes the line's end to tell a granted call
    // from a refused one.
    struct Case {
        int nullMask;
        const char* absent; // lines that must not appear
        const char* present;
    } cases[] = {
        {1, "map-flag 88,1", "map 88,1 flag=0 -> null\n"},
        {2, "ordered-map 88,15 flag=1 ordered=1\nmap", "ordered-map 88,15 flag=1 ordered=1 -> null\n"},
        {4, "holder 88,5 Wireless Alignment Settings\n", "holder 88,5 Wireless Alignment Settings -> null\n"},
        {8, "view-type",
         "filtered-map interfaces holds{2,5,6,13,35,36,38} field=0x10001 -> null\n"
         "type 35 \"VirtualAP\" flag=1\ntype 36 \"WDS\" flag=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nullMask);
        quenlib_older_test_reset();
        // The mask is set after the reset and before the constructor, which is when most of the
        // factories are called. The filtered view is asked for at the start, so that case needs
        // quenlib_older_test_start as well.
        quenlib_older_test_set_null_factories(c.nullMask);
        po::constructWavor2();
        quenlib_older_test_start();
        std::string recording = dump();
        EXPECT_EQ(recording.find(c.absent), std::string::npos);
        EXPECT_NE(recording.find(c.present), std::string::npos) << recording;
        EXPECT_NE(recording.find("launcher \"srvc\" \"wlan\" \"Wireless\" 99\n"), std::string::npos);
        po::WirelessService* service = po::currentWirelessService();
        ASSERT_NE(service, nullptr);
        // Both sides of each comparison are truth values: the accessor gives null exactly when its
        // own bit is in the mask. With mask 4 only alignmentSettings may be null and the other
        // three must still be there, so one refusal does not take its neighbours along.
        EXPECT_EQ(service->registrations() == nullptr, (c.nullMask & 1) != 0);
        EXPECT_EQ(service->connectRules() == nullptr, (c.nullMask & 2) != 0);
        EXPECT_EQ(service->alignmentSettings() == nullptr, (c.nullMask & 4) != 0);
        EXPECT_EQ(service->interfaceView() == nullptr, (c.nullMask & 8) != 0);
        po::setCurrentWirelessService(nullptr);
    }
    quenlib_older_test_reset();
}

// With no service manager the constructor has nowhere to register. It must say so in one log line
// and touch nothing else: the empty recording shows that no map, holder or provider was asked for
// on the way.
TEST(Wavor2Registration, NoServiceManagerRegistersNothing)
{
    quenlib_older_test_reset();
    quenlib_older_test_set_no_manager(1);
    LogCapture log;
    po::constructWavor2();
    EXPECT_EQ(log.text(), "ERROR: no service manager, wavor2 registers nothing\n");
    EXPECT_EQ(dump(), "");
    quenlib_older_test_reset();
}

// Builds the plug-in's own byte vector from a braced list, which its type is not filled with
// directly in these tests.
po::byte_vector bytes(std::initializer_list<unsigned char> list)
{
    po::byte_vector v;
    for (unsigned char b : list)
        v.push_back(b);
    return v;
}

// A device record with every field of the list set to a distinct value:
// u32 fields to their id plus 1, strings to "s<id>", raws to six bytes
// starting at the id's low byte, bools to true.
struct Fields {
    // Four lists of plain ids, one per field type. The same id may stand in two lists, because the
    // type bits are part of a field's key: the sniffer's settings have a u32 4 and a bool 4 that
    // do not touch each other.
    std::vector<unsigned int> numbers, texts, raws, bools;
};

// Gives each field a value that names its origin, so that a member bound to the wrong field shows
// up in a failure. Number 2201 holds 2202, string 34 holds "s34", and raw 1001 (0x3E9) holds E9 01
// 02 03 04 05. Tests read a member and subtract 1 to know which field it came from.
po::nv::message distinctRecord(const Fields& f)
{
    po::nv::message m;
    for (unsigned int id : f.numbers)
        m.setU32(po::nv::TYPE_U32 | id, id + 1);
    for (unsigned int id : f.texts)
        m.setString(po::nv::TYPE_STRING | id, po::string(("s" + std::to_string(id)).c_str()));
    for (unsigned int id : f.raws) {
        // Only the low byte of the id fits in front, so raws whose ids differ by 256 would hold
        // the same bytes. Within the records used here the ids lie close enough together to stay
        // distinct.
        unsigned char b = static_cast<unsigned char>(id);
        m.setRaw(po::nv::TYPE_RAW | id, bytes({b, 1, 2, 3, 4, 5}));
    }
    for (unsigned int id : f.bools)
        m.setBool(po::nv::TYPE_BOOL | id, true);
    return m;
}

TEST(Wavor2Records, CardInterfacesRoundTrip)
{
    // The host's generic fields come first in every interface packer.
    const Fields generic = {{2, 3, 4, 5, 6}, {1, po::nv::STD_DESCR}, {}, {po::nv::STD_DISABLED}};
    // The factory is the one the host would call for the interface type, so construction is
    // covered as well as packing. `readOnly` holds full keys with their type bits, because they
    // are handed to removeField as they are.
    struct Case {
        const char* what;
        po::IObject* (*factory)(const po::nv::message&);
        Fields fields;
        std::vector<unsigned int> readOnly; // keys never packed
    } cases[] = {
        {"aironet",
         po::createAironetInterface,
         {{1002, 2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2017, 2019, 2020},
          {2014, 2015, 2016, 2018},
          {1001, 2010, 2011, 2012, 2013},
          {2021}},
         {po::nv::TYPE_RAW | 1001}},
        {"wavelan",
         po::createWavelanInterface,
         {{1002, 2000, 2001, 2004, 2012}, {2005, 2006, 2008, 2009, 2010, 2011}, {1001}, {2013}},
         {po::nv::TYPE_RAW | 1001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The generic interface fields are added to the card's own before the record is made, so
        // one unpack fills both the base part and the card's part of the object. A packer that
        // forgot to include the host's fields would lose them here.
        Fields all = c.fields;
        all.numbers.insert(all.numbers.end(), generic.numbers.begin(), generic.numbers.end());
        all.texts.insert(all.texts.end(), generic.texts.begin(), generic.texts.end());
        all.bools.insert(all.bools.end(), generic.bools.begin(), generic.bools.end());
        po::nv::message device = distinctRecord(all);
        po::IObject* object = c.factory(device);
        object->acquire();
        po::IPacker* packer = object->getPacker();
        // Asking twice must give the same packer. The packer describes the class, not the object,
        // and a second one per call would cost an allocation for every record and need an owner.
        ASSERT_EQ(packer, object->getPacker()) << "one packer per class";
        packer->unpack(device, object);
        po::nv::message packed;
        packer->pack(object, packed);
        // What is expected back is the device's record without the fields the plug-in only reads.
        // Comparing whole records also catches a field that is packed although the device never
        // sent it.
        po::nv::message expected = device;
        expected.removeU32(po::nv::TYPE_U32 | 2); // the type number is read-only
        for (unsigned int key : c.readOnly)
            expected.removeField(key);
        EXPECT_TRUE(packed.equals(expected));
        EXPECT_TRUE(packed.getBool(po::nv::STD_DISABLED, false)) << "inverted both ways";
        // STD_DISABLED is true in the record, so the interface's `enabled` is 0, and packing turns
        // it into true again. A single inversion that was missed would pass one of the two checks
        // but not both.
        EXPECT_EQ(static_cast<po::Interface*>(object)->enabled, 0);
        // The packed record goes through once more. It lacks the read-only fields, so this shows
        // that a record without them is also taken and that a second round changes nothing
        // further.
        po::nv::message again;
        packer->unpack(packed, object);
        packer->pack(object, again);
        EXPECT_TRUE(again.equals(packed));
        object->release();
    }
}

// The type text is put together at construction from two strings of the record, 2100 and 2101,
// which are no fields of the packer. Without them the brackets stay with a single space between;
// with them they hold both texts, joined by that space. The access point addresses start as six
// bytes each.
TEST(Wavor2Records, CardConstruction)
{
    po::nv::message record;
    po::IObject* plain = po::createAironetInterface(record);
    plain->acquire();
    EXPECT_STREQ(static_cast<po::Interface*>(plain)->typeText.c_str(), "Aironet ( )");
    po::AironetInterface* aironet = static_cast<po::AironetInterface*>(plain);
    for (const po::byte_vector& ap : aironet->accessPoint)
        EXPECT_EQ(ap.size(), 6u);
    plain->release();
    record.setString(po::nv::TYPE_STRING | 2100, po::string("Cisco"));
    record.setString(po::nv::TYPE_STRING | 2101, po::string("350"));
    po::IObject* named = po::createAironetInterface(record);
    named->acquire();
    EXPECT_STREQ(static_cast<po::Interface*>(named)->typeText.c_str(), "Aironet (Cisco 350)");
    named->release();
    po::IObject* wavelan = po::createWavelanInterface(record);
    wavelan->acquire();
    EXPECT_STREQ(static_cast<po::Interface*>(wavelan)->typeText.c_str(), "Wavelan");
    wavelan->release();
}

// Status fields differ from settings in how they treat silence: a field that a reply does not
// mention goes back to its reset value instead of keeping the last one. A status window would
// otherwise go on showing a connection that has ended.
TEST(Wavor2Records, StatusRecordsResetWhatAReplyLeavesOut)
{
    po::AironetStatus* aironet = new po::AironetStatus;
    po::WavelanStatus* wavelan = new po::WavelanStatus;
    aironet->acquire();
    wavelan->acquire();
    // One record carries the fields of both status types. Each packer picks its own ids and
    // ignores the rest, so the record can be handed to both.
    po::nv::message full = distinctRecord(
        {{2201, 2202, 2208, 2209, 2031, 2032, 2040, 2041, 2042}, {2206, 2207, 2033}, {2205, 2030}, {2203, 2204}});
    aironet->getPacker()->unpack(full, aironet);
    wavelan->getPacker()->unpack(full, wavelan);
    // signalQuality holds 2202, so it reads field 2201; noiseLevel holds 2043 and reads 2042.
    // Fields that stand next to each other in the record would be confused first, and a value of
    // id plus 1 shows that.
    EXPECT_EQ(aironet->signalQuality, 2202u);
    EXPECT_EQ(wavelan->noiseLevel, 2043u);
    EXPECT_EQ(aironet->associated, 1);
    po::nv::message packed;
    aironet->getPacker()->pack(aironet, packed);
    wavelan->getPacker()->pack(wavelan, packed);
    EXPECT_EQ(packed.fieldCount(), 0u) << "status fields are never packed";
    // Only field 2202 is set in the second reply. frequency takes the new 3, while signalQuality
    // falls from 2202 to 0, the flag from 1 to 0, and the text and the address to length 0.
    po::nv::message partial;
    partial.setU32(po::nv::TYPE_U32 | 2202, 3);
    aironet->getPacker()->unpack(partial, aironet);
    EXPECT_EQ(aironet->frequency, 3u);
    EXPECT_EQ(aironet->signalQuality, 0u);
    EXPECT_EQ(aironet->associated, 0);
    EXPECT_EQ(aironet->ssid.length(), 0u);
    EXPECT_EQ(aironet->accessPoint.size(), 0u);
    EXPECT_STREQ(aironet->getName().c_str(), "unknown");
    aironet->release();
    wavelan->release();
}

// A profile is checked from its defaults to its full record. The defaults decide what a new
// profile's window shows; the round trip shows that nothing of an existing one is lost when it is
// saved.
TEST(Wavor2Records, SecurityProfileDefaultsNamesAndRoundTrip)
{
    po::SecurityProfile* profile = static_cast<po::SecurityProfile*>(po::createSecurityProfile(po::nv::message()));
    profile->acquire();
    // Defaults as a table: field, expected.
    struct Default {
        const char* what;
        // The option sets are pairs: the first number holds the bits that are on, the second is
        // its complement. 3 goes with 0xFFFFFFFC and 16 (0x10) with 0xFFFFFFEF.
        unsigned int value, expected;
    } defaults[] = {
        {"mode", profile->mode, 3},
        {"authentication types", profile->authenticationTypes[0], 3},
        {"authentication mask", profile->authenticationTypes[1], 0xFFFFFFFC},
        {"unicast ciphers", profile->unicastCiphers[0], 16},
        {"group cipher mask", profile->groupCiphers[1], 0xFFFFFFEF},
        {"EAP methods", profile->eapMethods.size() == 1 ? profile->eapMethods[0] : 0, 0xFFFFFFFF},
        {"TLS mode", profile->tlsMode, 2},
        {"TLS certificate", profile->tlsCertificate, 0xFFFFFFFF},
        {"group key update", profile->groupKeyUpdate, 300},
        {"RADIUS MAC authentication", profile->radiusMacAuthentication, 0},
    };
    for (const Default& d : defaults)
        EXPECT_EQ(d.value, d.expected) << d.what;

    // 0xFFFFFFFF is the id of an object the device does not know yet. The name then says that the
    // profile is new; once a real id is set below, it is built from string field 2.
    profile->setID(0xFFFFFFFF);
    EXPECT_STREQ(profile->getName().c_str(), "New Securty Profile");
    po::nv::message device =
        distinctRecord({{3, 20, 6, 5, 23, 24, 19, 7, 8, 9, 10, 15, 16}, {2, 4, 21, 11, 12, 13, 14, 17}, {}, {18}});
    po::vector<unsigned int> methods;
    // The array is kept as it comes, including an element of 0xFFFFFFFF. distinctRecord has no
    // list for arrays, so they are added by hand after it.
    methods.push_back(13);
    methods.push_back(0xFFFFFFFF);
    device.setU32Array(po::nv::TYPE_U32_ARRAY | 22, methods);
    profile->getPacker()->unpack(device, profile);
    profile->setID(4);
    EXPECT_STREQ(profile->getName().c_str(), "Security Profile <s2>");
    EXPECT_STREQ(profile->toString().c_str(), "s2");
    // Field 20 holds 21, which lands in the first number of the pair. The second keeps its default
    // although it no longer is the complement of the first, since nothing in the record sets it.
    EXPECT_EQ(profile->authenticationTypes[0], 21u);
    EXPECT_EQ(profile->authenticationTypes[1], 0xFFFFFFFCu) << "the pair's second number has no field";
    po::nv::message packed;
    profile->getPacker()->pack(profile, packed);
    EXPECT_TRUE(packed.equals(device));
    profile->release();
}

// The WDS link's record and its view: construction, round trip, flag and icon. Its flags and icon
// come from tables that other calls fill, so those calls have to come before the link is asked.
TEST(Wavor2Records, WdsInterface)
{
    quenlib_older_test_reset();
    po::IObject* object = po::createWdsInterface(po::nv::message());
    object->acquire();
    po::WdsInterface* wds = static_cast<po::WdsInterface*>(object);
    EXPECT_EQ(wds->getType(), 36u);
    EXPECT_STREQ(wds->typeText.c_str(), "WDS");
    EXPECT_EQ(wds->mtu, 1500u);
    EXPECT_EQ(wds->flagBytes[0], 1);
    EXPECT_EQ(wds->arp, 1u);
    EXPECT_EQ(wds->wdsAddress.size(), 6u);
    EXPECT_TRUE(wds->canClone());

    // Field 2002 names the master interface, so the parent is 2003. The number 2003 is also the id
    // of the bool that says whether the link is active; the two have nothing to do with each
    // other.
    const Fields fields = {
        {2, 3, 4, 5, 6, 1002, 2002}, {1, po::nv::STD_DESCR}, {1001, 2001}, {2003, po::nv::STD_DISABLED}};
    po::nv::message device = distinctRecord(fields);
    wds->getPacker()->unpack(device, wds);
    EXPECT_EQ(wds->getParentId(), 2003u) << "the master interface";
    po::nv::message packed;
    wds->getPacker()->pack(wds, packed);
    po::nv::message expected = device;
    // Three fields are read but not sent: the type number, the MAC address and the active flag.
    // The WDS address, raw 2001, is a setting and must come back.
    expected.removeU32(po::nv::TYPE_U32 | 2);
    expected.removeField(po::nv::TYPE_RAW | 1001);
    expected.removeBool(po::nv::TYPE_BOOL | 2003);
    EXPECT_TRUE(packed.equals(expected)) << "MAC address and active are never sent";

    // Flags: active or blank, from the service's flags.
    po::createRowFlags();
    // The link was unpacked with bool 2003 set, so it begins active. getFlags adds to the vector
    // it is given, which is why the vector is cleared before the second call; otherwise two flags
    // would be counted.
    po::vector<po::IFlag*> flags;
    wds->getFlags(flags);
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_STREQ(flags[0]->text(), "active");
    wds->active = 0;
    flags.clear();
    wds->getFlags(flags);
    ASSERT_EQ(flags.size(), 1u);
    // A link that is not active still has one flag, the blank one, and it must be the shared
    // object from the service's table rather than a new one.
    EXPECT_EQ(flags[0], po::rowFlag(po::FLAG_BLANK));
    po::loadWirelessIcons();
    ASSERT_NE(wds->getIcon(), nullptr);
    EXPECT_EQ(wds->getIcon()->number(), 301);
    object->release();
}

// The flags come first and the icons after them because the two functions are called in that
// order. Within each, the lines follow the plug-in's tables. The letter A stands twice, for
// "active" and for "access point": flags are told apart by their place in the table, not by their
// letter.
TEST(Wavor2Records, FlagsAndIconsInTableOrderAndReplaced)
{
    quenlib_older_test_reset();
    po::createRowFlags();
    po::loadWirelessIcons();
    EXPECT_EQ(dump(), "flag NUL \"\"\n"
                      "flag A \"active\"\n"
                      "flag B \"bss\"\n"
                      "flag P \"privacy\"\n"
                      "flag Q \"quendrix network\"\n"
                      "flag T \"tandrel\"\n"
                      "flag A \"access point\"\n"
                      "flag N \"access point\"\n"
                      "flag E \"crc error\"\n"
                      "icon 302\nicon 310\nicon 311\nicon 312\nicon 313\nicon 303\nicon 301\nicon 307\n");
    // Creating both sets again must leave the live counts as they are. The calls replace the
    // earlier objects, so anything that still held a flag from the first set would now hold one
    // that is no longer in the table.
    int flags = quenlib_older_test_live_flags(), icons = quenlib_older_test_live_icons();
    po::createRowFlags();
    po::loadWirelessIcons();
    EXPECT_EQ(quenlib_older_test_live_flags(), flags) << "the old flags were released";
    EXPECT_EQ(quenlib_older_test_live_icons(), icons) << "the old icons were released";
    quenlib_older_test_reset();
}

// Both rule types go through the same steps: a new rule's name and defaults, the name with an
// address, and a full round trip. Unlike interfaces, rules have no read-only field, so the packed
// record must equal the device's without any removal.
TEST(Wavor2Records, RulesDefaultsNamesAndRoundTrip)
{
    struct Case {
        const char* what;
        po::IObject* (*factory)(const po::nv::message&);
        const char* fresh;
        const char* named;
        Fields fields;
    } cases[] = {
        {"access rule",
         po::createApAccessRule,
         "New AP Access Rule",
         "AP Access Rule <01:01:02:03:04:05>",
         {{4, 8, 9, 7}, {5, po::nv::STD_DESCR}, {1}, {2, 3, po::nv::STD_DISABLED}}},
        {"connect rule",
         po::createStationConnectRule,
         "New Station Connect Rule",
         "Station Connect Rule <03:01:02:03:04:05>",
         {{2, 5, 6}, {4, 7, po::nv::STD_DESCR}, {3}, {1, po::nv::STD_DISABLED}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        po::IObject* rule = c.factory(po::nv::message());
        rule->acquire();
        rule->setID(0xFFFFFFFF);
        EXPECT_STREQ(rule->getName().c_str(), c.fresh);
        po::nv::message defaults;
        rule->getPacker()->pack(rule, defaults);
        // The default passed here is true, so the check fails both when the field says disabled
        // and when it is missing from the packed record.
        EXPECT_FALSE(defaults.getBool(po::nv::STD_DISABLED, true)) << "a new rule is enabled";
        // The address has another id in each type: raw 1 in the access rule, raw 3 in the connect
        // rule. The fifth character of "New AP ..." or "New Station ..." tells which rule this is.
        // A new rule must already have six bytes there.
        EXPECT_EQ(defaults.getRaw(po::nv::TYPE_RAW | (c.fresh[4] == 'A' ? 1 : 3)).size(), 6u);

        po::nv::message device = distinctRecord(c.fields);
        // The names show the address field: raw 1 gives 01:01:02:03:04:05 and raw 3 gives
        // 03:01:02:03:04:05.
        rule->getPacker()->unpack(device, rule);
        rule->setID(9);
        EXPECT_STREQ(rule->getName().c_str(), c.named);
        po::nv::message packed;
        rule->getPacker()->pack(rule, packed);
        EXPECT_TRUE(packed.equals(device));
        rule->release();
    }
    po::ApAccessRule access;
    EXPECT_EQ(access.authentication, 1);
    EXPECT_EQ(access.forwarding, 1);
    po::StationConnectRule connect;
    EXPECT_EQ(connect.connect, 1);
    // The signal is stored as an unsigned number, so it has to be read as signed to compare with
    // -95. That value is also the lower bound of the row in the rule's window.
    EXPECT_EQ(static_cast<int>(connect.minimumSignal), -95);
    EXPECT_EQ(connect.securityProfile, 0u) << "0, not none";
}

// An entry reports a station; there is nothing in it to change. The packer fills the object from
// the reply but packs no field at all, so an entry can never turn into a command by being saved.
TEST(Wavor2Records, RegistrationEntryIsReadOnly)
{
    po::IObject* entry = po::createRegistrationEntry(po::nv::message());
    entry->acquire();
    po::nv::message device = distinctRecord(
        {{2,    0x4b, 0x4c, 9,   8,   0x3d, 0x33, 0x3c, 0x32, 0x3e, 0x34, 0x3f, 0x35, 0x40, 0x36, 0x41, 0x37,
          0x12, 0x11, 0x10, 0xf, 0xa, 0xc,  7,    0x4e, 0x28, 0xd,  0xe,  0x46, 0x47, 0x2a, 0x2b, 0x48, 0x29},
         {0x21, 0x22, po::nv::STD_DESCR},
         {1},
         {0x6e, 0x6f, 0x70, 0x1f}});
    entry->getPacker()->unpack(device, entry);
    po::RegistrationEntry* e = static_cast<po::RegistrationEntry*>(entry);
    // The members name their fields: bytes[1] holds 0x34 and reads 0x33, lastIp holds 0x2A and
    // reads 0x29, and "s34" is string 0x22.
    EXPECT_EQ(e->bytes[1], 0x34u);
    EXPECT_EQ(e->lastIp, 0x2Au);
    EXPECT_EQ(e->tandrel, 1);
    EXPECT_STREQ(e->softwareVersion.c_str(), "s34");
    EXPECT_STREQ(entry->getName().c_str(), "AP Client <01:01:02:03:04:05>");
    po::nv::message packed;
    entry->getPacker()->pack(entry, packed);
    EXPECT_EQ(packed.fieldCount(), 0u) << "an entry is never sent back";
    entry->release();
}

// The three settings records and the save request share a shape: a fixed name, one icon and all
// fields sent back. The objects are made while the table is built and are owned by the loop, which
// acquires each once and releases it at the end.
TEST(Wavor2Records, SettingsRecordsRoundTrip)
{
    struct Case {
        const char* name;
        po::IObject* object;
        Fields fields;
    } cases[] = {
        {"Wireless Alignment Settings", new po::AlignmentSettings, {{1, 7, 8, 9}, {}, {4, 5}, {2, 3, 6}}},
        {"Sniffer Setttings", new po::SnifferSettings, {{2, 4, 7, 9, 11}, {6}, {}, {1, 3, 4, 8}}},
        {"Snooper Settings", new po::SnooperSettings, {{2}, {}, {}, {1, 3}}},
        {"Save Sniffed Packets", new po::PacketSaveRequest, {{}, {6}, {}, {}}},
    };
    po::loadWirelessIcons();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.object->acquire();
        EXPECT_STREQ(c.object->getName().c_str(), c.name) << "whatever the record holds";
        ASSERT_NE(c.object->getIcon(), nullptr);
        EXPECT_EQ(c.object->getIcon()->number(), 302);
        // A new record is packed before anything is read into it. The default asked for is 1, so a
        // field that was not packed at all fails the check just like one that is not 0.
        po::nv::message empty;
        c.object->getPacker()->pack(c.object, empty);
        for (unsigned int id : c.fields.numbers)
            EXPECT_EQ(empty.getU32(po::nv::TYPE_U32 | id, 1), 0u) << "a new record is all 0";
        po::nv::message device = distinctRecord(c.fields);
        c.object->getPacker()->unpack(device, c.object);
        po::nv::message packed;
        c.object->getPacker()->pack(c.object, packed);
        EXPECT_TRUE(packed.equals(device));
        c.object->release();
    }
    // The snooper's channel time: tens of ms on the device, ms here.
    po::SnooperSettings snooper;
    po::nv::message device;
    device.setU32(po::nv::TYPE_U32 | 2, 7);
    snooper.getPacker()->unpack(device, &snooper);
    // The device sends 7 and the record holds 70. Packing divides again, which the round trip in
    // the loop above has already shown with another value.
    EXPECT_EQ(snooper.channelTime, 70u);
    // The sniffer's bool 4 and u32 4 are two fields.
    po::SnifferSettings sniffer;
    // The message still carries u32 2 from the snooper's check. Bool 4 and u32 4 are then set
    // together, and each must reach its own member.
    device.setBool(po::nv::TYPE_BOOL | 4, true);
    device.setU32(po::nv::TYPE_U32 | 4, 512);
    sniffer.getPacker()->unpack(device, &sniffer);
    EXPECT_EQ(sniffer.receiveErrors, 1);
    EXPECT_EQ(sniffer.memoryLimit, 512u);

    // The sniffer's counters: eleven u32 fields, 1 to 11, in the order of
    // the record; a new record counts nothing.
    po::SnifferCounters counters;
    po::nv::message none;
    counters.getPacker()->pack(&counters, none);
    // All eleven counters are packed even when they are 0, so the number of fields is known. The
    // members read below are offset by one from their ids: processedPackets is field 1, memorySize
    // 5 and memoryLimit 11.
    EXPECT_EQ(none.fieldCount(), 11u);
    for (unsigned int id = 1; id <= 11; ++id)
        EXPECT_EQ(none.getU32(po::nv::TYPE_U32 | id, 1), 0u) << id;
    po::nv::message reported = distinctRecord({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}, {}, {}});
    counters.getPacker()->unpack(reported, &counters);
    EXPECT_EQ(counters.processedPackets, 2u);
    EXPECT_EQ(counters.memorySize, 6u);
    EXPECT_EQ(counters.memoryLimit, 12u);
    po::nv::message back;
    counters.getPacker()->pack(&counters, back);
    EXPECT_TRUE(back.equals(reported));
}

// Checks the link's defaults, its round trip and its status record. Every default that the window
// shows is listed, since a new link is sent to the device with whatever the user leaves alone.
TEST(Wavor2Records, TandrelDual)
{
    po::IObject* object = po::createTandrelDualInterface(po::nv::message());
    object->acquire();
    po::TandrelDualInterface* link = static_cast<po::TandrelDualInterface*>(object);
    struct Default {
        const char* what;
        // As in the security profile, a rate set is a pair of bits and their complement: 0xF goes
        // with 0xFFFFFFF0 and 0xFF00 with 0xFFFF00FF.
        unsigned int value, expected;
    } defaults[] = {
        {"type", link->getType(), 38},
        {"MTU", link->mtu, 1500},
        {"flag byte", link->flagBytes[0], 1},
        {"ARP", link->arp, 1},
        {"Tx band", link->txBand, 1},
        {"Tx frequency", link->txFrequency, 5180},
        {"Rx band", link->rxBand, 1},
        {"Rx frequency", link->rxFrequency, 5180},
        {"rates B", link->ratesB[0], 0xF},
        {"rates B mask", link->ratesB[1], 0xFFFFFFF0},
        {"rates A/G", link->ratesAG[0], 0xFF00},
        {"rates A/G mask", link->ratesAG[1], 0xFFFF00FF},
        {"framer limit", link->framerLimit, 4000},
        {"MAC bytes", link->macAddress.size(), 6},
    };
    for (const Default& d : defaults)
        EXPECT_EQ(d.value, d.expected) << d.what;
    EXPECT_STREQ(link->typeText.c_str(), "Tandrel Dual");
    EXPECT_TRUE(link->canClone());

    po::nv::message device =
        distinctRecord({{2, 3, 4, 5, 6, 0x3ea, 0x7d1, 0x7d2, 0x7d3, 0x7d4, 0x7d5, 0x7d6, 0x7dc, 0x7db, 0x7d9, 0x7da},
                        {1, po::nv::STD_DESCR},
                        {0x3e9, 0x7d7},
                        {po::nv::STD_DISABLED}});
    // The record sets the first number of each rate pair, so the second still is what the
    // constructor put there.
    link->getPacker()->unpack(device, link);
    EXPECT_EQ(link->ratesB[1], 0xFFFFFFF0u) << "the pair's second number has no field";
    po::nv::message packed;
    link->getPacker()->pack(link, packed);
    po::nv::message expected = device;
    expected.removeU32(po::nv::TYPE_U32 | 2);
    expected.removeField(po::nv::TYPE_RAW | 0x3e9);
    EXPECT_TRUE(packed.equals(expected)) << "the MAC address is never sent";
    object->release();

    // The status object lives on the stack: the packer needs only its address, and nobody takes a
    // reference to it. After the full reply txSignalStrength is 6 from field 5, and an empty reply
    // takes it back to 0.
    po::TandrelDualStatus status;
    status.getPacker()->unpack(distinctRecord({{1, 2, 3, 5}, {}, {}, {4}}), &status);
    EXPECT_EQ(status.txSignalStrength, 6u);
    EXPECT_EQ(status.connected, 1);
    status.getPacker()->unpack(po::nv::message(), &status);
    EXPECT_EQ(status.txSignalStrength, 0u);
    EXPECT_EQ(status.connected, 0);
}

// The virtual AP is made directly here, not through the type 35 factory, so the defaults are those
// of the class alone.
TEST(Wavor2Records, VirtualApInterface)
{
    po::VirtualApInterface* ap = new po::VirtualApInterface;
    ap->acquire();
    struct Default {
        const char* what;
        unsigned int value, expected;
    } defaults[] = {
        {"type", ap->getType(), 35},
        {"MTU", ap->mtu, 1500},
        {"flag byte", ap->flagBytes[0], 1},
        {"ARP", ap->arp, 1},
        {"max station count", ap->maxStationCount, 2007},
        {"default authenticate", ap->defaultAuthenticate, 1},
        {"default forward", ap->defaultForward, 1},
        {"hide SSID", ap->hideSsid, 0},
    };
    for (const Default& d : defaults)
        EXPECT_EQ(d.value, d.expected) << d.what;
    EXPECT_STREQ(ap->typeText.c_str(), "VirtualAP");

    // Every field is read-write but the host's type number; the WDS cost
    // range is a pair of two fields.
    po::nv::message device = distinctRecord(
        {{2, 3, 4, 5, 6, 0x3ea, 0x83d, 0x83e, 0x840, 0x804, 0x805, 0x80a, 0x80b, 0x80c, 0x8b1, 2051, 2041},
         {1, po::nv::STD_DESCR, 0x7d3, 0x8b2},
         {0x3e9},
         {po::nv::STD_DISABLED, 0x7ee, 0x7ef, 0x802, 0x808}});
    ap->getPacker()->unpack(device, ap);
    // The range's two ends are the fields 0x80b and 0x80c, so the second number is 0x80D. The
    // parent is 2052 from field 2051.
    EXPECT_EQ(ap->wdsCostRange[1], 0x80Du);
    EXPECT_EQ(ap->getParentId(), 2052u) << "the master interface";
    po::nv::message packed;
    ap->getPacker()->pack(ap, packed);
    // Only the type number is missing from what is packed. In contrast to the WDS and Tandrel Dual
    // links, the MAC address, raw 0x3e9, is a setting here and must be sent back.
    device.removeU32(po::nv::TYPE_U32 | 2);
    EXPECT_TRUE(packed.equals(device));
    ap->release();
}

// A card as the lookup sees one: an interface that answers the tool
// producers' type query with its five producers.
struct FakeCard : po::Interface, po::ToolProducers {
    // Plain pointers: the fake card owns no reference to its producers, while each producer holds
    // the card. A test that makes a FakeCard therefore has to let go of the producers itself
    // before the card's count can reach 0.
    po::ToolProducer* producers[po::TOOL_COUNT];
    FakeCard()
    {
        for (int k = 0; k < po::TOOL_COUNT; ++k)
            producers[k] = new po::ToolProducer(static_cast<po::ToolKind>(k), this);
    }
    void* cast(unsigned int id) override
    {
        // ToolProducers is the second base, so its address differs from the card's own. The
        // static_cast moves the pointer before it turns into void*; returning `this` as it is
        // would make the caller read the wrong base. Other ids go on to the interface.
        return id == po::TOOL_PRODUCERS_CAST ? static_cast<po::ToolProducers*>(this) : Interface::cast(id);
    }
    po::ToolProducer* toolProducer(po::ToolKind kind) override { return producers[kind]; }
};

// Follows the producers through their whole use: names, casts, the start flag, the lookup by name
// and the references they hold. The steps share one card, so the counts at the end depend on all
// of them having let go.
TEST(Wavor2Producers, NamesIdsCastAndTheOneShotStart)
{
    quenlib_older_test_reset();
    FakeCard* card = new FakeCard;
    card->acquire();
    card->setID(42);
    const char* names[] = {"scan", "align", "freq", "sniff", "snoop"};
    for (int k = 0; k < po::TOOL_COUNT; ++k) {
        po::ToolProducer* p = card->producers[k];
        EXPECT_STREQ(p->getPrefix(), "wlan-");
        EXPECT_STREQ(p->getName(), names[k]);
        EXPECT_EQ(p->getObjectId(), 42u);
        // Id 110 asks for the window producer. The result is a void pointer, so it is compared
        // with the address of that very base. An id the producer does not know gives null rather
        // than a pointer of another type.
        EXPECT_EQ(p->cast(110), static_cast<void*>(static_cast<po::IWindowProducer*>(p)));
        EXPECT_EQ(p->cast(111), nullptr);
        EXPECT_EQ(p->secondWindow(), nullptr);
        if (k == po::TOOL_SNIFF) {
            // The sniffer can make its window here with no device behind it. The window is
            // acquired and released at once, which ends it, so it must not count among the card's
            // holders below.
            po::IBase* window = p->createWindow(nullptr);
            ASSERT_NE(window, nullptr) << "the sniffer's action window";
            window->acquire();
            window->release();
        }
    }
    // Armed once: the next window gets the start flag, the one after not;
    // only scan and frequency usage arm.
    po::ToolProducer* scan = card->producers[po::TOOL_SCAN];
    scan->armStartOnOpen();
    // Taking the flag also clears it. Were it kept, a window opened later by hand would start the
    // tool as well.
    EXPECT_TRUE(scan->takeStartFlag());
    EXPECT_FALSE(scan->takeStartFlag());
    scan->armStartOnOpen();
    // Building the window takes the flag even with no parent given. The test asks afterwards and
    // must find nothing left.
    scan->createWindow(nullptr);
    EXPECT_FALSE(scan->takeStartFlag()) << "createWindow clears the flag";
    // Arming is refused by kind: the alignment producer takes the call but keeps no flag, so its
    // window opens idle.
    card->producers[po::TOOL_ALIGN]->armStartOnOpen();
    EXPECT_FALSE(card->producers[po::TOOL_ALIGN]->takeStartFlag());

    // The lookup: a card's producer by name; anything else one log line.
    LogCapture log;
    for (int k = 0; k < po::TOOL_COUNT; ++k)
        EXPECT_EQ(po::findToolProducer(card, names[k]), card->producers[k]);
    EXPECT_EQ(log.text(), "");
    po::VirtualApInterface* ap = new po::VirtualApInterface;
    ap->acquire();
    struct Case {
        po::IObject* object;
        // Five ways to fail: "packs" belongs to the service and not to a card, an unknown name, no
        // name, an interface that has no tools, and no interface. Each adds the same line, so five
        // lines must be in the log.
        const char* name;
    } refused[] = {{card, "packs"}, {card, "bogus"}, {card, nullptr}, {ap, "scan"}, {nullptr, "scan"}};
    for (const Case& c : refused)
        EXPECT_EQ(po::findToolProducer(c.object, c.name), nullptr);
    std::string line = "ERROR: wrong wlan subtype\n";
    EXPECT_EQ(log.text(), line + line + line + line + line);
    ap->release();
    // Each producer holds its card, and so does the sniffer's request
    // (the scan window closed with the host's frame).
    quenlib_older_test_reset();
    // With five producers the count is 7: the test's own reference, one for each producer and one
    // for the sniffer's request. The fake card takes no part in the counting of its producers.
    EXPECT_EQ(card->getRefcnt(), 2 + po::TOOL_COUNT);
    // Nobody else holds these producers, so acquiring and releasing one brings its count from 0 to
    // 1 and back and ends it. With it goes its hold on the card, and the sniffer takes its request
    // along. One reference is left for the test.
    for (po::ToolProducer* p : card->producers) {
        p->acquire();
        p->release();
    }
    EXPECT_EQ(card->getRefcnt(), 1);
    card->release();
}

// The producer for the packets belongs to the service, so it has no object id and answers with
// 0xFFFFFFFF. It makes its map when it is built and keeps it, which gives all of its windows the
// same rows.
TEST(Wavor2Producers, PacketsProducerKeepsItsMap)
{
    quenlib_older_test_reset();
    po::PacketsWindowProducer* producer = new po::PacketsWindowProducer;
    producer->acquire();
    EXPECT_STREQ(producer->getPrefix(), "wlan-");
    EXPECT_STREQ(producer->getName(), "packs");
    EXPECT_EQ(producer->getObjectId(), 0xFFFFFFFFu);
    EXPECT_EQ(producer->cast(110), static_cast<void*>(static_cast<po::IWindowProducer*>(producer)));
    EXPECT_EQ(producer->cast(111), nullptr);
    ASSERT_NE(producer->packets(), nullptr);
    EXPECT_EQ(producer->packets()->getRefcnt(), 1);
    producer->release();
    // Without the host's map there is nothing to refresh.
    quenlib_older_test_set_null_factories(1);
    // The second producer is made while the host refuses plain maps. It must exist without one:
    // the recording then shows the refused map and no polling for it.
    producer = new po::PacketsWindowProducer;
    producer->acquire();
    EXPECT_EQ(producer->packets(), nullptr);
    producer->release();
    EXPECT_EQ(dump(), "map 88,9 flag=0\n"
                      "map-polling 88,9 5000 0\n"
                      "map 88,9 flag=0 -> null\n");
    quenlib_older_test_reset();
}

// A captured packet is packed back in full, unlike the rows of the tool windows. Its one flag
// follows crcError: the letter E while it is set, and no flag at all, not even a blank one, when
// it is clear.
TEST(Wavor2Records, SniffedPacket)
{
    po::IObject* packet = po::createSniffedPacket(po::nv::message());
    packet->acquire();
    po::nv::message device = distinctRecord({{11, 2, 4, 3, 5, 6, 9}, {}, {8, 7}, {1}});
    packet->getPacker()->unpack(device, packet);
    po::nv::message packed;
    packet->getPacker()->pack(packet, packed);
    EXPECT_TRUE(packed.equals(device));
    po::createRowFlags();
    po::vector<po::IFlag*> flags;
    packet->getFlags(flags);
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0]->letter(), 'E');
    static_cast<po::SniffedPacket*>(packet)->crcError = 0;
    flags.clear();
    packet->getFlags(flags);
    EXPECT_EQ(flags.size(), 0u);
    packet->release();
}

// The factory remembers the card it made because the table holds it and the test needs its
// producers afterwards. Only the last card is kept, so the test adds no more than one of this
// type.
FakeCard* lastCard = nullptr;
po::IObject* fakeCardFactory(const po::nv::message&) { return lastCard = new FakeCard; }
po::IObject* virtualApFactory(const po::nv::message&) { return new po::VirtualApInterface; }

// Asks the host for a window producer the way a window link would, by prefix, name and id, and
// returns the host's short description: "producer" with the three values, or "none".
std::string provide(const char* name, unsigned int id)
{
    char out[200];
    quenlib_older_test_provide("wlan-", name, id, out, sizeof out);
    return out;
}

// The provider stands between the host and the producers. "packs" it answers itself from the
// current packets producer; other names it looks up on the interface with the given id. The test
// registers a fake card as id 7 and a virtual AP as id 8.
TEST(Wavor2Producers, WlanProviderGivesPacketsAndCardTools)
{
    quenlib_older_test_reset();
    po::setCurrentPacketsProducer(new po::PacketsWindowProducer);
    po::registerProvider("wlan-", new po::WlanWindowProvider);
    po::registerInterfaceType(35, "card", fakeCardFactory, true);
    po::registerInterfaceType(36, "virtual", virtualApFactory, true);
    // These two bytes are a whole record without fields, the shortest the older form has. The
    // interfaces are then built with nothing but their defaults.
    const unsigned char empty[] = {0x4D, 0x32};
    ASSERT_EQ(quenlib_older_test_add_interface(35, 7, empty, sizeof empty), 1);
    ASSERT_EQ(quenlib_older_test_add_interface(36, 8, empty, sizeof empty), 1);

    LogCapture log;
    // The id asked for is 0, but the answer carries 4294967295: the packets belong to no single
    // interface, so the id plays no part.
    EXPECT_EQ(provide("packs", 0), "producer wlan- packs 4294967295");
    const char* tools[] = {"scan", "align", "freq", "sniff", "snoop"};
    for (const char* tool : tools)
        EXPECT_EQ(provide(tool, 7), std::string("producer wlan- ") + tool + " 7");
    EXPECT_EQ(log.text(), "");
    // Three requests fail for different reasons, yet all end in "none" and the same log line: an
    // interface without tools, an id that is not in the table and a name that no producer has.
    EXPECT_EQ(provide("scan", 8), "none") << "a virtual AP has no tools";
    EXPECT_EQ(provide("scan", 99), "none") << "no such interface";
    EXPECT_EQ(provide("bogus", 7), "none");
    std::string line = "ERROR: wrong wlan subtype\n";
    EXPECT_EQ(log.text(), line + line + line);
    EXPECT_NE(dump().find("lookup 20,0 \"\" 7\n"), std::string::npos);

    // The card and its producers hold each other: let the producers go.
    quenlib_older_test_reset();
    // The pointers are copied out first because they lie inside the card. Each release drops a
    // hold on the card, and the last one may end it; walking the card's own array would then read
    // memory that is gone.
    po::ToolProducer* producers[po::TOOL_COUNT];
    std::copy(lastCard->producers, lastCard->producers + po::TOOL_COUNT, producers);
    for (po::ToolProducer* p : producers) {
        p->acquire();
        p->release();
    }
    po::setCurrentPacketsProducer(nullptr);
}

// The tool windows' and the snooper's rows: read-only, so nothing is ever
// packed, yet every field the device sent comes back in device form.
TEST(Wavor2Records, ToolAndSnooperRowsAreReadOnlyAndRoundTrip)
{
    quenlib_older_test_reset();
    po::createRowFlags();
    po::loadWirelessIcons();
    // `name` and `parent` are what the row answers after it is filled. The snooper network's
    // parent is 0x70 from field 0x6f and the station's 0xCA from field 0xc9; rows without such a
    // field stay without a parent.
    struct Case {
        const char* what;
        po::IObject* (*factory)(const po::nv::message&);
        Fields fields;
        const char* name;    // with the record filled
        int icon;            // 0: none
        const char* flags;   // letters, '_' for the blank flag
        unsigned int parent; // with the record filled
    } cases[] = {
        {"scan result",
         po::createScanResult,
         {{3, 4, 6}, {2, 0xd, 0xe}, {1}, {5, 7, 0xf, 0xa, 0xb}},
         "unknown",
         0,
         "ABPQT",
         0xFFFFFFFF},
        {"alignment row",
         po::createAlignmentRow,
         {{102, 103, 104, 105, 106, 107}, {101}, {100}, {108}},
         "unknown",
         312,
         "A",
         0xFFFFFFFF},
        {"frequency usage", po::createFrequencyUsageRow, {{1, 2}, {}, {}, {}}, "unknown", 0, "", 0xFFFFFFFF},
        {"snooper frequency",
         po::createSnooperFrequency,
         {{1, 2, 3, 4, 5, 6}, {}, {}, {}},
         "unknown",
         311,
         "",
         0xFFFFFFFF},
        {"snooper network",
         po::createSnooperNetwork,
         {{2, 1, 0x6f, 0x69, 0x66, 0x77, 0x70, 0x6d, 0x6b, 0x6c, 0x6a, 0x79, 0x7c, 0x7d, 0x73, 0x71, 0x72, 0x74},
          {0x6e, 0x7a, 0x7b},
          {0x64},
          {0x78, 0x68, 0x65, 0x75, 0x76}},
         "Wireless Network <64:01:02:03:04:05>",
         310,
         "",
         0x70},
        {"snooper station",
         po::createSnooperStation,
         {{0xc9, 1,    0xcc, 0xe0, 0xcd, 0xce, 0xcf, 0xd0, 0xca, 0xd7,
           0xd8, 0xd3, 0xd6, 0xdd, 0xde, 0xe1, 0xd9, 0xda, 0xdb, 0xdc},
          {0x6e, 0xd4, 0xd5},
          {0xc8, 0x64},
          {0xdf, 0xd2, 0xd1}},
         "Wireless Station <C8:01:02:03:04:05>",
         313,
         "_",
         0xCA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        po::IObject* row = c.factory(po::nv::message());
        row->acquire();
        // Before any record is read the parent must be 0xFFFFFFFF and not 0, because 0 could be
        // taken for the id of a real row.
        EXPECT_EQ(row->getParentId(), 0xFFFFFFFFu) << "a new row has no parent";
        po::nv::message device = distinctRecord(c.fields);
        row->getPacker()->unpack(device, row);
        po::nv::message packed;
        row->getPacker()->pack(row, packed);
        EXPECT_EQ(packed.fieldCount(), 0u) << "never sent back";
        po::nv::message every;
        // packEveryField writes the read-only fields too, which the normal pack leaves out. It is
        // the way to see that every field landed in a member and kept its value, although the
        // plug-in sends none of them.
        po::packEveryField(row->getPacker(), row, every);
        EXPECT_TRUE(every.equals(device));
        EXPECT_STREQ(row->getName().c_str(), c.name);
        // A row without an icon gives null, which is turned into 0 to fit the table. The snooper's
        // station and network and the alignment row have one, as does the frequency.
        EXPECT_EQ(row->getIcon() ? row->getIcon()->number() : 0, c.icon);
        po::vector<po::IFlag*> flags;
        row->getFlags(flags);
        std::string letters;
        // The blank flag has no letter, only a zero, so it is shown as an underscore. The
        // station's "_" thus means one flag that is blank, while an empty text means no flag.
        for (po::IFlag* f : flags)
            letters += f->letter() ? f->letter() : '_';
        EXPECT_EQ(letters, c.flags);
        EXPECT_EQ(row->getParentId(), c.parent);
        row->release();
    }
    quenlib_older_test_reset();
}

// Looks at what a row shows as its fields change: which flags, which icon and which colour. The
// objects are made on the stack and asked directly, with no table or window between.
TEST(Wavor2Records, RowFlagsIconsAndColoursFollowTheirFields)
{
    po::createRowFlags();
    po::loadWirelessIcons();
    // Writes each flag as its letter, a slash and its text. A blank flag gives only "/ ", so one
    // blank flag and no flag remain distinguishable.
    auto letters = [](po::IObject* row) {
        po::vector<po::IFlag*> flags;
        row->getFlags(flags);
        std::string text;
        for (po::IFlag* f : flags)
            text += std::string(f->letter() ? 1 : 0, f->letter()) + "/" + f->text() + " ";
        return text;
    };
    // Scan flags in fixed order whatever the reply's order; none when clear.
    po::ScanResult scan;
    po::nv::message reply;
    // The ids are set in the reverse of the order in which the flags are shown. Since the expected
    // text is the same as for any other order, the row must go by its own table and not by the
    // reply.
    unsigned int flagIds[] = {0xb, 0xa, 7, 0xf, 5};
    for (unsigned int id : flagIds)
        reply.setBool(po::nv::TYPE_BOOL | id, true);
    scan.getPacker()->unpack(reply, &scan);
    EXPECT_EQ(letters(&scan), "A/active B/bss P/privacy Q/quendrix network T/tandrel ");
    scan.getPacker()->unpack(distinctRecord({{3}, {}, {}, {}}), &scan);
    EXPECT_EQ(letters(&scan), "A/active B/bss P/privacy Q/quendrix network T/tandrel ")
        << "plain fields keep what a reply leaves out";
    po::ScanResult quiet;
    EXPECT_EQ(letters(&quiet), "");

    // An alignment reply without a quality resets it to 0; a station row
    // has the blank flag and icon 313.
    po::AlignmentRow align;
    // The two kinds of field meet in one row. rxQuality reads field 102 and resets when a reply
    // lacks it: 103 becomes 0. accessPoint reads bool 108, is a plain field and stays 1 through
    // the same reply.
    align.getPacker()->unpack(distinctRecord({{102, 104}, {}, {}, {108}}), &align);
    EXPECT_EQ(align.rxQuality, 103u);
    po::nv::message station;
    station.setU32(po::nv::TYPE_U32 | 104, 9);
    align.getPacker()->unpack(station, &align);
    EXPECT_EQ(align.rxQuality, 0u);
    EXPECT_EQ(align.averageRxQuality, 9u);
    EXPECT_EQ(align.accessPoint, 1) << "a plain field keeps its value";
    // The flag is cleared by hand since a reply that leaves it out does not do so. The row then
    // counts as a station: blank flag and icon 313 instead of 312.
    align.accessPoint = 0;
    EXPECT_EQ(letters(&align), "/ ");
    EXPECT_EQ(align.getIcon()->number(), 313);

    // Snooper: a station that forms its network is an access point; rows
    // no longer active are grey, active ones take the host's colour.
    po::SnooperStation former;
    former.networkSource = po::NETWORK_SOURCE_FORMS;
    EXPECT_EQ(letters(&former), "N/access point ");
    EXPECT_EQ(former.getIcon()->number(), 312);
    // A station heard without a network has no parent and the plain icon.
    po::SnooperStation alone;
    EXPECT_EQ(alone.getParentId(), 0xFFFFFFFFu);
    EXPECT_EQ(alone.getIcon()->number(), 313);
    // The grey that inactive rows must have is asked from the host as system colour 17, so the
    // test does not depend on its value.
    po::Color grey = {0};
    po::initSysColor(grey, 17);
    po::SnooperNetwork network;
    EXPECT_EQ(former.getColor().rgb, grey.rgb);
    EXPECT_EQ(network.getColor().rgb, grey.rgb);
    // Activity alone changes the colour: the same two rows are grey before this line and not after
    // it. The station is compared with the host's own answer for that object.
    former.active = network.active = 1;
    EXPECT_EQ(former.getColor().rgb, po::getColor(&former).rgb);
    EXPECT_NE(network.getColor().rgb, grey.rgb);
    EXPECT_EQ(network.kind, static_cast<unsigned int>(po::SNOOPER_NETWORK));
    EXPECT_EQ(former.kind, static_cast<unsigned int>(po::SNOOPER_STATION));
}

// Type 35: card type 0 is a virtual AP, any other a card whose type text
// names it, with its hardware holder fetching this interface's record.
TEST(Wavor2Card, TheType35FactoryAndTheHardwareHolder)
{
    quenlib_older_test_reset();
    // An empty record has no card type, which reads as 0. The factory for type 35 therefore makes
    // a virtual AP here, without producers and without asking the host for a holder.
    po::IObject* ap = po::createType35Interface(po::nv::message());
    ap->acquire();
    EXPECT_STREQ(static_cast<po::Interface*>(ap)->typeText.c_str(), "VirtualAP");
    EXPECT_EQ(po::findToolProducer(ap, "scan"), nullptr);
    ap->release();
    EXPECT_EQ(dump(), "") << "a virtual AP has no hardware holder";

    // Every type other than 0 makes a card, also one without a name such as 9, whose brackets stay
    // empty. isAtherosCard sorts the same numbers into two groups: 4 and 9 are not in the first,
    // the rest of the table is.
    struct Case {
        unsigned int cardType;
        const char* typeText;
        bool atheros;
    } cases[] = {
        {1, "Wireless (Atheros AR5212)", true},
        {2, "Wireless (Atheros AR5211)", true},
        {3, "Wireless (Atheros AR5210)", true},
        {4, "Wireless (Prism)", false},
        {5, "Wireless (Atheros AR5213)", true},
        {6, "Wireless (Atheros AR5413)", true},
        {9, "Wireless ()", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardType);
        // The card type and the id are read at construction, before any unpack. That is why both
        // are in the record given to the factory and cardType is right without the packer having
        // run.
        po::nv::message record;
        record.setU32(po::nv::TYPE_U32 | 0x7d1, c.cardType);
        record.setU32(po::nv::TYPE_U32 | po::nv::STD_ID, 7);
        po::IObject* object = po::createType35Interface(record);
        object->acquire();
        po::WirelessInterface* card = static_cast<po::WirelessInterface*>(object);
        EXPECT_STREQ(card->typeText.c_str(), c.typeText);
        EXPECT_EQ(po::isAtherosCard(c.cardType), c.atheros);
        EXPECT_EQ(card->getType(), 35u);
        EXPECT_EQ(card->cardType, c.cardType);
        object->release();
    }
    // A card asks for its hardware as soon as it is made: a holder on 88,3, a command, the card's
    // id as the request field and the start. The id 7 is the one given in each record.
    const std::string fetch = "holder 88,3 unknown\n"
                              "holder-command 88,3 0xfe0002 1\n"
                              "holder-request 88,3 0xfe0001=7\n"
                              "holder-start 88,3 0\n";
    // The seven cards of the table make the same four lines each, 28 in all, and nothing else. The
    // recording was empty before the loop, because the virtual AP made none.
    std::string cards;
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k)
        cards += fetch;
    EXPECT_EQ(dump(), cards);
    // Without an id in the record the request asks for none.
    quenlib_older_test_reset();
    po::nv::message bare;
    // A card without an id asks with 4294967295, the number for no object, and not with 0.
    bare.setU32(po::nv::TYPE_U32 | 0x7d1, 1);
    po::IObject* card = po::createType35Interface(bare);
    card->acquire();
    EXPECT_NE(dump().find("holder-request 88,3 0xfe0001=4294967295\n"), std::string::npos);
    ASSERT_NE(static_cast<po::WirelessInterface*>(card)->hardwareHolder(), nullptr);
    po::IObject* hardware = static_cast<po::WirelessInterface*>(card)->hardwareHolder()->object();
    ASSERT_NE(hardware, nullptr);
    // The holder has an object from the beginning, filled with defaults. All bits set in `bands`
    // means that nothing is ruled out, so a card's window can be opened before the answer has
    // come.
    EXPECT_EQ(static_cast<po::WirelessHardwareInfo*>(hardware)->bands, 0xFFFFFFFFu) << "every band until known";
    card->release();
    // A host without holders: the card has none and still works.
    quenlib_older_test_set_null_factories(4);
    card = po::createType35Interface(bare);
    card->acquire();
    EXPECT_EQ(static_cast<po::WirelessInterface*>(card)->hardwareHolder(), nullptr);
    card->release();
    quenlib_older_test_reset();
}

// The whole record of a card through its packer, all numbers, texts, flags, the address and both
// arrays. It has the same fields as the record used for the packer's speed, so the two lists
// change together.
TEST(Wavor2Card, RecordRoundTripsThroughItsPacker)
{
    quenlib_older_test_reset();
    po::nv::message device =
        distinctRecord({{2,     3,     4,     5,     6,     0x3ea, 0x83d, 0x83e, 0x840, 0x804, 0x805, 0x80a,
                         0x80b, 0x80c, 0x8b1, 0x7d1, 0x7d2, 0x7f9, 0x8ac, 0x8ad, 0x8ae, 0x7d4, 0x7d5, 0x8a2,
                         0x838, 0x7d8, 0x7da, 0x7d9, 0x7db, 0x7d6, 0x816, 0x839, 0x83f, 0x836, 0x806, 0x834,
                         0x89b, 0x7f0, 0x7f1, 0x83a, 0x83b, 0x83c, 0x89c, 0x89d, 0x8af, 0x7d7},
                        {1, po::nv::STD_DESCR, 0x7d3, 0x8b2, 0x89a},
                        {0x3e9},
                        {po::nv::STD_DISABLED, 0x7ee, 0x7ef, 0x802, 0x808, 0x8b4, 0x807, 0x809}});
    po::vector<unsigned int> scanList, powers;
    for (unsigned int v : {2400u, 2500u, 5100u, 5900u})
        scanList.push_back(v);
    // Pairs of rate index and power: 17 for index 0, 20 for 3 and -20 for 15. They stand in rising
    // order and none is 0, because the packer writes the table in index order and leaves zeros
    // out; another order would come back changed and fail the comparison.
    for (unsigned int v : {0u, 17u, 3u, 20u, 15u, 0xFFFFFFECu})
        powers.push_back(v);
    device.setU32Array(po::nv::TYPE_U32_ARRAY | 0x7f8, scanList);
    device.setU32Array(po::nv::TYPE_U32_ARRAY | 0x8b0, powers);
    po::IObject* object = po::createType35Interface(device);
    object->acquire();
    po::WirelessInterface* card = static_cast<po::WirelessInterface*>(object);
    po::IPacker* packer = card->getPacker();
    packer->unpack(device, card);
    // Field 0x83b holds 0x83C, which is 2108; the record keeps 21080 milliseconds. Packing divides
    // by ten, and the comparison below sees the device's number again.
    EXPECT_EQ(card->onFailRetryTime, 0x83Cu * 10) << "milliseconds here, tens of them on the device";
    EXPECT_EQ(card->enabled, 0) << "STD_DISABLED is inverted";
    EXPECT_EQ(card->txPowers[3], 20u);
    EXPECT_EQ(card->txPowers[15], 0xFFFFFFECu);
    po::nv::message packed;
    packer->pack(card, packed);
    po::nv::message expected = device;
    expected.removeU32(po::nv::TYPE_U32 | 2);
    // The card type is fixed by the hardware, so it is read and not sent, like the type number.
    // The MAC address is sent.
    expected.removeU32(po::nv::TYPE_U32 | 0x7d1);
    EXPECT_TRUE(packed.equals(expected)) << "all but the type number and the card type";
    po::nv::message again;
    packer->unpack(packed, card);
    packer->pack(card, again);
    EXPECT_TRUE(again.equals(packed));
    object->release();
    quenlib_older_test_reset();
}

// The card's powers travel as an array of pairs but are held as a table of 16 numbers. The field
// turns one into the other, and each case checks both directions on the same table.
TEST(Wavor2Card, RateTableField)
{
    struct Case {
        // Traced for the first case: 3 and 20 set entry 3 to 20; 17 is past the last index, so its
        // 5 is dropped; 8 has no partner and is ignored. All other entries become 0, since a
        // present array replaces the table.
        const char* what;
        std::vector<unsigned int> array; // empty: the field is absent
        bool present;
        std::vector<unsigned int> table; // the 16 entries after unpacking
    } cases[] = {
        {"a pair per rate, the odd tail and index 17 ignored",
         {3, 20, 17, 5, 8},
         true,
         {0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"absent keeps the table", {}, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"present but empty clears it", {}, true, std::vector<unsigned int>(16, 0)},
        {"the last pair wins, index 15 is the edge",
         {15, 1, 16, 9, 15, 2},
         true,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
    };
    struct Table {
        unsigned int values[16];
    };
    po::IFieldPacker* field = po::createRateTableField(0, 0x8b0);
    field->acquire();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table starts as 1 to 16 and not as zeros. Only so can "absent keeps the table" be
        // told from "present but empty clears it".
        Table t;
        for (unsigned int k = 0; k < 16; ++k)
            t.values[k] = k + 1;
        po::nv::message record;
        // An empty array and an absent field are two different records. `present` decides which of
        // them is built, as the list alone could not say.
        if (c.present) {
            po::vector<unsigned int> a;
            for (unsigned int v : c.array)
                a.push_back(v);
            record.setU32Array(po::nv::TYPE_U32_ARRAY | 0x8b0, a);
        }
        field->unpack(record, &t);
        EXPECT_EQ(std::vector<unsigned int>(t.values, t.values + 16), c.table);
        // Packing writes the entries that are not 0, in index order.
        po::nv::message out;
        field->pack(&t, out);
        po::vector<unsigned int> pairs = out.getU32Array(po::nv::TYPE_U32_ARRAY | 0x8b0);
        std::vector<unsigned int> expected;
        // The expected pairs are worked out from the table: index and value for each entry that is
        // not 0. The table 1 to 16 gives 16 pairs, the cleared one none.
        for (unsigned int k = 0; k < 16; ++k)
            if (c.table[k]) {
                expected.push_back(k);
                expected.push_back(c.table[k]);
            }
        EXPECT_EQ(std::vector<unsigned int>(pairs.begin(), pairs.end()), expected);
        // The array must be in the packed record even when it has no pairs. Left out, it would
        // mean "unchanged" to the reader, and powers could not be cleared.
        EXPECT_TRUE(out.hasArray(po::nv::TYPE_U32_ARRAY | 0x8b0));
    }
    field->release();
}

// The hardware record and the status record are both read-only, but they treat a missing field in
// different ways. The first part checks how the arrays are laid out, the second what is reset.
TEST(Wavor2Card, HardwareAndStatusRecords)
{
    po::WirelessHardwareInfo hardware;
    po::nv::message device = distinctRecord({{0x190, 3}, {0x12c, 0x12d, 0x191}, {}, {0x12e}});
    po::vector<unsigned int> groups;
    // Twelve numbers, 100 to 111, are dealt out in turn to the two groups of six. Element 4 is 104
    // and goes to the first group's index 2, element 5 is 105 and goes to the second group's index
    // 2.
    for (unsigned int k = 0; k < 12; ++k)
        groups.push_back(100 + k);
    device.setU32Array(po::nv::TYPE_U32_ARRAY | 0x64, groups);
    // Nine lists, each holding its id times ten and its id, so the first number tells the list.
    // List 0xd gives 130 and must lie under band 4, although its id does not follow on the ids 4
    // to 7 of the bands before.
    const unsigned int lists[] = {4, 5, 6, 7, 0xd, 0xf, 0x10, 0x11, 0x12};
    for (unsigned int id : lists) {
        po::vector<unsigned int> l;
        l.push_back(id * 10);
        l.push_back(id);
        device.setU32Array(po::nv::TYPE_U32_ARRAY | id, l);
    }
    hardware.getPacker()->unpack(device, &hardware);
    EXPECT_EQ(hardware.groups[0][2], 104u) << "element 2k is the first group's k";
    EXPECT_EQ(hardware.groups[1][2], 105u) << "element 2k + 1 the second's";
    EXPECT_EQ(hardware.frequencies[4][0], 0xdu * 10) << "list 0xd is band 4's";
    po::nv::message packed, every;
    hardware.getPacker()->pack(&hardware, packed);
    EXPECT_EQ(packed.fieldCount(), 0u);
    po::packEveryField(hardware.getPacker(), &hardware, every);
    EXPECT_TRUE(every.equals(device));
    // A short group array gives 0 for what it does not have.
    po::nv::message shortGroups;
    po::vector<unsigned int> three;
    // Of three elements the first group gets 1 and 3, the second 2. What is missing must be 0 and
    // not the value of the earlier record, which the same object still held: groups[1][1] was 103.
    three.push_back(1);
    three.push_back(2);
    three.push_back(3);
    shortGroups.setU32Array(po::nv::TYPE_U32_ARRAY | 0x64, three);
    hardware.getPacker()->unpack(shortGroups, &hardware);
    EXPECT_EQ(hardware.groups[0][1], 3u);
    EXPECT_EQ(hardware.groups[1][1], 0u);
    EXPECT_EQ(hardware.groups[1][5], 0u);

    // A status that has not been read yet has code 4 and no band. The same two values must come
    // back later when a reply leaves them out.
    po::WirelessInterfaceStatus status;
    EXPECT_EQ(status.statusCode, 4u);
    EXPECT_EQ(status.band, 0xFFFFFFFFu);
    po::nv::message reply = distinctRecord(
        {{0x834, 0x83b, 0x835, 0x836, 0x83a, 0x839, 0x85c, 0x86d, 0x86e, 0x862, 0x861, 0x863, 0x83e, 0x86a,
          0x83f, 0x840, 0x85d, 0x85e, 0x85f, 0x864, 0xbb9, 0xbb8, 0xbc2, 0xbbb, 0xbba, 0xbc3, 0xbc4, 0xbc5},
         {0x837, 0x855, 0x856},
         {0x838},
         {0x868, 0x853, 0x865, 0x860}});
    const unsigned int bigs[] = {0xbbd, 0xbbc, 0xbbf, 0xbbe};
    // Each counter is 2 to the power of 32 plus its id, so a field that kept only the lower half
    // would lose the leading part. totalBytes[1] is 0x100000BBE from field 0xbbe.
    for (unsigned int id : bigs)
        reply.setU64(po::nv::TYPE_U64 | id, 0x100000000ull + id);
    po::vector<unsigned int> ratePowers;
    ratePowers.push_back(3);
    ratePowers.push_back(17);
    reply.setU32Array(po::nv::TYPE_U32_ARRAY | 0x866, ratePowers);
    status.getPacker()->unpack(reply, &status);
    EXPECT_EQ(status.totalBytes[1], 0x100000BBEull) << "u64 counters come back whole";
    EXPECT_EQ(status.ccq[0], 0x863u);
    // `every` still holds the hardware's fields from above. The assignment inside the argument
    // replaces it with an empty message before the call writes into it.
    po::packEveryField(status.getPacker(), &status, every = po::nv::message());
    EXPECT_TRUE(every.equals(reply));
    // A reply that leaves fields out resets them, to 4 and none for the
    // status code and band, but keeps the powers and the u64 totals.
    status.getPacker()->unpack(po::nv::message(), &status);
    EXPECT_EQ(status.statusCode, 4u);
    EXPECT_EQ(status.band, 0xFFFFFFFFu);
    EXPECT_EQ(status.frequency, 0u);
    EXPECT_EQ(status.ssid.length(), 0u);
    EXPECT_EQ(status.bssid.size(), 0u);
    EXPECT_EQ(status.wdsLink, 0);
    EXPECT_EQ(status.lastSecond[5], 0u);
    EXPECT_EQ(status.ratePowers.size(), 2u);
    EXPECT_EQ(status.totalFrames[0], 0x100000BBDull);
}

// The card holds its five producers and each producer its card: once no
// one else holds either, both go (the sanitizer tree sees a leak if not).
TEST(Wavor2Card, ProducersAndTheCardLetGoOfEachOther)
{
    quenlib_older_test_reset();
    po::nv::message record;
    record.setU32(po::nv::TYPE_U32 | 0x7d1, 1);
    po::IObject* object = po::createType35Interface(record);
    object->acquire();
    // Seven references: the test's, five of the producers and one of the request behind the
    // sniffer's action. The real card also holds its producers, so this is a ring that plain
    // counting alone would not end.
    EXPECT_EQ(object->getRefcnt(), 2 + po::TOOL_COUNT) << "the producers and the sniffer's request";
    const char* names[] = {"scan", "align", "freq", "sniff", "snoop"};
    po::ToolProducer* producers[po::TOOL_COUNT];
    for (int k = 0; k < po::TOOL_COUNT; ++k) {
        // findToolProducer returns a pointer without adding a reference, which is why the
        // producers need no release here.
        producers[k] = po::findToolProducer(object, names[k]);
        ASSERT_NE(producers[k], nullptr);
        EXPECT_STREQ(producers[k]->getName(), names[k]);
    }
    // A window holds the scan producer beyond the card's last outside
    // reference: the card stays while the producer does.
    object->setID(12);
    // The scan producer is held as a window would hold it. Dropping the test's own reference to
    // the card then leaves 6, and the producer can still ask the card for its id.
    producers[po::TOOL_SCAN]->acquire();
    object->release();
    EXPECT_EQ(producers[po::TOOL_SCAN]->getObjectId(), 12u) << "the card is still there";
    EXPECT_EQ(object->getRefcnt(), 1 + po::TOOL_COUNT);
    // This was the last reference from outside the ring. Producers, card and the sniffer's action
    // go together, after which none of the pointers above may be used.
    producers[po::TOOL_SCAN]->release(); // the last: card and producers go
    EXPECT_EQ(actions(), "");
    quenlib_older_test_reset();
}

// The sniffer producer's action runs on a request that holds the card, and
// the card holds the producer: card, producer, action and request are a
// cycle. Once nobody outside holds any of them, all go; while the host
// holds the action (its window) and the producer, the card stays.
TEST(Wavor2Card, SnifferActionAndTheCardLetGoOfEachOther)
{
    quenlib_older_test_reset();
    po::nv::message record;
    record.setU32(po::nv::TYPE_U32 | 0x7d1, 1);
    // One live action with its commands, 1 to start, 2 to stop and 4 to poll, and the save request
    // with command 5. The request's title holds the interface's name as it is when the text is
    // made: the card gets its name only after the action exists.
    const std::string made = "action 88,9 period=1000 start=1/1 stop=2/1 poll=4/1 id=- "
                             "request=\"Sniffer <wlan1>\" result=\"unknown\"\n"
                             "doit 88,9 command=5 request=\"Save Sniffed Packets\"\n";
    {
        SCOPED_TRACE("nobody else holds them");
        po::IObject* card = po::createType35Interface(record);
        card->acquire();
        static_cast<po::Interface*>(card)->name = "wlan1";
        EXPECT_EQ(actions(), made);
        // The card has no other holder, so this release must also end the action, its request and
        // the save request. An empty list of actions shows that the ring was opened.
        card->release();
        EXPECT_EQ(actions(), "") << "the action, its request and the doit went with the card";
    }
    {
        SCOPED_TRACE("the host holds the sniffer's window");
        po::IObject* card = po::createType35Interface(record);
        card->acquire();
        static_cast<po::Interface*>(card)->name = "wlan1";
        po::ToolProducer* sniffer = po::findToolProducer(card, "sniff");
        ASSERT_NE(sniffer, nullptr);
        ASSERT_NE(sniffer->action(), nullptr);
        ASSERT_NE(sniffer->saveDoit(), nullptr);
        // A host that shows the sniffer's window holds two things: the producer and the action.
        // Both are acquired here, and the card is kept through them after its own last reference
        // is given back.
        sniffer->acquire();
        sniffer->action()->acquire();
        card->release();
        EXPECT_EQ(actions(), made) << "held through the action's request";
        // The pointer is fetched while the producer is still sure to be there. After the action is
        // released the producer is the last thing held, and its release ends the rest.
        po::IObjectAction* action = sniffer->action();
        action->release(); // the window goes first, then the producer
        sniffer->release();
        EXPECT_EQ(actions(), "");
    }
    quenlib_older_test_reset();
}

// The device side: the peer's tables answer the stand-in's requests, in
// the program's own message type; "M2" bytes cross between the two.
peer::DeviceTables* deviceTables = nullptr;

// The peer's side of a request. It answers the length of the reply, and 0 when there is no device,
// the bytes are no message or the tables have nothing to say. A reply longer than `capacity` is
// not copied but its length is still returned, so the caller can tell that its buffer was too
// small.
unsigned int answerFromTables(const unsigned char* request, unsigned int length, unsigned char* reply,
                              unsigned int capacity)
{
    nv::message r;
    if (!deviceTables || !r.unflatten(request, length))
        return 0;
    std::vector<nv::message> out;
    if (!deviceTables->handle(r, std::map<uint32_t, peer::Rule>(), out) || out.empty())
        return 0;
    // Only the first message that the tables produce is handed back, since this interface has room
    // for one reply per request.
    nv::byte_vector bytes = out[0].flatten();
    if (bytes.size() <= capacity)
        memcpy(reply, &bytes[0], bytes.size());
    return bytes.size();
}

// A device object with every listed field set to a distinct value, as
// distinctRecord makes them, in the program's message type.
nv::message deviceObject(const Fields& f)
{
    // Builds the same values as distinctRecord, but with the program's own message type. The two
    // libraries are thereby checked against each other: one writes the bytes, the other reads
    // them.
    nv::message m;
    for (unsigned int id : f.numbers)
        m.set(nv::u32_id(id), id + 1);
    for (unsigned int id : f.texts)
        m.set(nv::string_id(id), string(("s" + std::to_string(id)).c_str()));
    for (unsigned int id : f.raws) {
        nv::byte_vector raw;
        for (unsigned int b : {id, 1u, 2u, 3u, 4u, 5u})
            raw.push_back(static_cast<unsigned char>(b));
        m.set(nv::raw_id(id), raw);
    }
    for (unsigned int id : f.bools)
        m.set(nv::bool_id(id), true);
    return m;
}

// "88,14" as its numbers.
std::vector<unsigned int> pathOf(const char* text)
{
    // strtoul moves `at` behind the digits it has read, and the comma is stepped over by hand.
    // "88,14" gives 88 and 14, and an empty text gives no numbers. The text must consist of digits
    // and commas.
    std::vector<unsigned int> p;
    for (const char* at = text; *at;) {
        p.push_back(static_cast<unsigned int>(strtoul(at, const_cast<char**>(&at), 10)));
        if (*at == ',')
            ++at;
    }
    return p;
}

void setArray(nv::message& m, unsigned int id, std::initializer_list<uint32_t> values)
{
    // Writes an array field of the program's message; deviceObject has no list for arrays, so they
    // are added to its result.
    vector<uint32_t> v;
    for (uint32_t x : values)
        v.push_back(x);
    m.setU32Array(nv::u32_array_id(id).key(), v);
}

// One record that was put on the device, together with the place where it must be found again.
// `holder` tells a table's single settings object from its rows, and `object` is what the plug-in
// is expected to give back, which is not in every case what the device was given.
struct TableEntry {
    const char* path;
    bool holder;
    nv::message object;
};

// One device's wireless tables: every field of every record set to a
// distinct value, the interface table with one interface of each wireless
// type and a card, and the card's hardware record. Answers what was put,
// in order, each with its id.
std::vector<TableEntry> fillWirelessTables(peer::DeviceTables& tables)
{
    // The tables report changes into `notes`; here nobody listens, so they are collected and
    // dropped.
    std::vector<nv::message> notes;
    std::vector<TableEntry> entries;
    // Puts a record on the device and remembers it. A settings object is stored as the table's one
    // object; anything else becomes a row, and the id the table gives it is written into the
    // remembered copy.
    auto put = [&](const char* path, bool holder, nv::message object) {
        std::vector<unsigned int> numbers = pathOf(path);
        peer::Path p(numbers.begin(), numbers.end());
        // The first record put on a path decides whether the table can have a settings object. The
        // paths 88,5 and 88,9 have both a settings object and rows, so the settings must be put
        // first; the rows then go into the same table.
        peer::Table& t = tables.find(p) ? *tables.find(p) : tables.make(p, holder);
        if (holder && t.holder) {
            t.object = object;
        } else {
            uint32_t id = tables.add(p, object, notes);
            object.set(nv::u32_id(STD_ID), id);
        }
        entries.push_back(TableEntry{path, holder && t.holder, object});
    };
    const unsigned int descr = STD_DESCR, disabled = STD_DISABLED;
    put("88,2", false, deviceObject({{4, 8, 9, 7}, {5, descr}, {1}, {2, 3, disabled}}));
    nv::message registration = deviceObject(
        {{2,    0x4b, 0x4c, 9,   8,   0x3d, 0x33, 0x3c, 0x32, 0x3e, 0x34, 0x3f, 0x35, 0x40, 0x36, 0x41, 0x37,
          0x12, 0x11, 0x10, 0xf, 0xa, 0xc,  7,    0x4e, 0x28, 0xd,  0xe,  0x46, 0x47, 0x2a, 0x2b, 0x48, 0x29},
         {0x21, 0x22, descr},
         {1},
         {0x6e, 0x6f, 0x70, 0x1f}});
    // Arrays are not part of Fields, so this one is added before the record is put on the device.
    // Its four numbers are one complete group of three and one left over, which the record must
    // keep all the same.
    setArray(registration, 0x4a, {3, 20, 11, 17});
    put("88,1", false, registration);
    put("88,15", false, deviceObject({{2, 5, 6}, {4, 7, descr}, {3}, {1, disabled}}));
    // The first connect rule has STD_DISABLED set to true, this one to false. An inversion that
    // worked only for one of the two values would be seen here.
    nv::message enabledRule = deviceObject({{2, 5, 6}, {4, 7, descr}, {3}, {1}});
    enabledRule.set(nv::bool_id(STD_DISABLED), false); // inverted both ways, false too
    put("88,15", false, enabledRule);
    nv::message profile =
        deviceObject({{3, 20, 6, 5, 23, 24, 19, 7, 8, 9, 10, 15, 16}, {2, 4, 21, 11, 12, 13, 14, 17}, {}, {18}});
    setArray(profile, 22, {13, 0xFFFFFFFF});
    put("88,14", false, profile);
    put("88,5", true, deviceObject({{1, 7, 8, 9}, {}, {4, 5}, {2, 3, 6}}));
    put("88,9", true, deviceObject({{2, 4, 7, 9, 11}, {6}, {}, {1, 3, 4, 8}}));
    put("88,9", false, deviceObject({{11, 2, 4, 3, 5, 6, 9}, {}, {8, 7}, {1}}));
    put("88,10", true, deviceObject({{2}, {}, {}, {1, 3}}));
    put("88,5", false, deviceObject({{102, 103, 104, 105, 106, 107}, {101}, {100}, {108}}));
    // A station the device reports without its other qualities: they come
    // back as 0 and the access point as false.
    put("88,5", false, deviceObject({{102, 105}, {101}, {100}, {}}));
    // Only the remembered copy is changed. The device's row keeps lacking these fields, and the
    // plug-in must report them as 0 and false, so the expectation differs from what was sent.
    for (unsigned int id : {103u, 104u, 106u, 107u})
        entries.back().object.set(nv::u32_id(id), 0u);
    entries.back().object.set(nv::bool_id(108), false);
    put("88,6", false, deviceObject({{3, 4, 6}, {2, 0xd, 0xe}, {1}, {5, 7, 0xf, 0xa, 0xb}}));
    put("88,8", false, deviceObject({{1, 2}, {}, {}, {}}));
    put("88,11", false, deviceObject({{1, 2, 3, 4, 5, 6}, {}, {}, {}}));
    put("88,12", false,
        deviceObject(
            {{2, 1, 0x6f, 0x69, 0x66, 0x77, 0x70, 0x6d, 0x6b, 0x6c, 0x6a, 0x79, 0x7c, 0x7d, 0x73, 0x71, 0x72, 0x74},
             {0x6e, 0x7a, 0x7b},
             {0x64},
             {0x78, 0x68, 0x65, 0x75, 0x76}}));
    put("88,13", false,
        deviceObject({{0xc9, 1,    0xcc, 0xe0, 0xcd, 0xce, 0xcf, 0xd0, 0xca, 0xd7,
                       0xd8, 0xd3, 0xd6, 0xdd, 0xde, 0xe1, 0xd9, 0xda, 0xdb, 0xdc},
                      {0x6e, 0xd4, 0xd5},
                      {0xc8, 0x64},
                      {0xdf, 0xd2, 0xd1}}));

    // The interface table: one interface of each wireless type; the type
    // number (u32 2) chooses the factory.
    auto interfaceOf = [](unsigned int type, Fields f) {
        // Adds the fields that all interfaces have and then overwrites u32 2 with the real type,
        // which deviceObject would have made 3. The list is taken by value, so the caller's stays
        // as it was.
        f.numbers.insert(f.numbers.end(), {3, 4, 5, 6});
        f.texts.insert(f.texts.end(), {1, STD_DESCR});
        f.bools.push_back(STD_DISABLED);
        nv::message m = deviceObject(f);
        m.set(nv::u32_id(2), type);
        return m;
    };
    put("20,0", false,
        interfaceOf(5, {{1002, 2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2017, 2019, 2020},
                        {2014, 2015, 2016, 2018},
                        {1001, 2010, 2011, 2012, 2013},
                        {2021}}));
    put("20,0", false,
        interfaceOf(13, {{1002, 2000, 2001, 2004, 2012}, {2005, 2006, 2008, 2009, 2010, 2011}, {1001}, {2013}}));
    put("20,0", false,
        interfaceOf(35, {{0x3ea, 0x83d, 0x83e, 0x840, 0x804, 0x805, 0x80a, 0x80b, 0x80c, 0x8b1, 2051, 2041},
                         {0x7d3, 0x8b2},
                         {0x3e9},
                         {0x7ee, 0x7ef, 0x802, 0x808}}));
    // A type 35 record with field 0x7d1 present is a card; the record before it lacks the field
    // and becomes a virtual AP. The number 5 is one of the card types that have a name.
    nv::message card = interfaceOf(
        35, {{0x3ea, 0x83d, 0x83e, 0x840, 0x804, 0x805, 0x80a, 0x80b, 0x80c, 0x8b1, 0x7d2, 0x7f9, 0x8ac, 0x8ad,
              0x8ae, 0x7d4, 0x7d5, 0x8a2, 0x838, 0x7d8, 0x7da, 0x7d9, 0x7db, 0x7d6, 0x816, 0x839, 0x83f, 0x836,
              0x806, 0x834, 0x89b, 0x7f0, 0x7f1, 0x83a, 0x83b, 0x83c, 0x89c, 0x89d, 0x8af, 0x7d7},
             {0x7d3, 0x8b2, 0x89a},
             {0x3e9},
             {0x7ee, 0x7ef, 0x802, 0x808, 0x8b4, 0x807, 0x809}});
    card.set(nv::u32_id(0x7d1), 5);
    // The card asks for its id when it is put in the table, so that its hardware record can be
    // found by the same number, 0x30.
    card.set(nv::u32_id(STD_ID), 0x30);
    setArray(card, 0x7f8, {2400, 2500});
    setArray(card, 0x8b0, {0, 17, 15, 3});
    put("20,0", false, card);
    put("20,0", false, interfaceOf(36, {{1002, 2002}, {}, {1001, 2001}, {2003}}));
    put("20,0", false,
        interfaceOf(
            38,
            {{0x3ea, 0x7d1, 0x7d2, 0x7d3, 0x7d4, 0x7d5, 0x7d6, 0x7dc, 0x7db, 0x7d9, 0x7da}, {}, {0x3e9, 0x7d7}, {}}));
    // The card's hardware record, fetched by the card's id.
    nv::message hardware = deviceObject({{0x190, 3}, {0x12c, 0x12d, 0x191}, {}, {0x12e}});
    setArray(hardware, 0x64, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    for (unsigned int id : {4u, 5u, 6u, 7u, 0xdu, 0xfu, 0x10u, 0x11u, 0x12u})
        setArray(hardware, id, {id * 10, id});
    hardware.set(nv::u32_id(STD_ID), 0x30);
    put("88,3", false, hardware);
    // The card's holder keeps the record without an id.
    entries.back().holder = true;
    // The id was needed to find the row. What the holder keeps has none, so it is taken out of the
    // expectation.
    entries.back().object.removeU32(nv::u32_id(STD_ID).key());

    return entries;
}

// The wireless tables of one device, served to the service's maps and
// holders, the interface table and the tool maps: every object comes back
// from its record unchanged, read-only fields included.
TEST(Wavor2Tables, EveryTableFillsFromTheDeviceAndRoundTrips)
{
    // The longest path through the plug-in: the device's bytes go through the host into its maps
    // and holders, from there into records, and are then packed again and compared with what was
    // sent.
    quenlib_older_test_reset();
    peer::DeviceTables tables;
    deviceTables = &tables;
    std::vector<nv::message> notes;
    typedef TableEntry Entry;
    std::vector<Entry> entries = fillWirelessTables(tables);

    // The source of replies is set before the plug-in is constructed, so that whatever it asks for
    // from then on can be answered from the tables.
    quenlib_older_test_set_reply_source(answerFromTables);
    po::constructWavor2();
    quenlib_older_test_start();
    const unsigned int scanPath[] = {88, 6, OLDER_PATH_END}, frequencies[] = {88, 11, OLDER_PATH_END},
                       networks[] = {88, 12, OLDER_PATH_END}, stations[] = {88, 13, OLDER_PATH_END},
                       alignment[] = {88, 5, OLDER_PATH_END}, usage[] = {88, 8, OLDER_PATH_END};
    // The service makes the maps for its own tables. Those of the tool windows exist only while
    // such a window is open, so the test makes the six maps itself and holds them until the rows
    // have been read.
    po::IObjectMap* toolMaps[] = {po::createObjectMap(po::createScanResult, scanPath, false),
                                  po::createObjectMap(po::createAlignmentRow, alignment, false),
                                  po::createObjectMap(po::createFrequencyUsageRow, usage, false),
                                  po::createObjectMap(po::createSnooperFrequency, frequencies, false),
                                  po::createObjectMap(po::createSnooperNetwork, networks, false),
                                  po::createObjectMap(po::createSnooperStation, stations, false)};
    for (po::IObjectMap* map : toolMaps)
        map->acquire();
    // The number of objects that arrived must be the number that was put. A table without a map,
    // or a map on a wrong path, would make it smaller.
    const int loaded = quenlib_older_test_load();
    // Every object comes through a map or holder, the card's hardware
    // record through the holder the card made for its own id.
    EXPECT_EQ(loaded, static_cast<int>(entries.size()));

    // A second set of tables is used only to print messages: each one to be shown is added under a
    // path of its own and dumped. Nothing here reaches the device.
    peer::DeviceTables back;
    std::map<std::string, unsigned int> nextRow;
    std::string artifact;
    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.path) + " row " + std::to_string(nextRow[e.path]));
        // A settings object is asked for with a fixed index, rows are counted per path. The
        // counter only moves for rows, so the settings object on 88,5 does not shift the rows that
        // follow it.
        unsigned int index = e.holder ? QUENLIB_OLDER_HOLDER_ROW : nextRow[e.path]++;
        std::vector<unsigned char> bytes(quenlib_older_test_row(e.path, index, nullptr, 0));
        ASSERT_FALSE(bytes.empty());
        quenlib_older_test_row(e.path, index, &bytes[0], static_cast<unsigned int>(bytes.size()));
        nv::message row;
        ASSERT_TRUE(row.unflatten(&bytes[0], static_cast<uint32_t>(bytes.size())));
        // The length of the text written so far serves as a path number. It grows with every
        // entry, and counting down from the top and up from the middle gives two more numbers for
        // the same entry, so the three dumps do not mix.
        peer::Path p(1, static_cast<uint32_t>(artifact.size()));
        back.make(p, false);
        back.add(p, row, notes);
        peer::Path q(1, 0xFFFFFFF0u - static_cast<uint32_t>(artifact.size()));
        back.make(q, false);
        back.add(q, e.object, notes);
        // Compared as records, so the order of the fields does not matter. On failure both sides
        // are printed in the same form, which makes the differing field easy to find.
        EXPECT_TRUE(row.equals(e.object)) << "device -> record -> device\n" << back.dump(p) << back.dump(q);
        // The dump written out shows the record's keys masked.
        po::nv::message masked(&bytes[0], static_cast<uint32_t>(bytes.size()));
        std::vector<unsigned int> path = pathOf(e.path);
        path.push_back(OLDER_PATH_END);
        // The masking works on the plug-in's message and needs the table's path to know which
        // strings are keys. Only the masked form is added to the text that may be written to disk;
        // the row compared above was not masked.
        po::maskKeys(masked, &path[0]);
        po::byte_vector maskedBytes;
        masked.flatten(maskedBytes);
        nv::message shown;
        ASSERT_TRUE(shown.unflatten(maskedBytes.data(), maskedBytes.size()));
        peer::Path a(1, 0x80000000u + static_cast<uint32_t>(artifact.size()));
        back.make(a, false);
        back.add(a, shown, notes);
        artifact += std::string(e.path) + (e.holder ? " holder" : "") + "\n" + back.dump(a);
    }
    // Every key of the tables above (the access rule's, the profile's and
    // the Wavelan card's) was set, and none reaches the dump.
    // (The profile's keys 4, 13 and 14 are left out here: the connect
    // list's string 4 and the scan results' 13 and 14 have the same texts.)
    for (const char* key : {"s5", "s21", "s11", "s12", "s17", "s2008", "s2009", "s2010", "s2011"})
        for (const char* end : {" ", "\n"}) {
            // The character after the key is part of what is searched for. Without it "=s5" would
            // also be found in "=s50" and report a key that is not there.
            std::string field = std::string("=") + key + end;
            EXPECT_EQ(artifact.find(field), std::string::npos) << field;
        }
    EXPECT_NE(artifact.find("=*****"), std::string::npos) << "a Wavelan key, masked";
    // With ZV_ARTIFACTS set to a directory the dump is written there for a person to read;
    // otherwise nothing is written. The result of the test does not depend on it.
    if (const char* dir = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(dir) + "/wavor2-tables.dump", std::ios::binary) << artifact;

    // The service's provider finds the card the table built, and its tools;
    // the virtual AP (id 3 in the table) has none.
    EXPECT_EQ(provide("snoop", 0x30), "producer wlan- snoop 48");
    // The packets producer comes from the service that the constructor made, in contrast to the
    // earlier test that set one by hand.
    EXPECT_EQ(provide("packs", 0), "producer wlan- packs 4294967295");
    LogCapture log;
    EXPECT_EQ(provide("scan", 3), "none");
    EXPECT_EQ(log.text(), "ERROR: wrong wlan subtype\n");

    // The maps are released before the service and the reply source go, and the pointer to the
    // tables is cleared last, because the tables are a local of this test.
    for (po::IObjectMap* map : toolMaps)
        map->release();
    po::setCurrentWirelessService(nullptr);
    quenlib_older_test_set_reply_source(nullptr);
    deviceTables = nullptr;
    quenlib_older_test_reset();
}

std::string windowDump()
{
    std::string t(quenlib_older_test_window_dump(nullptr, 0) + 1, '\0');
    quenlib_older_test_window_dump(&t[0], static_cast<unsigned int>(t.size()));
    t.pop_back();
    return t;
}

// Reads a stored recording byte for byte; binary mode keeps the line ends as they are. A file that
// is missing gives an empty string, so the comparison fails and prints the text that was made.
std::string wavor2Golden(const char* name)
{
    std::ifstream in(std::string(ZV_TEST_DATA_DIR "/plugins/wavor2/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Wireless Tables over one device's tables: the window as one golden
// recording (tabs, columns and widths, the first tab's flag, buttons, row
// menu, every row's cells with the keys masked), then the registration
// tab's actions pressed in the window as a user would.
TEST(Wavor2Tables, WirelessTablesWindow)
{
    // Adds a few records to the filled device whose values have names or are missing, then opens
    // the window and compares it whole. The later part presses the actions and looks only at what
    // each one adds to the recording.
    quenlib_older_test_reset();
    peer::DeviceTables tables;
    deviceTables = &tables;
    std::vector<TableEntry> entries = fillWirelessTables(tables);
    // Two more stations: one with an address and one without.
    std::vector<nv::message> notes;
    const peer::Path registrations{88, 1};
    nv::message station;
    nv::byte_vector mac;
    for (unsigned char b : {0x00, 0x0C, 0x42, 0x0A, 0x0B, 0x0C})
        mac.push_back(b);
    nv::byte_vector shortMac = mac;
    // Five bytes instead of six. The row must show such a station, copying it must work, and the
    // rule it makes has no address in its name.
    shortMac.pop_back();
    station.set(nv::raw_id(1), mac);
    station.set(nv::u32_id(2), 0x30u);
    station.set(nv::u32_id(0x29), 0x0A000002u);
    station.set(nv::u32_id(9), 11u);
    station.set(nv::u32_id(8), 15u);
    const uint32_t withAddress = tables.add(registrations, station, notes);
    // The same message is changed and added again; the first row is not affected because the table
    // has already taken it. Interface 0x30 stays the same for both stations.
    station.set(nv::raw_id(1), shortMac);
    station.set(nv::u32_id(0x29), 0u);
    station.set(nv::u32_id(9), 5u); // a rate code without a name
    station.set(nv::u32_id(8), 3u);
    const uint32_t withoutAddress = tables.add(registrations, station, notes);
    // The ids were given by the tables, so they are looked up in the remembered entries rather
    // than written down as numbers. Two connect rules may match a path, but registrations and
    // profiles have one entry each.
    uint32_t firstStation = 0, profile = 0;
    for (const TableEntry& e : entries) {
        if (std::string(e.path) == "88,1")
            firstStation = e.object.get(nv::u32_id(STD_ID), 0u);
        if (std::string(e.path) == "88,14")
            profile = e.object.get(nv::u32_id(STD_ID), 0u);
        // A second card whose mode and band have names.
        if (std::string(e.path) == "20,0" && e.object.get(nv::u32_id(0x7d1), 0u) == 5) {
            nv::message card = e.object;
            // The copy has the id of the first card. It is removed so that the table gives the
            // second card one of its own instead of having two rows with id 0x30.
            card.remove(nv::u32_id(STD_ID));
            card.set(nv::string_id(1), string("wlan2"));
            card.set(nv::string_id(0x7d3), string("field-net"));
            card.set(nv::u32_id(0x7d2), 1u);
            card.set(nv::u32_id(0x7d5), 100u);
            card.set(nv::u32_id(0x7d4), 2412u);
            tables.add(peer::Path{20, 0}, card, notes);
        }
    }
    // Connect rules: one for any station (no address) that uses the
    // profile and leaves the signal unset, one without a profile.
    nv::message rule;
    // An address of no bytes is different from six zero bytes: it stands for any station. -95 is
    // the value that counts as unset for the signal.
    rule.set(nv::raw_id(3), nv::byte_vector());
    rule.set(nv::u32_id(2), 0x30u);
    rule.set(nv::u32_id(5), static_cast<uint32_t>(-95));
    rule.set(nv::u32_id(6), profile);
    tables.add(peer::Path{88, 15}, rule, notes);
    rule.set(nv::u32_id(5), static_cast<uint32_t>(-70));
    // Sent as 0xFFFFFFFF, the profile is none. The rule before this one names a real profile, so
    // the window has to show one of each.
    rule.set(nv::u32_id(6), 0xFFFFFFFFu);
    tables.add(peer::Path{88, 15}, rule, notes);

    quenlib_older_test_set_reply_source(answerFromTables);
    po::constructWavor2();
    quenlib_older_test_start();
    quenlib_older_test_load();

    // Opening the service's window refreshes the four maps that its tabs show, in a fixed order.
    // The length of the recording is taken first so that loading the device is not part of the
    // comparison.
    const size_t before = dump().size();
    ASSERT_EQ(quenlib_older_test_open_service("wlan"), 1);
    EXPECT_EQ(dump().substr(before), "map-refresh 88,1\nmap-refresh 88,2\nmap-refresh 88,15\nmap-refresh 88,14\n");
    const std::string window = windowDump();
    if (const char* dir = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(dir) + "/wavor2-wireless-tables.window", std::ios::binary) << window;
    EXPECT_EQ(window, wavor2Golden("wireless_tables.window"));
    // The keys of the access rule and the profile were set; none shows.
    // (The profile's string 4 is left out: a connect rule's SSID has the
    // same text.)
    for (const char* key : {"s5 ", "s5\n", "s21"})
        EXPECT_EQ(window.find(key), std::string::npos) << key;

    // Tabs are counted from 0, so this is the third. The station actions belong to it alone, as
    // the last step of the test shows.
    const unsigned int REGISTRATION_TAB = 2;
    // A press is either a toolbar button or an entry of the row menu; the other one is null.
    // `recorded` is everything the press may add to the recording, and an empty text means that
    // nothing may happen.
    struct Press {
        const char* what;
        std::vector<unsigned int> selection;
        const char* button;   // or
        const char* rowEntry; // on the row at `row`
        unsigned int row;
        std::string recorded;
    } presses[] = {
        {"copy two stations, one twice",
         {withAddress, firstStation, withAddress},
         "Copy to Access List",
         nullptr,
         0,
         "map-add 88,2 AP Access Rule <00:0C:42:0A:0B:0C> flag=0 id=2\n"
         "map-add 88,2 AP Access Rule <01:01:02:03:04:05> flag=0 id=3\n"
         "map-add 88,2 AP Access Rule <00:0C:42:0A:0B:0C> flag=0 id=4\n"},
        {"copy a station that left", {999}, "Copy to Access List", nullptr, 0, ""},
        {"copy nothing selected", {}, "Copy to Access List", nullptr, 0, ""},
        {"the row menu's copy takes the selection",
         {withoutAddress},
         nullptr,
         "Copy to Access List",
         0,
         "map-add 88,2 AP Access Rule <> flag=0 id=5\n"},
        {"reset in selection order",
         {withoutAddress, 999, firstStation},
         "Reset",
         nullptr,
         0,
         "command 1 88,1 id=" + std::to_string(withoutAddress) +
             " fields=1\n"
             "command 1 88,1 id=999 fields=1\n"
             "command 1 88,1 id=" +
             std::to_string(firstStation) + " fields=1\n"},
        {"reset nothing selected", {}, "Reset", nullptr, 0, ""},
        {"ping with an address", {}, nullptr, "Ping", 1, "ip-ping 0xa000002\n"},
        {"ping without one", {}, nullptr, "Ping", 2, ""},
        {"telnet with an address", {}, nullptr, "Telnet", 1, "telnet 0xa000002\n"},
        {"telnet without one", {}, nullptr, "Telnet", 2, ""},
        {"Lantern with an address", {}, nullptr, "Lantern", 1, "lantern 48 0xa000002\n"},
        {"Lantern without one", {}, nullptr, "Lantern", 2, ""},
        {"MAC ping", {}, nullptr, "MAC Ping", 1, "mac-ping \"00:0C:42:0A:0B:0C\"\n"},
        {"MAC telnet", {}, nullptr, "MAC Telnet", 1, "mac-telnet \"00:0C:42:0A:0B:0C\"\n"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        // The selection is set anew for each case, also when it is empty, so a case does not
        // inherit the selection of the one before.
        ASSERT_EQ(quenlib_older_test_window_select(REGISTRATION_TAB, p.selection.data(),
                                                   static_cast<unsigned int>(p.selection.size())),
                  1);
        const size_t at = dump().size();
        if (p.button)
            EXPECT_EQ(quenlib_older_test_window_press(p.button), 1);
        else
            EXPECT_EQ(quenlib_older_test_window_row_action(p.rowEntry, p.row), 1);
        // Copying makes one rule per selected id, in that order, and 999 makes none. The device
        // already had one access rule, so the new ones get the ids 2, 3 and 4. Reset is sent for
        // 999 as well, since it goes by the selected ids and not by the rows.
        EXPECT_EQ(dump().substr(at), p.recorded);
    }
    // The rules reached the device with authentication on and the
    // station's address and interface; the one with a short address too.
    const peer::Table* rules = tables.find(peer::Path{88, 2});
    // Five rules: the one from the filled tables, three from the toolbar and one from the row
    // menu. The second is therefore the first that was copied, made from the station with the full
    // address.
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->objects.size(), 5u);
    const nv::message& copied = rules->objects[1];
    EXPECT_TRUE(copied.get(nv::bool_id(2), false));
    EXPECT_EQ(copied.get(nv::u32_id(4), 0u), 0x30u);
    EXPECT_TRUE(copied.get(nv::raw_id(1), nv::byte_vector()) == mac);
    // Another tab has no station actions: nothing is pressed there.
    ASSERT_EQ(quenlib_older_test_window_select(0, nullptr, 0), 1);
    // The button belongs to the registration tab. With tab 0 in front pressing it finds no button
    // and answers 0.
    EXPECT_EQ(quenlib_older_test_window_press("Reset"), 0);

    quenlib_older_test_window_close();
    po::setCurrentWirelessService(nullptr);
    quenlib_older_test_set_reply_source(nullptr);
    deviceTables = nullptr;
    quenlib_older_test_reset();
}

std::string formDump()
{
    // The form shown last is read with the usual two calls. The text has one line per row with its
    // caption, kind, bounds and value, and hidden rows are marked.
    std::string t(quenlib_older_test_form_dump(nullptr, 0) + 1, '\0');
    quenlib_older_test_form_dump(&t[0], static_cast<unsigned int>(t.size()));
    t.pop_back();
    return t;
}

// The captions of the form's rows that show now, in order.
std::string shownCaptions(const std::string& form)
{
    // Picks the captions out of a form's text. A row begins with two spaces and has its caption in
    // the first pair of quotes; the title line begins without spaces, and rows marked "(hidden)"
    // are passed over. Breaks have no quotes and are skipped as well.
    std::string shown;
    std::istringstream lines(form);
    std::string line;
    while (std::getline(lines, line)) {
        size_t open = line.find('"');
        if (line.rfind("  ", 0) != 0 || line.find("(hidden)") != std::string::npos || open == std::string::npos)
            continue;
        // The caption runs from after the first quote to before the second: in a row that begins
        // with \"Mode\" the quotes are five characters apart and the four between them are taken.
        shown += (shown.empty() ? "" : ", ") + line.substr(open + 1, line.find('"', open + 1) - open - 1);
    }
    return shown;
}

// A security profile's form: a new profile's window as one golden
// recording (named after the map's unused name), the condition groups
// probed by typing mode and authentication types, the entry bounds, and
// keys that never show.
TEST(Wavor2Windows, SecurityProfileForm)
{
    // Opens one existing and one new profile and then types into the new one. The groups of rows
    // depend on two rows at once, mode and authentication types, so both are typed for each case.
    quenlib_older_test_reset();
    peer::DeviceTables tables;
    deviceTables = &tables;
    fillWirelessTables(tables);
    std::vector<nv::message> notes;
    nv::message taken;
    // The name "profile1" is already used on the device. A new profile must get another one, and
    // the stored recording shows which.
    taken.set(nv::string_id(2), string("profile1"));
    tables.add(peer::Path{88, 14}, taken, notes);
    quenlib_older_test_set_reply_source(answerFromTables);
    po::constructWavor2();
    quenlib_older_test_start();
    quenlib_older_test_load();

    // An existing profile keeps its name.
    ASSERT_EQ(quenlib_older_test_open_object("88,14", 0), 1);
    EXPECT_EQ(formDump().rfind("object-window \"Security Profile <s2>\" flag=1 groups=5 finished=1\n", 0), 0u);

    const size_t before = dump().size();
    // Opening a new profile refreshes the map first, so that the names in use are known when a
    // free one is chosen.
    ASSERT_EQ(quenlib_older_test_open_object("88,14", QUENLIB_OLDER_NEW_ROW), 1);
    EXPECT_EQ(dump().substr(before), "map-refresh 88,14\n");
    const std::string form = formDump();
    if (const char* dir = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(dir) + "/wavor2-security-profile.form", std::ios::binary) << form;
    EXPECT_EQ(form, wavor2Golden("security_profile.form"));

    // These three rows show in every mode. The cases that add rows spell out the full list,
    // because the added ones stand between them.
    const std::string always = "Name, Mode, RADIUS MAC Authentication";
    const struct {
        const char* mode;
        const char* types;
        std::string shown;
    } groups[] = {
        {"none", "WPA PSK", always},
        {"static keys optional", "WPA PSK",
         "Name, Mode, RADIUS MAC Authentication, Key 0, Key 1, Key 2, Key 3, Transmit Key, St. Private Key"},
        {"static keys required", "",
         "Name, Mode, RADIUS MAC Authentication, Key 0, Key 1, Key 2, Key 3, "
         "Transmit Key, St. Private Key"},
        {"dynamic keys", "WPA2 PSK",
         "Name, Mode, Authentication Types, Unicast Ciphers, Group Ciphers, WPA2 Pre-Shared Key, Group Key Update, "
         "RADIUS MAC Authentication"},
        {"dynamic keys", "WPA PSK,WPA EAP",
         "Name, Mode, Authentication Types, Unicast Ciphers, Group Ciphers, WPA Pre-Shared Key, Group Key Update, "
         "RADIUS MAC Authentication, EAP Methods, TLS Mode, TLS Certificate"},
        {"dynamic keys", "WPA2 EAP",
         "Name, Mode, Authentication Types, Unicast Ciphers, Group Ciphers, Group Key Update, "
         "RADIUS MAC Authentication, EAP Methods, TLS Mode, TLS Certificate"},
        {"dynamic keys", "",
         "Name, Mode, Authentication Types, Unicast Ciphers, Group Ciphers, Group Key Update, "
         "RADIUS MAC Authentication"},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(std::string(g.mode) + " / " + g.types);
        // The types are typed first, while their row may still be hidden from the case before.
        // They must be taken even so: the value counts as soon as the mode shows its group.
        EXPECT_EQ(quenlib_older_test_form_type("Authentication Types", g.types), 1);
        EXPECT_EQ(quenlib_older_test_form_type("Mode", g.mode), 1);
        // In the mode with dynamic keys, one PSK type brings its key row, and either EAP type
        // brings the three EAP rows once. In the modes with static keys the types do not matter,
        // and in mode "none" no group shows at all.
        EXPECT_EQ(shownCaptions(formDump()), g.shown);
    }

    // Each bound is tried on both sides: a pre-shared key of 7 and 8 characters, 64 and 65, and
    // the key update at 29, 30, 3600 and 3601 seconds. 1 is taken, 0 refused, and -1 means that no
    // row has the caption.
    const struct {
        const char* caption;
        std::string typed;
        int taken;
    } entries[] = {
        {"WPA Pre-Shared Key", std::string(7, 'k'), 0},
        {"WPA Pre-Shared Key", std::string(8, 'k'), 1},
        {"WPA2 Pre-Shared Key", std::string(64, 'q'), 1},
        {"WPA2 Pre-Shared Key", std::string(65, 'q'), 0},
        {"Group Key Update", "29", 0},
        {"Group Key Update", "30", 1},
        {"Group Key Update", "3600", 1},
        {"Group Key Update", "3601", 0},
        {"Mode", "open", 0},
        {"Key 2", "104 bit wep 0xfeedfacecafe", 1},
        {"Key 2", "none", 0},
        {"EAP Methods", "EPA-TLS,passthrough", 1},
        {"EAP Methods", "EPA-TLS,tls", 0},
        {"No Such Row", "x", -1},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(std::string(e.caption) + " <- " + e.typed);
        EXPECT_EQ(quenlib_older_test_form_type(e.caption, e.typed.c_str()), e.taken);
    }
    // A refused text must leave the value of the last accepted one: the update still shows 3600
    // after 3601 was typed. Masked values show one star per character, 12 for the hexadecimal
    // digits after the 0x, which itself stays readable.
    const std::string typed = formDump();
    EXPECT_NE(typed.find("\"Group Key Update\" interval 30..3600 = 3600s"), std::string::npos) << typed;
    EXPECT_NE(typed.find("\"Key 2\" double(enum"), std::string::npos) << typed;
    EXPECT_NE(typed.find("= 104 bit wep 0x************\n"), std::string::npos) << typed;
    EXPECT_NE(typed.find("\"WPA2 Pre-Shared Key\" masked string 8..64 = " + std::string(64, '*') + "\n"),
              std::string::npos);
    for (const char* key : {"feedfacecafe", "kkkkkkkk", "qqqqqqqq"})
        EXPECT_EQ(typed.find(key), std::string::npos) << key;

    quenlib_older_test_form_close();
    po::setCurrentWirelessService(nullptr);
    quenlib_older_test_set_reply_source(nullptr);
    deviceTables = nullptr;
    quenlib_older_test_reset();
}

// A registration entry's form, every row read-only, as one golden
// recording: counters shown second field first, the rates by name, an
// empty AP limit, the address, and the "Signal Strengths" table with one
// row per complete triple (a seventh element left out), filled again from
// the entry when the form shows it.
TEST(Wavor2Windows, RegistrationEntryForm)
{
    // The entry is built with numbers that have a meaning in the form, so the stored recording can
    // be read: rates with names, signed signals and an address. Fields not listed in the second
    // table keep their id plus 1.
    quenlib_older_test_reset();
    peer::DeviceTables tables;
    deviceTables = &tables;
    fillWirelessTables(tables);
    nv::message entry = deviceObject({{2,    0x3d, 0x33, 0x3c, 0x32, 0x3e, 0x34, 0x3f, 0x35, 0x40, 0x36, 0x41,
                                       0x37, 0x12, 0x11, 0x10, 0xf,  0xa,  0xe,  0x46, 0x47, 0x2b, 0x48},
                                      {0x21, 0x22},
                                      {1},
                                      {0x6e, 0x1f}});
    // These replace or add single numbers after deviceObject has filled the rest. Negative signals
    // are cast to unsigned because the record has no signed type; the form has to show them as
    // negative again.
    for (const auto& f : std::vector<std::pair<unsigned int, uint32_t>>{{0x4b, 0},
                                                                        {0x4c, 2500000},
                                                                        {9, 15},
                                                                        {8, 3},
                                                                        {0xc, 1500},
                                                                        {7, static_cast<uint32_t>(-65)},
                                                                        {0x4e, 30},
                                                                        {0x28, static_cast<uint32_t>(-70)},
                                                                        {0xd, 0},
                                                                        {0x2a, 2},
                                                                        {0x29, 0x0100000Au}})
        entry.set(nv::u32_id(f.first), f.second);
    // Seven numbers make two groups of three, 60 with rate code 15 and 72 with code 3, and the 99
    // is left over.
    setArray(entry, 0x4a, {60, 15, 1, 72, 3, 2, 99});
    std::vector<nv::message> notes;
    tables.add(peer::Path{88, 1}, entry, notes);
    quenlib_older_test_set_reply_source(answerFromTables);
    po::constructWavor2();
    quenlib_older_test_start();
    quenlib_older_test_load();

    // Index 1 is the second registration; the filled tables had put one before it.
    ASSERT_EQ(quenlib_older_test_open_object("88,1", 1), 1);
    const std::string form = formDump();
    if (const char* dir = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(dir) + "/wavor2-registration.form", std::ios::binary) << form;
    EXPECT_EQ(form, wavor2Golden("registration.form"));
    // The form is read twice on purpose. Each reading fills the table of strengths from the entry,
    // and rows added without clearing would appear twice the second time.
    EXPECT_EQ(formDump(), form) << "the table fills anew, not once more";
    EXPECT_EQ(quenlib_older_test_form_type("Radio Name", "x"), 0) << "every row is shown only";
    EXPECT_EQ(quenlib_older_test_form_type("Uptime", "1s"), 0);
    quenlib_older_test_form_close();
    quenlib_older_test_reset();
    deviceTables = nullptr;
    po::setCurrentWirelessService(nullptr);
}

// A card's "Tx Powers": pairs of rate code and power, the power signed
// with "dBm"; a trailing half pair is left out, and the table follows the
// vector each time the window shows it.
TEST(Wavor2Windows, RatePowerTabFollowsItsPairs)
{
    // The tab is tested in an otherwise empty object window, without a card. It is given the
    // address of the vector, so the vector must live longer than the window, and changes to it are
    // seen at the next showing.
    quenlib_older_test_reset();
    po::vector<unsigned int> powers;
    for (unsigned int v : {15u, static_cast<unsigned int>(-5), 3u, 17u, 1u})
        powers.push_back(v);
    po::IObjectWindow* w = po::createObjectWindow(nullptr, nullptr, false);
    w->acquire();
    w->addComponent(po::createRatePowerTab("Tx Powers", &powers));
    w->finish();
    ASSERT_TRUE(po::showObjectWindow(w));
    // 15 is the code for 54Mbps and its power 0xFFFFFFFB is read as -5; 3 is the code for 11Mbps
    // with 17. The last number, 1, has no power yet and makes no row.
    EXPECT_EQ(formDump(), "object-window \"null\" flag=0 groups=0 finished=1\n  component\n    framed \"Tx Powers\"\n"
                          "      data-table flag=1\n        column \"Rate\" 55\n        column \"Tx Power\" 180\n"
                          "        row | 54Mbps | -5dBm\n        row | 11Mbps | 17dBm\n");
    // The 20 completes the pair that was left open: code 1 now has a power, and the row "2Mbps |
    // 20dBm" appears without the window being built again.
    powers.push_back(20);
    EXPECT_NE(formDump().find("        row | 2Mbps | 20dBm\n"), std::string::npos) << formDump();
    quenlib_older_test_form_close();
    w->release();
}

// The access and connect rules' forms: new rules as one golden recording
// (defaults, the cards as interfaces, the profiles with "none"), the entry
// bounds, a masked key, and an existing rule's title.
TEST(Wavor2Windows, RuleForms)
{
    // Both kinds of rule are opened through their tables, one existing and then new ones. The
    // filled device matters here, since the rows for interface and profile offer what its tables
    // hold.
    quenlib_older_test_reset();
    peer::DeviceTables tables;
    deviceTables = &tables;
    fillWirelessTables(tables);
    quenlib_older_test_set_reply_source(answerFromTables);
    po::constructWavor2();
    quenlib_older_test_start();
    quenlib_older_test_load();

    ASSERT_EQ(quenlib_older_test_open_object("88,2", 0), 1);
    EXPECT_EQ(formDump().rfind("object-window \"AP Access Rule <01:01:02:03:04:05>\" flag=0", 0), 0u);

    ASSERT_EQ(quenlib_older_test_open_object("88,2", QUENLIB_OLDER_NEW_ROW), 1);
    // The text of both new rules goes into one recording. It is taken before anything is typed, so
    // it shows the defaults.
    std::string forms = formDump();
    // An access rule needs a full address, so both an empty and a short one are refused. A limit
    // may be left empty but not be negative, and its upper end is the largest 32-bit number. The
    // interface must be one of the table's names.
    const struct {
        const char* caption;
        const char* typed;
        int taken;
    } access[] = {
        {"MAC Address", "00:0C:42:0A:0B:0C", 1},
        {"MAC Address", "00:0C:42", 0},
        {"MAC Address", "", 0},
        {"AP Tx Limit", "", 1},
        {"AP Tx Limit", "-1", 0},
        {"Client Tx Limit", "4294967295", 1},
        {"Interface", "s1", 1},
        {"Interface", "s7", 0},
        {"Private Key", "40bit wep 0x0102030405", 1},
    };
    for (const auto& e : access) {
        SCOPED_TRACE(std::string(e.caption) + " <- " + e.typed);
        EXPECT_EQ(quenlib_older_test_form_type(e.caption, e.typed), e.taken);
    }
    const std::string typed = formDump();
    EXPECT_NE(typed.find("\"Private Key\" double(enum"), std::string::npos);
    // The key's kind stays readable and its ten digits become ten stars. The digits themselves may
    // not be anywhere in the text.
    EXPECT_NE(typed.find("= 40bit wep 0x**********\n"), std::string::npos) << typed;
    EXPECT_EQ(typed.find("0102030405"), std::string::npos) << typed;
    EXPECT_NE(typed.find("= 00:0C:42:0A:0B:0C\n"), std::string::npos) << typed;

    ASSERT_EQ(quenlib_older_test_open_object("88,15", QUENLIB_OLDER_NEW_ROW), 1);
    forms += formDump();
    if (const char* dir = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(dir) + "/wavor2-rules.form", std::ios::binary) << forms;
    EXPECT_EQ(forms, wavor2Golden("rules.form"));
    // Here an empty address is accepted, because a connect rule without one fits any station. The
    // signal runs from -95 to 0 with both ends allowed, and the profile is "none" or the name of
    // an existing one.
    const struct {
        const char* caption;
        const char* typed;
        int taken;
    } connect[] = {
        {"Min. Signal Strength", "-96", 0}, {"Min. Signal Strength", "1", 0}, {"Min. Signal Strength", "0", 1},
        {"Min. Signal Strength", "-95", 1}, {"MAC Address", "", 1},           {"Security Profile", "none", 1},
        {"Security Profile", "s2", 1},      {"Security Profile", "s3", 0},    {"SSID", "", 1},
    };
    for (const auto& e : connect) {
        SCOPED_TRACE(std::string(e.caption) + " <- " + e.typed);
        EXPECT_EQ(quenlib_older_test_form_type(e.caption, e.typed), e.taken);
    }

    quenlib_older_test_form_close();
    po::setCurrentWirelessService(nullptr);
    quenlib_older_test_set_reply_source(nullptr);
    deviceTables = nullptr;
    quenlib_older_test_reset();
}

// The two older 802.11b cards' forms, each a golden recording of a new
// card (an Aironet card's type text from a record without make and model),
// then what their rows accept: the Aironet's bounded numbers, and the
// Wavelan's keys as hexadecimal text that never shows.
TEST(Wavor2Windows, AironetAndWavelanForms)
{
    // The service is constructed anew for each card, so the second form does not see anything of
    // the first. A new interface of the type is opened without a device, and what shows are the
    // constructor's defaults.
    const struct {
        unsigned int type;
        const char* golden;
        const char* artifact;
    } cards[] = {{5, "aironet.form", "/wavor2-aironet.form"}, {13, "wavelan.form", "/wavor2-wavelan.form"}};
    for (const auto& card : cards) {
        SCOPED_TRACE(card.golden);
        quenlib_older_test_reset();
        po::constructWavor2();
        quenlib_older_test_start();
        ASSERT_EQ(quenlib_older_test_open_new_interface(card.type), 1);
        const std::string form = formDump();
        if (const char* dir = getenv("ZV_ARTIFACTS"))
            std::ofstream(std::string(dir) + card.artifact, std::ios::binary) << form;
        EXPECT_EQ(form, wavor2Golden(card.golden));
    }
    // The Wavelan's form is open now.
    const struct {
        const char* caption;
        const char* typed;
        int taken;
    } keys[] = {
        {"Key 1", "0123456789abcdef", 1},
        {"Key 2", "ABCDEF", 1},
        {"Key 3", "0x12", 0},
        {"Key 3", "12g4", 0},
        {"Key 4", "", 1},
        {"Transmit Key", "key 2", 1},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(std::string(k.caption) + " <- " + k.typed);
        EXPECT_EQ(quenlib_older_test_form_type(k.caption, k.typed), k.taken);
    }
    const std::string typed = formDump();
    EXPECT_EQ(typed.find("0123456789abcdef"), std::string::npos) << typed;
    EXPECT_EQ(typed.find("ABCDEF"), std::string::npos) << typed;
    // The 16 digits typed are shown as 16 stars, behind the kind of text that the convertor names.
    EXPECT_NE(typed.find("\"Key 1\" masked text encryption key (hex number) width=0 = ****************\n"),
              std::string::npos)
        << typed;

    // The other card's form is opened again from the start, since the keys above were typed into a
    // different one. Each range is tried just outside and just inside its ends.
    quenlib_older_test_reset();
    po::constructWavor2();
    quenlib_older_test_start();
    ASSERT_EQ(quenlib_older_test_open_new_interface(5), 1);
    const struct {
        const char* caption;
        const char* typed;
        int taken;
    } numbers[] = {
        {"Beacon Period", "19", 0},
        {"Beacon Period", "20", 1},
        {"Beacon Period", "976", 1},
        {"Beacon Period", "977", 0},
        {"Fragmentation Threshold", "255", 0},
        {"Fragmentation Threshold", "256", 1},
        {"Fragmentation Threshold", "2312", 1},
        {"Fragmentation Threshold", "2313", 0},
        {"RTS Threshold", "0", 1},
        {"RTS Threshold", "2313", 0},
        {"Long Retry Limit", "129", 0},
        {"Transmit Power", "100 mW", 1},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(std::string(n.caption) + " <- " + n.typed);
        EXPECT_EQ(quenlib_older_test_form_type(n.caption, n.typed), n.taken);
    }
    quenlib_older_test_reset();
}

// A WDS link's form: a new link as one golden recording (the host's
// unused "wds" name, its zero WDS address, the host's tabs), the masters
// it offers, and the MAC address it only shows.
TEST(Wavor2Windows, WdsForm)
{
    // The filled tables have no interface that can be a master, so one is added. The links' own
    // names, all "s1", must then be refused as masters.
    quenlib_older_test_reset();
    peer::DeviceTables tables;
    deviceTables = &tables;
    fillWirelessTables(tables);
    std::vector<nv::message> notes;
    nv::message master; // a card that can be a master (flag word bit 11)
    master.set(nv::u32_id(2), 35u);
    master.set(nv::u32_id(0x7d1), 1u);
    master.set(nv::string_id(1), string("wlan-master"));
    // Field 5 is the second byte of the flag word, so 0x08, its bit 3, is bit 8 + 3 = 11. The
    // filled interfaces hold 6 in that field, bits 1 and 2, and are not offered.
    master.set(nv::u32_id(5), 0x08u);
    tables.add(peer::Path{20, 0}, master, notes);
    quenlib_older_test_set_reply_source(answerFromTables);
    po::constructWavor2();
    quenlib_older_test_start();
    quenlib_older_test_load();

    // A new link is opened by its type number, and its name is chosen from those not in use on the
    // filled device.
    ASSERT_EQ(quenlib_older_test_open_new_interface(36), 1);
    const std::string form = formDump();
    if (const char* dir = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(dir) + "/wavor2-wds.form", std::ios::binary) << form;
    EXPECT_EQ(form, wavor2Golden("wds.form"));
    // The WDS address is required and must be complete, while the MAC address is shown only and
    // refuses any text. The master's row accepts the one interface that carries the bit.
    const struct {
        const char* caption;
        const char* typed;
        int taken;
    } entries[] = {
        {"Master Interface", "wlan-master", 1},  {"Master Interface", "s1", 0},           {"WDS Address", "", 0},
        {"WDS Address", "00:0C:42:0A:0B:0C", 1}, {"MAC Address", "00:0C:42:0A:0B:0D", 0}, {"ARP", "proxy-arp", 1},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(std::string(e.caption) + " <- " + e.typed);
        EXPECT_EQ(quenlib_older_test_form_type(e.caption, e.typed), e.taken);
    }

    quenlib_older_test_form_close();
    po::setCurrentWirelessService(nullptr);
    quenlib_older_test_set_reply_source(nullptr);
    deviceTables = nullptr;
    quenlib_older_test_reset();
}

// A virtual AP's form: a new one as one golden recording (the host's
// unused "wlan" name, the defaults, the status tab's registered clients),
// an existing one keeps its name, and the entry bounds.
TEST(Wavor2Windows, VirtualApForm)
{
    // The form is opened twice: for the virtual AP on the device, whose name must stay, and for a
    // new one, whose name is chosen. Index 2 is the third interface that the filled tables put on
    // 20,0.
    quenlib_older_test_reset();
    peer::DeviceTables tables;
    deviceTables = &tables;
    fillWirelessTables(tables);
    quenlib_older_test_set_reply_source(answerFromTables);
    po::constructWavor2();
    quenlib_older_test_start();
    quenlib_older_test_load();

    ASSERT_EQ(quenlib_older_test_open_object("20,0", 2), 1) << "the table's virtual AP";
    EXPECT_EQ(formDump().rfind("object-window \"s1\" flag=1", 0), 0u);
    ASSERT_EQ(quenlib_older_test_open_new_interface(35), 1);
    const std::string form = formDump();
    if (const char* dir = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(dir) + "/wavor2-virtual-ap.form", std::ios::binary) << form;
    EXPECT_EQ(form, wavor2Golden("virtual_ap.form"));
    // The station count runs from 1 to 2007. A range must not run backwards, so 20-10 is refused
    // and 10-20 stays. Registered clients is a status row and refuses typing, and an empty MAC
    // address is allowed.
    const struct {
        const char* caption;
        const char* typed;
        int taken;
    } entries[] = {
        {"Max Station Count", "0", 0},     {"Max Station Count", "1", 1},
        {"Max Station Count", "2007", 1},  {"Max Station Count", "2008", 0},
        {"WDS Cost Range", "10-20", 1},    {"WDS Cost Range", "20-10", 0},
        {"WDS Default Bridge", "none", 1}, {"Registered Clients", "3", 0},
        {"Security Profile", "s2", 1},     {"MAC Address", "", 1},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(std::string(e.caption) + " <- " + e.typed);
        EXPECT_EQ(quenlib_older_test_form_type(e.caption, e.typed), e.taken);
    }
    EXPECT_NE(formDump().find("\"WDS Cost Range\" range/10 0..4294967295 = 10-20\n"), std::string::npos);

    quenlib_older_test_form_close();
    po::setCurrentWirelessService(nullptr);
    quenlib_older_test_set_reply_source(nullptr);
    deviceTables = nullptr;
    quenlib_older_test_reset();
}

// A Tandrel Dual link's form: a new link as one golden recording (the
// host's unused "tandrel" name, the defaults, the radios it offers, the
// status tab), and the entry bounds.
TEST(Wavor2Windows, TandrelDualForm)
{
    // Like the WDS form, but the link has two radios, one to send and one to receive, and both
    // rows offer the same interfaces.
    quenlib_older_test_reset();
    peer::DeviceTables tables;
    deviceTables = &tables;
    fillWirelessTables(tables);
    std::vector<nv::message> notes;
    nv::message radio; // a card that can be a radio (flag word bit 12)
    radio.set(nv::u32_id(2), 35u);
    radio.set(nv::u32_id(0x7d1), 1u);
    radio.set(nv::string_id(1), string("wlan-radio"));
    // 0x10 is bit 4 of the second byte, which makes bit 8 + 4 = 12 of the flag word. The filled
    // interfaces hold 6 there, so "s1" is not a radio.
    radio.set(nv::u32_id(5), 0x10u);
    tables.add(peer::Path{20, 0}, radio, notes);
    quenlib_older_test_set_reply_source(answerFromTables);
    po::constructWavor2();
    quenlib_older_test_start();
    quenlib_older_test_load();

    ASSERT_EQ(quenlib_older_test_open_new_interface(38), 1);
    const std::string form = formDump();
    if (const char* dir = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(dir) + "/wavor2-tandrel-dual.form", std::ios::binary) << form;
    EXPECT_EQ(form, wavor2Golden("tandrel_dual.form"));
    // The framer limit runs from 100 to 4000. The two rate rows have sets of their own: 1Mbps
    // belongs to the B rates, so a text that names it among the A/G rates is refused as a whole.
    // Connected and the signal are status rows.
    const struct {
        const char* caption;
        const char* typed;
        int taken;
    } entries[] = {
        {"Tx Radio", "wlan-radio", 1},   {"Rx Radio", "s1", 0},       {"Framer Limit", "99", 0},
        {"Framer Limit", "100", 1},      {"Framer Limit", "4001", 0}, {"Rates B", "1Mbps,11Mbps", 1},
        {"Rates A/G", "6Mbps,1Mbps", 0}, {"Connected", "yes", 0},     {"Rx Signal Strength", "-60", 0},
        {"Tx Band", "2.4GHz-G", 1},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(std::string(e.caption) + " <- " + e.typed);
        EXPECT_EQ(quenlib_older_test_form_type(e.caption, e.typed), e.taken);
    }

    quenlib_older_test_form_close();
    po::setCurrentWirelessService(nullptr);
    quenlib_older_test_set_reply_source(nullptr);
    deviceTables = nullptr;
    quenlib_older_test_reset();
}

// A card of the given type (id 42) whose settings show every condition's
// rows; its hardware record is the holder's, left as made when
// `bandBits` is 0xFFFFFFFF (no record yet).
po::WirelessInterface* makeCard(unsigned int cardType, unsigned int bandBits, unsigned int capabilities = 0x200)
{
    // The card is returned with one reference, which the caller gives back. It has an id but no
    // owner, so a window on it can watch its hardware but not the interface table.
    po::nv::message record;
    record.setU32(po::nv::TYPE_U32 | 0x7d1, cardType);
    record.setU32(po::nv::TYPE_U32 | po::nv::STD_ID, 42);
    po::WirelessInterface* card = static_cast<po::WirelessInterface*>(po::createType35Interface(record));
    card->acquire();
    card->setID(42);
    card->name = "wlan1";
    // The settings are chosen so that the rows behind every condition show at once: mode 1,
    // frequency mode 2, rate selection 1, calibration 1 and transmit power mode 3. The conditions
    // test then hides them one by one.
    card->mode = 1;
    card->frequencyMode = 2;
    card->rateSelection = 1;
    card->periodicCalibration = 1;
    card->txPowerMode = 3;
    // Band 3 is offered by the cards that isAtherosCard knows; the others have the single band 0.
    card->band = po::isAtherosCard(cardType) ? 3 : 0;
    card->frequency = 2412;
    card->ackTimeout = 0xFFFFFFFFu;
    card->noiseFloorThreshold = 5555;
    // The powers use the rate code as index, one positive and one below 0, so that both signs show
    // in the recording. Codes not set stay 0.
    card->txPowers[3] = 20;
    card->txPowers[8] = static_cast<unsigned int>(-4);
    card->supportedRatesB[0] = 0x9;
    card->supportedRatesAG[0] = 0x81;
    card->scanList.push_back(2412);
    card->scanList.push_back(2462);
    if (bandBits != 0xFFFFFFFFu) {
        // The holder's own object is changed in place, as if the device's answer had come. With
        // all bits set in bandBits nothing is touched, and the record stays as the holder made it.
        po::WirelessHardwareInfo* hw = static_cast<po::WirelessHardwareInfo*>(card->hardwareHolder()->object());
        hw->bands = bandBits;
        hw->firmware = "fw 2.4";
        hw->chipInfo = "chip 5213";
        hw->pciInfo = "pci 0:3";
        hw->capabilities = capabilities;
        hw->calibration = 1;
        // Four lists of two pairs, one list for each of the bands 0 to 3. The first number of a
        // pair is the frequency; the second is only there to be left out of what the window
        // offers.
        const unsigned int lists[][4] = {
            {2412, 1, 2437, 1}, {5180, 2, 5200, 2}, {5210, 3, 5250, 3}, {2422, 4, 2457, 4}};
        for (unsigned int k = 0; k < 4; ++k)
            for (unsigned int v : lists[k])
                hw->frequencies[k].push_back(v);
    }
    return card;
}

// ", "-joined captions of the form's own rows that show now (not the
// lines of a component's table), with ", " around.
std::string shownRowCaptions(const std::string& form)
{
    // Lines with three or more leading spaces belong to a component inside the form and are
    // dropped first. The result is wrapped in separators, so a caption can be searched as ", Tx
    // Power," without also finding "Tx Powers".
    std::string rows;
    std::istringstream lines(form);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("   ", 0) != 0)
            rows += line + "\n";
    return ", " + shownCaptions(rows) + ", ";
}

bool openCardWindow(po::WirelessInterface* card)
{
    // Opens a card's window without going through the table. The window is acquired before it is
    // shown and released after; if the host shows it, it stays, and otherwise the release ends it.
    // A card that makes no window gives false.
    po::IBase* window = card->createWindow(nullptr);
    if (!window)
        return false;
    window->acquire();
    bool shown = po::showObjectWindow(window);
    window->release();
    return shown;
}

// A card's form as one golden recording, for an Atheros card with every
// band, one whose hardware has band bit 0x8 only, a Prism card, and an
// Atheros card before its hardware record arrives: the hardware's texts,
// the bands and rate rows each offers, the rows every condition holds,
// the per-rate powers, the status tabs, the compression counters only
// where the hardware keeps them, and the tool buttons.
TEST(Wavor2Windows, CardForm)
{
    quenlib_older_test_reset();
    peer::DeviceTables tables;
    deviceTables = &tables;
    fillWirelessTables(tables);
    quenlib_older_test_set_reply_source(answerFromTables);
    po::constructWavor2();
    quenlib_older_test_start();
    quenlib_older_test_load();

    // The cases differ in what the card knows about its hardware: everything, a single band, a
    // type with no band choice and no record at all. Compression statistics are tied to capability
    // bit 0x200, which only the first case has.
    const struct {
        const char* name;
        unsigned int cardType;
        unsigned int bandBits;
        unsigned int capabilities;
    } cards[] = {
        {"atheros, every band, compression statistics", 5, 0x1FF, 0x200},
        {"atheros, band bit 0x8 only", 1, 0x8, 0},
        {"prism", 4, 0x1FF, 0},
        {"atheros, no hardware record yet", 6, 0xFFFFFFFFu, 0},
    };
    std::string forms;
    for (const auto& c : cards) {
        po::WirelessInterface* card = makeCard(c.cardType, c.bandBits, c.capabilities);
        ASSERT_TRUE(openCardWindow(card)) << c.name;
        // The four forms go into one text with a heading each. Every window is closed and its card
        // released before the next, so the forms cannot influence one another.
        forms += std::string("== ") + c.name + "\n" + formDump();
        quenlib_older_test_form_close();
        card->release();
    }
    if (const char* dir = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(dir) + "/wavor2-card.form", std::ios::binary) << forms;
    EXPECT_EQ(forms, wavor2Golden("card.form"));
    // The first place where "chip" occurs must be the text given to the hardware record. An
    // earlier one would come from somewhere else in the form.
    EXPECT_EQ(forms.find("chip"), forms.find("chip 5213")) << "the hardware's texts, from its record";

    po::setCurrentWirelessService(nullptr);
    quenlib_older_test_set_reply_source(nullptr);
    deviceTables = nullptr;
    quenlib_older_test_reset();
}

// The rows the card's settings switch, probed by typing as a user would:
// condition A (mode), C (frequency mode), D (rate selection), E (periodic
// calibration, with and without a calibrating hardware), the transmit
// power mode's rows and the status rows of station and access point modes.
TEST(Wavor2Windows, CardFormConditions)
{
    // No device and no service are needed: the card is made by hand, and its window is probed
    // alone.
    quenlib_older_test_reset();
    struct Case {
        const char* caption;
        const char* typed;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    // The cases run on one window and build on each other. Typing changes one row at a time, and
    // only the captions named are looked at, so rows switched by an earlier case do not disturb a
    // later one.
    const std::vector<Case> cases = {
        {"Mode",
         "station",
         {"Default Authenticate", "Framing Mode", "Quendrix Version"},
         {"Default Forward", "Hide SSID", "Max Station Count", "Registered Clients"}},
        {"Mode", "station wds", {"Last IP", "Tandrel"}, {"Hide SSID", "Authenticated Clients"}},
        {"Mode", "wds slave", {"Hide SSID", "Registered Clients"}, {"Quendrix Version", "Framing Mode"}},
        {"Mode", "alignment only", {"Radio Name"}, {"Hide SSID", "Registered Clients", "Quendrix Version"}},
        {"Frequency Mode", "superchannel", {"Country"}, {"Antenna Gain"}},
        {"Frequency Mode", "regulatory domain", {"Antenna Gain"}, {}},
        {"Rate", "default", {"Rate"}, {"Supported Rates B", "Supported Rates A/G", "Basic Rates B"}},
        {"Rate", "configured", {"Supported Rates A/G", "Basic Rates A/G"}, {}},
        {"Periodic Calibration", "default", {"Calibration Interval"}, {}},
        {"Periodic Calibration", "disabled", {}, {"Calibration Interval"}},
        {"Tx Power Mode", "default", {"Tx Power Mode"}, {"Tx Power", "Tx Powers", "54Mbps"}},
        {"Tx Power Mode", "card rates", {"Tx Power"}, {"Tx Powers", "1Mbps"}},
        {"Tx Power Mode", "manual", {"Tx Powers", "1Mbps", "54Mbps"}, {"Tx Power"}},
    };
    po::WirelessInterface* card = makeCard(5, 0x1FF);
    ASSERT_TRUE(openCardWindow(card));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " <- " + c.typed);
        ASSERT_EQ(quenlib_older_test_form_type(c.caption, c.typed), 1);
        // The captions are searched with a separator on both sides. "Tx Power" and "Tx Powers"
        // differ by one letter and belong to different modes, which a plain search would mix up.
        const std::string shown = shownRowCaptions(formDump());
        for (const char* caption : c.shown)
            EXPECT_NE(shown.find(", " + std::string(caption) + ","), std::string::npos) << caption << " shows";
        for (const char* caption : c.hidden)
            EXPECT_EQ(shown.find(", " + std::string(caption) + ","), std::string::npos) << caption << " is hidden";
    }
    quenlib_older_test_form_close();
    card->release();

    // A hardware that does not calibrate by itself: the interval only
    // while calibration is enabled.
    card = makeCard(5, 0x1FF);
    // Set before the window opens, since the condition is worked out from the hardware record
    // then. With calibration 0 and hardware that does not calibrate, the interval is hidden;
    // typing "enabled" makes the setting 1 and brings the row.
    static_cast<po::WirelessHardwareInfo*>(card->hardwareHolder()->object())->calibration = 0;
    card->periodicCalibration = 0;
    ASSERT_TRUE(openCardWindow(card));
    EXPECT_EQ(shownRowCaptions(formDump()).find(", Calibration Interval,"), std::string::npos);
    ASSERT_EQ(quenlib_older_test_form_type("Periodic Calibration", "enabled"), 1);
    EXPECT_NE(shownRowCaptions(formDump()).find(", Calibration Interval,"), std::string::npos);
    quenlib_older_test_form_close();
    card->release();
    quenlib_older_test_reset();
}

// The "Frequency" row through the window: it offers the first number of
// each pair of the list of the band the "Band" row shows, follows a typed
// band and a changed hardware record with one reset each, has the card's
// owner fetch the hardware again when the card changes, and holds its
// subscriptions only while the window shows it. The entry bounds and the
// tool buttons of the same window follow.
TEST(Wavor2Windows, CardFormFrequenciesEntriesAndTools)
{
    // The frequency row depends on three sources: the band row, the hardware record and the
    // interface table. The test first counts the subscriptions on the table's own card and then
    // changes the sources one at a time on a card made by hand.
    quenlib_older_test_reset();
    peer::DeviceTables tables;
    deviceTables = &tables;
    fillWirelessTables(tables);
    quenlib_older_test_set_reply_source(answerFromTables);
    po::constructWavor2();
    quenlib_older_test_start();
    quenlib_older_test_load();
    EXPECT_EQ(quenlib_older_test_subscriptions(), 0);

    // The table's card (its owner the interface table).
    size_t from = dump().size();
    // The fourth interface of the table is the card. Its window subscribes to the hardware holder
    // on 88,3 and to its owner on 20,0; closing it must end both.
    ASSERT_EQ(quenlib_older_test_open_object("20,0", 3), 1);
    std::string opened = dumpSince(from);
    EXPECT_NE(opened.find("subscribe 88,3 "), std::string::npos) << opened;
    EXPECT_NE(opened.find("subscribe 20,0 "), std::string::npos) << opened;
    EXPECT_EQ(quenlib_older_test_subscriptions(), 2);
    quenlib_older_test_form_close();
    EXPECT_EQ(quenlib_older_test_subscriptions(), 0) << "nothing listens after the window";

    po::WirelessInterface* card = makeCard(5, 0x1FF);
    po::IObject* hardware = card->hardwareHolder()->object();
    ASSERT_TRUE(openCardWindow(card));
    // The search text includes the quotes and the blank after them, so that \"Frequency Mode\" is
    // not found. The row's line is returned up to its end, with the number of events the row has
    // heard.
    auto frequencyRow = [] {
        const std::string form = formDump();
        size_t at = form.find("  \"Frequency\" ");
        return form.substr(at, form.find('\n', at) - at);
    };
    // List 3 holds 2422, 4, 2457 and 4; the row offers the first of each pair. The current 2412 is
    // not among them and is still shown as the value.
    EXPECT_EQ(frequencyRow(), "  \"Frequency\" enum{2422=2422,2457=2457} = 2412") << "band 3 reads list 3";
    // Typing a band makes the row read another list and count one event. The value stays 2412
    // until the user picks a new one.
    ASSERT_EQ(quenlib_older_test_form_type("Band", "5GHz"), 1);
    EXPECT_EQ(frequencyRow(), "  \"Frequency\" enum{5180=5180,5200=5200} events=1 = 2412");
    ASSERT_EQ(quenlib_older_test_form_type("Band", "2.4GHz-only-G"), 1);
    EXPECT_EQ(frequencyRow(), "  \"Frequency\" enum{2422=2422,2457=2457} events=2 = 2412") << "100 reads list 3";
    // Two numbers are appended, since one alone would not be a pair. The row does not look by
    // itself; it learns of the change through the subscription, and the answer 1 says that one
    // listener was told.
    static_cast<po::WirelessHardwareInfo*>(hardware)->frequencies[3].push_back(2472);
    static_cast<po::WirelessHardwareInfo*>(hardware)->frequencies[3].push_back(5);
    EXPECT_EQ(quenlib_older_test_object_changed(hardware->getID()), 1);
    EXPECT_EQ(frequencyRow(), "  \"Frequency\" enum{2422=2422,2457=2457,2472=2472} events=3 = 2412");
    // 2472 is accepted only since the change above, and it is stored in the card at once. 5180
    // belongs to the band shown before and is refused now.
    ASSERT_EQ(quenlib_older_test_form_type("Frequency", "2472"), 1);
    EXPECT_EQ(card->frequency, 2472u);
    EXPECT_EQ(quenlib_older_test_form_type("Frequency", "5180"), 0) << "not in this band's list";

    // The entry bounds of the card's own views.
    const struct {
        const char* caption;
        const char* typed;
        int taken;
        const char* shows;
    } entries[] = {
        {"Ack Timeout", "indoors", 1, "indoors"},
        {"Ack Timeout", "30", 1, "30 us"},
        {"Ack Timeout", "fast", 0, nullptr},
        {"Noise Floor Threshold", "-128", 1, "-128"},
        {"Noise Floor Threshold", "128", 0, nullptr},
        {"Noise Floor Threshold", "", 1, ""},
        {"Tx Power Mode", "manual", 1, "manual"},
        {"54Mbps", "-31", 0, nullptr},
        {"54Mbps", "30", 1, "30 dBm"},
        {"Max Station Count", "2008", 0, nullptr},
        {"On Fail Retry Time", "9", 0, nullptr},
        {"On Fail Retry Time", "1000", 1, "1000 ms"},
        {"Framer Limit", "4001", 0, nullptr},
        {"Scan List", "2412-2462,x", 0, nullptr},
        {"Scan List", "default", 1, "default"},
        {"Status", "running ap", 0, nullptr},
        {"Firmware", "x", 0, nullptr},
    };
    // `shows` is the value after the last " = " of the row, so a text may come back in another
    // form: 30 shows as "30 us". Null means that the value is not looked at, because the text was
    // refused.
    for (const auto& e : entries) {
        SCOPED_TRACE(std::string(e.caption) + " <- " + e.typed);
        EXPECT_EQ(quenlib_older_test_form_type(e.caption, e.typed), e.taken);
        if (e.shows) {
            const std::string form = formDump();
            size_t at = form.find("\"" + std::string(e.caption) + "\" ");
            ASSERT_NE(at, std::string::npos);
            std::string row = form.substr(at, form.find('\n', at) - at);
            EXPECT_EQ(row.substr(row.rfind(" = ") + 3), e.shows) << row;
        }
    }
    // 5555 is the number that stands for no threshold. An emptied row must store it instead of 0,
    // which would be a threshold of its own.
    EXPECT_EQ(card->noiseFloorThreshold, 5555u) << "an empty threshold is the unset value";
    EXPECT_EQ(card->txPowers[15], 30u) << "54Mbps is rate code 15";

    // A card made by hand belongs to no table, so there is no owner to subscribe to and only the
    // hardware remains.
    EXPECT_EQ(quenlib_older_test_subscriptions(), 1) << "the hardware holder; this card has no owner";

    // Scan and frequency usage start at once; the others open only. The
    // sniffer's form then shows in place of the card's.
    from = dump().size();
    // Each button goes through the card's producer and opens a window of its own. Scan and
    // frequency usage arm the start flag first, so their requests are in the recording already;
    // for the others only the opening may be there.
    for (const char* button : {"Scan...", "Freq. Usage...", "Align...", "Snooper..."})
        EXPECT_EQ(quenlib_older_test_form_press(button), 1) << button;
    const std::string tools = dumpSince(from);
    EXPECT_NE(tools.find("request 1 88,6 id=42"), std::string::npos) << tools;
    EXPECT_NE(tools.find("request 1 88,8 id=42"), std::string::npos) << tools;
    EXPECT_EQ(tools.find("request 1 88,11"), std::string::npos) << "alignment waits for its Start";
    for (const char* opened : {"open-window wlan- scan 42", "open-window wlan- freq 42", "open-window wlan- align 42",
                               "open-window wlan- snoop 42"})
        EXPECT_NE(tools.find(opened), std::string::npos) << opened;
    EXPECT_EQ(quenlib_older_test_form_press("Sniff..."), 1);
    EXPECT_NE(dumpSince(from).find("open-window wlan- sniff 42"), std::string::npos);

    // The sniffer's form took the place of the card's, whose window is gone. Its subscription must
    // have ended with it, without the form having been closed by hand.
    EXPECT_EQ(quenlib_older_test_subscriptions(), 0) << "the card's form went";
    quenlib_older_test_form_close();
    po::setCurrentWirelessService(nullptr);
    quenlib_older_test_set_reply_source(nullptr);
    deviceTables = nullptr;
    quenlib_older_test_reset();
    card->release();
}

// Keys are masked by the table and, in the interface list, by the type:
// one mask character per character, an empty key stays empty, and no
// other field changes.
TEST(Wavor2Keys, MaskedByTableAndType)
{
    const unsigned int END = OLDER_PATH_END;
    struct Case {
        // Each case names a table, an interface type where it matters and one string field. The
        // same id can be a key in one table and not in another: 4 is one in 88,14 but not in 88,2
        // or 88,15, and 2008 is one only for type 13.
        unsigned int path[3];
        unsigned int type; // u32 field 2; 0: not set
        unsigned int id;   // a string field set to "c0ffee"
        bool key;
    } cases[] = {
        {{88, 2, END}, 0, 5, true},      {{88, 2, END}, 0, 4, false},    {{88, 14, END}, 0, 4, true},
        {{88, 14, END}, 0, 21, true},    {{88, 14, END}, 0, 11, true},   {{88, 14, END}, 0, 14, true},
        {{88, 14, END}, 0, 17, true},    {{88, 14, END}, 0, 2, false},   {{88, 14, END}, 0, 15, false},
        {{20, 0, END}, 13, 2008, true},  {{20, 0, END}, 13, 2011, true}, {{20, 0, END}, 13, 2005, false},
        {{20, 0, END}, 35, 2008, false}, {{20, 0, END}, 0, 2008, false}, {{88, 15, END}, 0, 4, false},
        {{88, 14, 1}, 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.path[0]) + "," + std::to_string(c.path[1]) + " type " + std::to_string(c.type) +
                     " string " + std::to_string(c.id));
        // A type of 0 in the table means that the record has none, and the function is then asked
        // with 0xFFFFFFFF. An interface without a type has no key fields.
        EXPECT_EQ(po::isKeyField(c.path, c.type ? c.type : 0xFFFFFFFFu, c.id), c.key);
        po::nv::message record;
        if (c.type)
            record.setU32(po::nv::TYPE_U32 | 2, c.type);
        record.setString(po::nv::TYPE_STRING | c.id, po::string("c0ffee"));
        // Two bystanders: another string, and a number with the very id of the key. Neither may
        // change, which shows that the mask goes by the string's full key.
        record.setString(po::nv::TYPE_STRING | 3, po::string("kept"));
        record.setU32(po::nv::TYPE_U32 | c.id, 7);
        po::nv::message expected = record;
        // `expected` is detached before `record` is masked. If the two shared their contents, a
        // mask written to one would show in the other and the comparison would prove nothing.
        expected.detach();
        // Six characters give six stars. Where the field is no key, the expectation stays the
        // unmasked record.
        if (c.key)
            expected.setString(po::nv::TYPE_STRING | c.id, po::string("******"));
        po::maskKeys(record, c.path);
        EXPECT_TRUE(record.equals(expected)) << record.getString(po::nv::TYPE_STRING | c.id, po::string()).c_str();
    }
    EXPECT_STREQ(po::maskedKey(po::string()).c_str(), "");
    po::nv::message empty;
    // An empty key must remain present and empty. Stars in its place would claim that a key is
    // set.
    empty.setString(po::nv::TYPE_STRING | 5, po::string());
    const unsigned int access[] = {88, 2, END};
    po::maskKeys(empty, access);
    EXPECT_TRUE(empty.stringRef(po::nv::TYPE_STRING | 5) && empty.stringRef(po::nv::TYPE_STRING | 5)->length() == 0);
}

// The bands a card's window offers and the rate rows they bring.
TEST(Wavor2Card, BandListsAndRateMarks)
{
    // `bits` is what the hardware reports and `bands` the list the window then offers. The suffix
    // goes into the captions of the rate rows, and `b` tells whether the rows for B rates are
    // there.
    struct Case {
        const char* what;
        unsigned int cardType, bits;
        const char* bands; // "value name" entries joined by ", "
        const char* suffix;
        bool b;
    } cases[] = {
        {"only bit 0x8: G alone", 1, 0x8, "3 2.4GHz-G", "G", false},
        {"B and G: B/G and only-G", 5, 0x9, "0 2.4GHz-B, 3 2.4GHz-B/G, 100 2.4GHz-only-G", "G", true},
        {"no hardware record yet: every band", 6, 0xFFFFFFFF,
         "0 2.4GHz-B, 1 5GHz, 2 5GHz-turbo, 3 2.4GHz-B/G, 100 2.4GHz-only-G, 4 2.4GHz-G-turbo, 5 5GHz-10MHz, "
         "6 5GHz-5MHz, 7 2GHz-10MHz, 8 2GHz-5MHz",
         "A/G", true},
        {"A only", 2, 0x2 | 0x4, "1 5GHz, 2 5GHz-turbo", "A", false},
        {"Prism: one band, B rates", 4, 0xFFFFFFFF, "0 2.4GHz", "", true},
        {"unknown card type", 9, 0x2, "0 2.4GHz", "", true},
        {"no bits", 1, 0, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        po::vector<po::BandEntry> bands;
        // A leftover entry is in the vector before the call. It must be gone afterwards, since a
        // card's list is built again whenever its hardware record changes.
        bands.push_back(po::BandEntry{77, "stale"});
        unsigned int marks = po::buildBandList(c.cardType, c.bits, bands);
        ASSERT_GE(bands.size(), 1u);
        EXPECT_EQ(bands[bands.size() - 1].name, nullptr) << "the list ends with an empty entry";
        std::string text;
        // The loop stops before the last element, which has no name and only marks the end. Traced
        // for bits 0x9: 0x1 brings band 0; 0x8 brings band 3, called B/G because B is there too,
        // and with it the entry 100. With 0x8 alone the band is called G and 100 is missing.
        for (unsigned int i = 0; i + 1 < bands.size(); ++i)
            text += (i ? ", " : "") + std::to_string(bands[i].value) + " " + bands[i].name;
        EXPECT_EQ(text, c.bands);
        EXPECT_STREQ(po::rateSuffix(marks), c.suffix);
        EXPECT_EQ((marks & po::RATES_B) != 0, c.b);
    }
    // Which hardware list a band reads: bands 0 to 8 their own, 100 the
    // B/G list, anything else none.
    const struct {
        // The list number is an index into the hardware's frequencies, so -1 has to be tested for
        // before it is used. 100 is a choice of the window, not a band of the hardware, and shares
        // list 3.
        unsigned int band;
        int list;
    } lists[] = {{0, 0}, {3, 3}, {100, 3}, {4, 4}, {8, 8}, {9, -1}, {99, -1}, {0xFFFFFFFF, -1}};
    for (const auto& l : lists)
        EXPECT_EQ(po::frequencyListOfBand(l.band), l.list) << l.band;

    // The frequencies of a band: the first of each pair of its list; an
    // odd last number is not a pair.
    po::WirelessHardwareInfo hardware;
    // Five numbers: 2412 with 0 and 2417 with 5 are pairs, 2422 stands alone and is not offered.
    // The second number of a pair does not matter, not even when it is 0.
    for (unsigned int v : {2412u, 0u, 2417u, 5u, 2422u})
        hardware.frequencies[3].push_back(v);
    hardware.frequencies[8].push_back(2312);
    hardware.frequencies[8].push_back(1);
    const struct {
        unsigned int band;
        std::vector<unsigned int> frequencies;
    } offered[] = {{3, {2412, 2417}}, {100, {2412, 2417}}, {8, {2312}}, {0, {}}, {9, {}}};
    for (const auto& o : offered) {
        po::vector<unsigned int> out;
        // The output starts with a 1 that must be gone. A band whose list is empty and a band
        // without a list both give an empty result.
        out.push_back(1);
        po::bandFrequencies(hardware, o.band, out);
        EXPECT_EQ(std::vector<unsigned int>(out.begin(), out.end()), o.frequencies) << o.band;
    }
}

// The convertors reach their value through their member: the records
// below keep it behind another member, as the plug-in's records do.
struct KeyRecord {
    // Takes up the first place in the record, so the key is not at offset 0. A convertor that
    // ignored its member would write here, and the tests look for 7 after each step.
    unsigned int before;
    po::string key;
};
struct ScanListRecord {
    unsigned int before;
    po::vector<unsigned int> pairs;
};

po::vector<unsigned int> pluginPairs(const std::vector<unsigned int>& values)
{
    // Copies a standard vector into the plug-in's own type. The numbers are taken as they are,
    // also when their count is odd.
    po::vector<unsigned int> v;
    for (unsigned int x : values)
        v.push_back(x);
    return v;
}

// A convertor turns a member into text and back for a row of a form. This one checks that a text
// is hexadecimal but does not change it: case and length stay as typed, and no 0x is allowed.
TEST(Wavor2Convertors, WepKeyIsHexTextPassedUnchanged)
{
    KeyRecord record{7, "00aa"};
    // The member is described by the record's address and the key's; afterwards the convertor is
    // given the record with each call. The same convertor would serve any record of this type.
    po::IConvertor* convertor = new po::WepKeyConvertor(po::memberOf(&record, &record.key, po::mbr_type_string()));
    convertor->acquire();
    EXPECT_STREQ(convertor->name(), "encryption key (hex number)");
    const struct {
        const char* text;
        bool valid;
    } texts[] = {
        {"0123456789abcdef", true}, {"ABCDEF", true}, {"aBc0", true}, {"", true}, {"0x12", false}, {"12g4", false},
        {"12 34", false},           {"-1", false},    {"ffG", false},
    };
    for (const auto& t : texts) {
        // validate and parse are separate steps. parse takes even "12g4" and stores it, so a
        // caller has to validate first; the form's row does, as its refused texts show.
        EXPECT_EQ(convertor->validate(t.text), t.valid) << t.text;
        // Parse stores any text as given (the view validates first), and
        // format gives it back unchanged.
        EXPECT_TRUE(convertor->parse(t.text, &record)) << t.text;
        EXPECT_STREQ(record.key.c_str(), t.text);
        EXPECT_STREQ(convertor->format(&record).c_str(), t.text);
        EXPECT_EQ(convertor->isSet(&record), t.text[0] != '\0') << t.text;
        EXPECT_EQ(record.before, 7u) << "only the key member changes";
    }
    record.key = "abcd";
    // reset empties the key, and an empty key counts as not set. It must work on a record that
    // holds something, hence the "abcd" before it.
    convertor->reset(&record);
    EXPECT_STREQ(record.key.c_str(), "");
    EXPECT_FALSE(convertor->isSet(&record));
    EXPECT_EQ(convertor->reserved(), 0);
    // The keys have no order to sort by: compare says false, here for a record against itself.
    EXPECT_FALSE(convertor->compare(&record, &record));
    convertor->release();
}

// The text is a list of single frequencies and ranges, the value a list of pairs. A single one
// becomes a range of itself: "2412-2462,5180" is stored as 2412, 2462, 5180, 5180 and shown as it
// was typed.
TEST(Wavor2Convertors, ScanListTextsRoundTripOrAreRefusedWhole)
{
    // "default" stands for the pair 0 and 7000. The refused texts each break one rule: an empty
    // piece, a missing end, a third number, a letter, a blank, a wrong capital or a number one
    // above the 32-bit range.
    const struct {
        const char* text;
        bool parses;
        std::vector<unsigned int> pairs;
        const char* formatted;
    } cases[] = {
        {"default", true, {0, 7000}, "default"},
        {"2412-2462,5180", true, {2412, 2462, 5180, 5180}, "2412-2462,5180"},
        {"default,5180-5320", true, {0, 7000, 5180, 5320}, "default,5180-5320"},
        {"5180-5180", true, {5180, 5180}, "5180"},
        {"4294967295", true, {0xFFFFFFFFu, 0xFFFFFFFFu}, "4294967295"},
        {"2412,bogus", false, {}, ""},
        {"2412,", false, {}, ""},
        {"", false, {}, ""},
        {"2412-", false, {}, ""},
        {"-2412", false, {}, ""},
        {"2412-2462-2472", false, {}, ""},
        {"24a2", false, {}, ""},
        {"4294967296", false, {}, ""},
        {"Default", false, {}, ""},
        {"2412 ,5180", false, {}, ""},
    };
    ScanListRecord record{9, pluginPairs({1, 2, 3, 4})};
    po::IConvertor* convertor = new po::ScanListConvertor(po::memberOf(&record, &record.pairs, po::mbr_type_Array()));
    convertor->acquire();
    EXPECT_STREQ(convertor->name(), "scan list");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The record is filled with four numbers for every case, so both outcomes can be seen:
        // validate must leave them, parse must replace them.
        record.pairs = pluginPairs({1, 2, 3, 4});
        EXPECT_EQ(convertor->validate(c.text), c.parses);
        EXPECT_EQ(std::vector<unsigned int>(record.pairs.begin(), record.pairs.end()),
                  (std::vector<unsigned int>{1, 2, 3, 4}))
            << "validate leaves the value alone";
        EXPECT_EQ(convertor->parse(c.text, &record), c.parses);
        // A refused text leaves an empty list, neither the old pairs nor those read before the
        // error: "2412,bogus" does not leave 2412 behind. The caller has to validate first if the
        // old value is to survive.
        EXPECT_EQ(std::vector<unsigned int>(record.pairs.begin(), record.pairs.end()), c.pairs)
            << "a refused text keeps none of its good pieces";
        EXPECT_STREQ(convertor->format(&record).c_str(), c.formatted);
        EXPECT_EQ(record.before, 9u);
    }

    // Values that no text would produce, read the other way. A pair that starts with 0 is shown as
    // "default" whatever its end; two of them are two words and count as set. A range that runs
    // backwards is shown as it is stored.
    const struct {
        std::vector<unsigned int> pairs;
        const char* formatted;
        bool isSet;
    } values[] = {
        {{0, 7000}, "default", false},
        {{0, 5}, "default", false},
        {{0, 7000, 0, 7000}, "default,default", true},
        {{2412, 2462, 7}, "2412-2462", true}, // a lone tail is not a pair
        {{}, "", true},
        {{2462, 2412}, "2462-2412", true},
    };
    for (const auto& v : values) {
        record.pairs = pluginPairs(v.pairs);
        EXPECT_STREQ(convertor->format(&record).c_str(), v.formatted);
        EXPECT_EQ(convertor->isSet(&record), v.isSet) << v.formatted;
    }
    record.pairs = pluginPairs({2412, 2462});
    // reset does not empty the list but stores the default pair, after which the value counts as
    // not set.
    convertor->reset(&record);
    EXPECT_EQ(std::vector<unsigned int>(record.pairs.begin(), record.pairs.end()),
              (std::vector<unsigned int>{0, 7000}));
    EXPECT_FALSE(convertor->isSet(&record));

    // compare orders by the contents: the list that starts with 2412 comes before the one with
    // 5180, and a list does not come before itself.
    ScanListRecord low{0, pluginPairs({2412, 2462})}, high{0, pluginPairs({5180, 5180})};
    EXPECT_TRUE(convertor->compare(&low, &high));
    EXPECT_FALSE(convertor->compare(&high, &low));
    EXPECT_FALSE(convertor->compare(&low, &low));
    EXPECT_EQ(convertor->reserved(), 0);
    convertor->release();
}

// A tool run's host that writes down what the run asks of it. A reply
// with SYS_ERRNO set is an error.
class RecordingToolHost : public po::IToolRunHost {
public:
    // The calls of the run are written one per line, so a case can compare their order as well as
    // their contents. A member that keeps state would only show the last call.
    std::string log;
    std::string name = "wlan1";

    void request(unsigned int command, const unsigned int* path, const po::nv::message& record) override
    {
        log += "request " + commandText(command, path, record);
    }
    void send(unsigned int command, const unsigned int* path, const po::nv::message& record) override
    {
        log += "send " + commandText(command, path, record);
    }
    bool isError(const po::nv::message& reply) override
    {
        // The run itself does not know how an error looks; it asks its host. Here a reply is an
        // error when SYS_ERRNO is in it and not 0, so an empty message counts as a success.
        return reply.getU32(po::nv::TYPE_U32 | po::nv::SYS_ERRNO, 0) != 0;
    }
    void showError(const char* title, const po::nv::message&) override { log += std::string("error ") + title + "\n"; }
    void setTitle(const po::string& title) override { log += std::string("title ") + title.c_str() + "\n"; }
    void resetRows() override { log += "reset\n"; }
    void refreshRows() override { log += "refresh\n"; }
    void setRefreshPeriod(unsigned int periodMs) override { log += "period " + std::to_string(periodMs) + "\n"; }
    po::string interfaceName() override { return po::string(name.c_str()); }
    unsigned int interfaceId() override { return 7; }

private:
    static std::string commandText(unsigned int command, const unsigned int* path, const po::nv::message& record)
    {
        // Writes a command as its number, its path up to the end mark and the record. The id and
        // the number of fields together show that the record holds the interface's id and nothing
        // more: "id=7 fields=1".
        std::string text = std::to_string(command) + " ";
        for (const unsigned int* at = path; *at != OLDER_PATH_END; ++at)
            text += (at == path ? "" : ",") + std::to_string(*at);
        // The record names the interface and nothing else.
        text += " id=" + std::to_string(record.getU32(po::nv::TYPE_U32 | po::nv::STD_ID, 0xFFFFFFFF));
        text += " fields=" + std::to_string(record.fieldCount());
        return text + "\n";
    }
};

// Each tool's run as the buttons and the device's replies drive it: the
// commands, titles, row requests and error boxes that follow.
TEST(Wavor2Tools, StartStopAndTheDeviceReplies)
{
    // The texts are put together from the pieces a run makes: the start clears the rows and asks
    // the device, the success shows the title and begins the polling, the stop takes both back.
    const std::string scanStart = "reset\nrequest 1 88,6 id=7 fields=1\n";
    const std::string scanRunning = "title Scan <wlan1> (running)\nrefresh\nperiod 1000\n";
    const std::string scanStop = "title Scan <wlan1>\nsend 2 88,6 id=7 fields=1\nperiod 0\n";
    // `wanted` is what the user asked for, `running` what the device confirmed. After a refused
    // start the first is still true and the second false; both must be right, since the next press
    // depends on them.
    struct Case {
        const char* what;
        po::ToolWindowKind kind;
        const char* events; // start, stop, ok (a success reply), error
        std::string log;
        bool wanted, running;
    } cases[] = {
        {"a start that the device takes", po::SCAN_WINDOW, "start ok", scanStart + scanRunning, true, true},
        {"stop while running", po::SCAN_WINDOW, "start ok stop", scanStart + scanRunning + scanStop, false, false},
        {"a refused start", po::SCAN_WINDOW, "start error", scanStart + "error Scanning Error\n", true, false},
        {"stop withdraws nothing; the late success is stopped", po::SCAN_WINDOW, "start stop ok",
         scanStart + "send 2 88,6 id=7 fields=1\n", false, false},
        {"a late error is let be", po::SCAN_WINDOW, "start stop error", scanStart, false, false},
        {"start while running stops first", po::SCAN_WINDOW, "start ok start",
         scanStart + scanRunning + scanStop + scanStart, true, false},
        {"start again after a refusal", po::SCAN_WINDOW, "start error start ok",
         scanStart + "error Scanning Error\n" + scanStart + scanRunning, true, true},
        {"stop while idle does nothing", po::SCAN_WINDOW, "stop", "", false, false},
        {"alignment", po::ALIGNMENT_WINDOW, "start ok stop",
         "reset\nrequest 1 88,5 id=7 fields=1\ntitle Alignment <wlan1> (running)\nrefresh\nperiod 1000\n"
         "title Alignment <wlan1>\nsend 2 88,5 id=7 fields=1\nperiod 0\n",
         false, false},
        {"frequency usage refused", po::FREQUENCY_USAGE_WINDOW, "start error",
         "reset\nrequest 1 88,8 id=7 fields=1\nerror Frequency Usage Error\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingToolHost host;
        po::ToolRun run(c.kind, host);
        std::string events = c.events;
        // The events are words parted by blanks and are played in order on one run. The replies
        // are made here: empty for a success, with an error number for a refusal.
        for (size_t at = 0; at < events.size();) {
            size_t end = events.find(' ', at);
            if (end == std::string::npos)
                end = events.size();
            std::string event = events.substr(at, end - at);
            at = end + 1;
            po::nv::message reply;
            if (event == "start")
                run.start();
            else if (event == "stop")
                run.stop();
            else if (event == "ok")
                run.onReply(reply);
            else if (event == "error") {
                reply.setU32(po::nv::TYPE_U32 | po::nv::SYS_ERRNO, 5);
                run.onReply(reply);
            } else
                FAIL() << event;
        }
        // Traced for "start stop ok": the start asks the device; the stop comes before any answer,
        // so it is only remembered and nothing is sent. When the success arrives after all,
        // command 2 is sent at once, with no title or polling, because the run never counted as
        // running.
        EXPECT_EQ(host.log, c.log);
        EXPECT_EQ(run.isWanted(), c.wanted);
        EXPECT_EQ(run.isRunning(), c.running);
    }

    // The title follows the interface's name at the time it is made.
    RecordingToolHost host;
    po::ToolRun run(po::SCAN_WINDOW, host);
    EXPECT_STREQ(run.title().c_str(), "Scan <wlan1>");
    // The name is changed between two calls of title. The run must ask its host each time and not
    // keep the name it saw when it was made.
    host.name = "wlan2";
    run.start();
    run.onReply(po::nv::message());
    EXPECT_STREQ(run.title().c_str(), "Scan <wlan2> (running)");
}

// "Connect" and opening a scan row point the interface at the row's
// network and enable it; nothing else of the interface is sent.
TEST(Wavor2Tools, NetworkChangeOfAScanRow)
{
    // The row has more than is sent: its band and signal are set here but are not among the four
    // fields. A change that carried them would set more of the interface than the user chose.
    po::ScanResult row;
    row.ssid = "backhaul";
    row.frequency = 5180;
    row.band = 1;
    row.signalStrength = 0xFFFFFFC4;
    po::nv::message change = po::networkChange(0x30, row);
    EXPECT_EQ(change.fieldCount(), 4u);
    EXPECT_EQ(change.getU32(po::nv::TYPE_U32 | po::nv::STD_ID, 0), 0x30u);
    // hasBool is asked first, because a missing field would otherwise give the default. The field
    // must be there and false, so that a disabled interface is enabled with the same command.
    ASSERT_TRUE(change.hasBool(po::nv::TYPE_BOOL | po::nv::STD_DISABLED));
    EXPECT_FALSE(change.getBool(po::nv::TYPE_BOOL | po::nv::STD_DISABLED, true));
    EXPECT_STREQ(change.getString(po::nv::TYPE_STRING | 2003, "").c_str(), "backhaul");
    EXPECT_EQ(change.getU32(po::nv::TYPE_U32 | 2004, 0), 5180u);
}

po::byte_vector bytesOf(std::initializer_list<unsigned int> values)
{
    // Takes ints so that a list can mix plain numbers with flags that were ORed onto them; each is
    // cut to one byte.
    po::byte_vector out;
    for (unsigned int v : values)
        out.push_back(static_cast<unsigned char>(v));
    return out;
}

// A tool window's saved "colw" and "sort" come from a settings file: they
// restore the layout only when they fit the table built now.
TEST(Wavor2Tools, SavedLayoutIsTakenOnlyWhenItFitsTheTable)
{
    // A width is saved as two bytes, the low one first: 0x2c and 1 make 300. The bytes must be
    // exactly two per column of the table, or none of them is used.
    const struct {
        const char* what;
        po::byte_vector saved;
        unsigned int columns;
        bool taken;
        std::vector<unsigned int> widths;
    } widths[] = {
        {"one width per column", bytesOf({100, 0, 60, 0, 0x2c, 1}), 3, true, {100, 60, 300}},
        {"a column short", bytesOf({100, 0, 60, 0}), 3, false, {}},
        {"a column too many", bytesOf({100, 0, 60, 0, 40, 0, 40, 0}), 3, false, {}},
        {"an odd byte", bytesOf({100, 0, 60, 0, 40}), 3, false, {}},
        {"nothing saved", bytesOf({}), 3, false, {}},
    };
    for (const auto& w : widths) {
        SCOPED_TRACE(w.what);
        po::vector<unsigned int> out;
        // The output holds a 5 before the call. A refusal must leave it empty rather than with the
        // old or half-read contents, so the caller has to look at the result before using it.
        out.push_back(5);
        EXPECT_EQ(po::savedColumnWidths(w.saved, w.columns, out), w.taken);
        EXPECT_EQ(std::vector<unsigned int>(out.begin(), out.end()), w.widths);
    }
    const unsigned int down = po::SORT_DESCENDING;
    // A sort key is one byte, the column's number with SORT_DESCENDING on top. The limit on the
    // column is tested without that bit, and so is the search for doubles: column 1 up and column
    // 1 down are the same column twice.
    const struct {
        const char* what;
        po::byte_vector saved;
        unsigned int columns;
        bool taken;
        std::vector<unsigned int> order;
    } sorts[] = {
        {"two keys, the second descending", bytesOf({2, 0 | down}), 3, true, {2, 0 | down}},
        {"every column", bytesOf({1, 0, 2}), 3, true, {1, 0, 2}},
        {"a column past the table", bytesOf({3}), 3, false, {}},
        {"descending past the table", bytesOf({3 | down}), 3, false, {}},
        {"a column twice", bytesOf({1, 1 | down}), 3, false, {}},
        {"more keys than columns", bytesOf({0, 1, 0}), 2, false, {}},
        {"nothing saved", bytesOf({}), 3, false, {}},
        {"the last column of a wide table", bytesOf({0x7f}), 128, true, {0x7f}},
    };
    for (const auto& s : sorts) {
        SCOPED_TRACE(s.what);
        po::vector<unsigned int> out;
        out.push_back(5);
        EXPECT_EQ(po::savedSortOrder(s.saved, s.columns, out), s.taken);
        EXPECT_EQ(std::vector<unsigned int>(out.begin(), out.end()), s.order);
    }

    // What a window saves comes back as it was.
    po::vector<unsigned int> columnWidths = pluginPairs({100, 60, 60, 40, 40, 90, 55});
    po::vector<unsigned int> back;
    ASSERT_TRUE(po::savedColumnWidths(po::packColumnWidths(columnWidths), 7, back));
    EXPECT_EQ(std::vector<unsigned int>(back.begin(), back.end()),
              std::vector<unsigned int>(columnWidths.begin(), columnWidths.end()));
    po::vector<unsigned int> order = pluginPairs({4 | down, 1});
    ASSERT_TRUE(po::savedSortOrder(po::packSortOrder(order), 7, back));
    EXPECT_EQ(std::vector<unsigned int>(back.begin(), back.end()), (std::vector<unsigned int>{4 | down, 1}));
}

// A tool window's layout as the host saves and restores it: the table's
// widths and sort order, kept under the window's pane while registered.
struct LayoutState : po::IPersistent {
    po::vector<unsigned int> widths, order;
    unsigned int columns = 3;
    unsigned int taken = 0;
    // The settings are read into temporaries, and only the parts that were accepted replace the
    // layout. A file with good widths and a bad sort order thus changes the widths alone.
    void loadSettings(po::ISettings* settings) override
    {
        po::vector<unsigned int> w, o;
        taken = po::loadTableLayout(settings, columns, w, o);
        if (taken & po::TAKE_WIDTHS)
            widths = w;
        if (taken & po::TAKE_SORT)
            order = o;
    }
    void saveSettings(po::ISettings* settings) override { po::saveTableLayout(settings, widths, order); }
};

std::string savedSettings(unsigned int index)
{
    // Asks the host to save the settings of the registration with this number, and returns them as
    // text lines. The object's saveSettings runs twice, once for the length and once for the text,
    // so it must give the same both times.
    std::string t(quenlib_older_test_persist_save(index, nullptr, 0) + 1, '\0');
    quenlib_older_test_persist_save(index, &t[0], static_cast<unsigned int>(t.size()));
    t.pop_back();
    return t;
}

TEST(Wavor2Tools, LayoutPersistsThroughTheHostsSettings)
{
    quenlib_older_test_reset();
    // The pane is only an identity here: the layout is registered under it and has to be removed
    // under the same one. Any counted object can serve.
    po::Counted<po::IBase>* pane = new po::Counted<po::IBase>;
    pane->acquire();
    LayoutState state;
    state.widths = pluginPairs({100, 60, 300});
    state.order = pluginPairs({2 | po::SORT_DESCENDING, 0});
    po::registerPersistent(pane, &state);
    ASSERT_EQ(quenlib_older_test_persistents(), 1);
    const std::string saved = savedSettings(1);
    // Widths 100, 60 and 300 are 64 00, 3c 00 and 2c 01. The sort order is 82 for column 2
    // descending and 00 for column 0 ascending.
    EXPECT_EQ(saved, "colw=64 00 3c 00 2c 01\nsort=82 00\n");

    // What the host hands back is file data: each part is taken only when
    // it fits the table, otherwise the table keeps its own layout.
    const struct {
        const char* what;
        const char* settings;
        unsigned int taken;
        std::vector<unsigned int> widths, order;
    } loads[] = {
        {"what was saved",
         "colw=64 00 3c 00 2c 01\nsort=82 00\n",
         po::TAKE_WIDTHS | po::TAKE_SORT,
         {100, 60, 300},
         {0x82, 0}},
        {"widths for two columns", "colw=0a 00 0b 00\nsort=01\n", po::TAKE_SORT, {1, 2, 3}, {1}},
        {"an odd byte and a column past the table", "colw=0a 00 0b 00 0c\nsort=03\n", 0, {1, 2, 3}, {7}},
        {"a column sorted twice", "sort=01 81\n", 0, {1, 2, 3}, {7}},
        {"empty values", "colw=\nsort=\n", 0, {1, 2, 3}, {7}},
        {"nothing saved", "", 0, {1, 2, 3}, {7}},
        {"other keys only", "colx=0a 00 0b 00 0c 00\n", 0, {1, 2, 3}, {7}},
    };
    for (const auto& l : loads) {
        SCOPED_TRACE(l.what);
        // The layout is set anew before each load, to values that no case loads. 7 is not even a
        // column of the table, so a sort order that was wrongly replaced or wrongly checked would
        // stand out.
        state.widths = pluginPairs({1, 2, 3});
        state.order = pluginPairs({7});
        ASSERT_EQ(quenlib_older_test_persist_load(1, l.settings), 1);
        EXPECT_EQ(state.taken, l.taken);
        EXPECT_EQ(std::vector<unsigned int>(state.widths.begin(), state.widths.end()), l.widths);
        EXPECT_EQ(std::vector<unsigned int>(state.order.begin(), state.order.end()), l.order);
    }

    // Once unregistered the host no longer reaches the state.
    po::unregisterPersistent(pane, &state);
    po::unregisterPersistent(pane, &state);
    EXPECT_EQ(quenlib_older_test_persistents(), 0);
    EXPECT_EQ(quenlib_older_test_persist_load(1, saved.c_str()), 0);
    EXPECT_EQ(dump(), "persistent 1\npersistent-removed 1\npersistent-removed none\n");
    pane->release();
    quenlib_older_test_reset();
}

// The host opens a card's tool window through its producer; the armed
// start flag goes to that one window.
TEST(Wavor2Producers, TheHostOpensACardsToolThroughItsProducer)
{
    // Opens the tools through the host's openWindow and not by calling createWindow. The recording
    // shows what the armed scan does more than the others: it clears its map and sends the request
    // before the window has been reported as open.
    quenlib_older_test_reset();
    FakeCard* card = new FakeCard;
    card->acquire();
    card->setID(42);
    po::ToolProducer* scan = card->producers[po::TOOL_SCAN];
    scan->armStartOnOpen();
    po::openWindow(scan, nullptr);
    EXPECT_FALSE(scan->takeStartFlag()) << "the window built took the flag";
    // The second argument is passed along as a cookie; the recording names it. This window was not
    // armed, so its lines end without a request.
    po::openWindow(card->producers[po::TOOL_FREQ], card);
    po::openWindow(card->producers[po::TOOL_SNIFF], nullptr);
    EXPECT_EQ(dump(), "map 88,6 flag=0\nmap-request 88,6 0xfe0001=42\npersistent 1\nmap-clear 88,6\n"
                      "request 1 88,6 id=42 fields=1\nopen-window wlan- scan 42 -> pane\n"
                      "map 88,8 flag=0\nmap-request 88,8 0xfe0001=42\npersistent 2\n"
                      "open-window wlan- freq 42 cookie -> pane\nopen-window wlan- sniff 42 -> form\n");
    quenlib_older_test_reset();
    // The reset above has closed the windows with their holds. The producers still hold the card,
    // and the loop lets them go as in the other tests with a fake card.
    for (po::ToolProducer* p : card->producers) {
        p->acquire();
        p->release();
    }
    card->release();
}

std::string paneDump()
{
    // Reads the pane shown last: its title, toolbar and table with the rows as text. The two calls
    // are those of the other dumps.
    std::string t(quenlib_older_test_pane_dump(nullptr, 0) + 1, '\0');
    quenlib_older_test_pane_dump(&t[0], static_cast<unsigned int>(t.size()));
    t.pop_back();
    return t;
}

// A card named wlan1 (id 42) with a device that has two frequency usage
// rows and two scan results.
struct ToolWindowDevice {
    // Keeps the tables, the card and the host's state together for the tests of the tool windows.
    // Making one resets the host and points the global deviceTables at its own tables, so two of
    // them must not live at the same time.
    peer::DeviceTables tables;
    FakeCard* card;

    ToolWindowDevice()
    {
        quenlib_older_test_reset();
        deviceTables = &tables;
        quenlib_older_test_set_reply_source(answerFromTables);
        // The icons are loaded before any window is opened, since a tool window shows one in its
        // pane.
        po::loadWirelessIcons();
        std::vector<nv::message> notes;
        peer::Path usage{88, 8}, scan{88, 6};
        tables.make(usage, false);
        tables.make(scan, false);
        for (uint32_t f : {2412u, 5180u}) {
            nv::message row;
            row.set(nv::u32_id(1), f);
            // The usage is in tenths of a percent: 125 is shown as 12.5 and 1000 as 100.0. The
            // rows are added in the order in which they must appear.
            row.set(nv::u32_id(2), f == 2412u ? 125u : 1000u);
            tables.add(usage, row, notes);
        }
        for (unsigned int n : {1u, 2u}) {
            // The two results share everything but the frequency, 5180 and 5190, and the name,
            // net1 and net2, which is enough to see which row was chosen.
            nv::message row = deviceObject({{3, 4, 6}, {2, 0xd, 0xe}, {1}, {}});
            row.set(nv::u32_id(4), 5170u + 10 * n);
            row.set(nv::string_id(2), string(("net" + std::to_string(n)).c_str()));
            tables.add(scan, row, notes);
        }
        card = new FakeCard;
        card->acquire();
        card->setID(42);
        card->name = "wlan1";
    }
    ~ToolWindowDevice()
    {
        // The order counts: the reset closes the windows while card and tables are still there,
        // then the producers let go of the card, then the card itself goes. The global pointer is
        // cleared before the member it points to ends.
        quenlib_older_test_reset();
        for (po::ToolProducer* p : card->producers) {
            p->acquire();
            p->release();
        }
        card->release();
        deviceTables = nullptr;
    }
    // `armed` sets the start flag as the button in a card's window does. The flag has no effect
    // for the tools that wait for their Start.
    void open(po::ToolKind kind, bool armed)
    {
        if (armed)
            card->producers[kind]->armStartOnOpen();
        po::openWindow(card->producers[kind], nullptr);
    }
};

// The Frequency Usage and Scan windows as built, with the device's rows,
// each as one recording.
TEST(Wavor2ToolWindows, FrequencyUsageAndScanAsBuilt)
{
    // The load answers the maps' requests, so the rows are there although nothing was started. The
    // first column is how the table is ordered on the device; no sort order is set.
    ToolWindowDevice device;
    device.open(po::TOOL_FREQ, false);
    quenlib_older_test_load();
    EXPECT_EQ(paneDump(), "pane \"Frequency Usage <wlan1>\" icon=302 0,0 destroy-listeners=1 activate-listeners=1\n"
                          "  toolbar flat=1 insets 5,4,3,3\n"
                          "    button 0 \"Start\"\n"
                          "    button 1 \"Stop\"\n"
                          "    button 2 \"Close\"\n"
                          "    lay-out 0\n"
                          "  table flag=0 insets 4,4,0,3 rows=2\n"
                          "    column \"Frequency\" 100\n"
                          "    column \"Usage\" 100\n"
                          "    row | 2412MHz | 12.5 [125/1000]\n"
                          "    row | 5180MHz | 100.0 [1000/1000]\n");
    EXPECT_EQ(quenlib_older_test_pending(), 0) << "a window the host reopens stays idle";

    // Band code 4 shows by its name and the signal as 7, from field 6. The Connect button stands
    // behind a separator after the three common ones.
    device.open(po::TOOL_SCAN, false);
    quenlib_older_test_load();
    EXPECT_EQ(paneDump(), "pane \"Scan <wlan1>\" icon=302 0,0 destroy-listeners=1 activate-listeners=1\n"
                          "  toolbar flat=1 insets 5,4,3,3\n"
                          "    button 0 \"Start\"\n"
                          "    button 1 \"Stop\"\n"
                          "    button 2 \"Close\"\n"
                          "    lay-out 0\n"
                          "    separator 3\n"
                          "    button 4 \"Connect\"\n"
                          "  table flag=0 insets 4,4,0,3 rows=2 open\n"
                          "    column \"Address\" 100\n"
                          "    column \"SSID\" 60\n"
                          "    column \"Band\" 60\n"
                          "    column \"Frequency\" 40\n"
                          "    column \"Signal Strength\" 40\n"
                          "    column \"Radio Name\" 90\n"
                          "    column \"Quendrix Version\" 55\n"
                          "    row | 01:01:02:03:04:05 | net1 | 2.4GHz-G-turbo | 5180 | 7 | s13 | s14\n"
                          "    row | 01:01:02:03:04:05 | net2 | 2.4GHz-G-turbo | 5190 | 7 | s13 | s14\n");
}

// The buttons and the device's replies through the window, as a case
// table: what the host records from the first press on, and whether the
// window is still there (its interface held, its settings registered).
TEST(Wavor2ToolWindows, StartStopCloseAndLateReplies)
{
    // The texts of a start, its success and its stop as the host records them. They are the same
    // steps as in the test of the run alone, now seen from the other side of the window.
    const std::string start = "map-clear 88,8\nrequest 1 88,8 id=42 fields=1\n";
    const std::string running = "pane-title \"Frequency Usage <wlan1> (running)\"\nmap-refresh 88,8\n"
                                "map-polling 88,8 1000 0\n";
    const std::string stop = "pane-title \"Frequency Usage <wlan1>\"\ncommand 2 88,8 id=42 fields=1\n"
                             "map-polling 88,8 0 0\n";
    // What ends a window: its settings are no longer registered and its open requests are
    // withdrawn. "cancel 0" says that none was waiting, "cancel 1" that one was.
    const std::string gone = "persistent-removed 1\ncancel 0\n";
    struct Case {
        const char* what;
        const char* events; // Start, Stop, Close (buttons), ok, error (the oldest request's reply), x (close box)
        std::string recorded;
        bool open;
    } cases[] = {
        {"a start the device takes, then stop", "Start ok Stop", start + running + stop, true},
        {"a refused start", "Start error", start + "error-box \"Frequency Usage Error\" errno=5\n", true},
        {"stop withdraws nothing; the late success is stopped", "Start Stop ok",
         start + "command 2 88,8 id=42 fields=1\n", true},
        {"a late error is let be", "Start Stop error", start, true},
        {"start while running stops first", "Start ok Start", start + running + stop + start, true},
        {"Close while running stops the tool", "Start ok Close", start + running + "pane-close\n" + stop + gone, false},
        {"a closed window hears no reply", "Start Close ok", start + "pane-close\npersistent-removed 1\ncancel 1\n",
         false},
        {"the close box", "x", "persistent-removed 1\ncancel 0\n", false},
        {"stop while idle does nothing", "Stop", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolWindowDevice device;
        // The card's count is taken before the window opens, so the test does not depend on how
        // many producers and requests hold it already.
        const int cardRefs = device.card->getRefcnt();
        device.open(po::TOOL_FREQ, false);
        EXPECT_EQ(device.card->getRefcnt(), cardRefs + 1) << "the window holds its interface";
        // Taken after the window is open; the lines of its making are not part of the cases.
        const size_t from = dump().size();
        std::string events = c.events;
        for (size_t at = 0; at < events.size();) {
            size_t end = events.find(' ', at);
            if (end == std::string::npos)
                end = events.size();
            std::string event = events.substr(at, end - at);
            at = end + 1;
            // "ok" and "error" answer the oldest request that waits; the other words are buttons,
            // except x for the pane's own close box. In "Start Close ok" the request has been
            // withdrawn by the close, so the answer has nobody to go to and adds nothing.
            if (event == "ok" || event == "error")
                quenlib_older_test_answer(event == "ok" ? 0 : 5);
            else if (event == "x")
                EXPECT_EQ(quenlib_older_test_pane_close(), 1);
            else
                EXPECT_EQ(quenlib_older_test_pane_press(event.c_str()), 1) << event;
        }
        EXPECT_EQ(dumpSince(from), c.recorded);
        EXPECT_EQ(quenlib_older_test_panes(), c.open ? 1 : 0);
        EXPECT_EQ(quenlib_older_test_persistents(), c.open ? 1 : 0);
        EXPECT_EQ(device.card->getRefcnt(), cardRefs + (c.open ? 1 : 0)) << "a closed window is let go";
        // A closed window must have no request left. For an open one the number depends on the
        // case and is not checked.
        if (!c.open) {
            EXPECT_EQ(quenlib_older_test_pending(), 0) << "no request waits for a closed window";
        }
    }

    // The armed flag starts the first window at once, and only that one.
    ToolWindowDevice device;
    // The armed window has one request waiting as soon as it is open. It is closed without an
    // answer, and the next window of the same tool must be idle.
    device.open(po::TOOL_FREQ, true);
    EXPECT_EQ(quenlib_older_test_pending(), 1);
    quenlib_older_test_pane_close();
    device.open(po::TOOL_FREQ, false);
    EXPECT_EQ(quenlib_older_test_pending(), 0);
    // A second open of the same tool brings the shown window forward.
    device.open(po::TOOL_FREQ, false);
    EXPECT_EQ(quenlib_older_test_panes(), 1);
    EXPECT_NE(dump().find("open-window wlan- freq 42 -> front"), std::string::npos);
}

// When the host makes no pane the window lets itself go at once: nothing
// stays registered, waiting or holding the interface.
TEST(Wavor2ToolWindows, NoPaneNoWindow)
{
    // The host refuses the pane after the window has already made its map and taken its interface.
    // Both must be given back: the card's count is as before, nothing is registered, and the armed
    // start sent no request.
    ToolWindowDevice device;
    const int cardRefs = device.card->getRefcnt();
    quenlib_older_test_set_no_panes(1);
    const size_t from = dump().size();
    device.open(po::TOOL_FREQ, true);
    device.open(po::TOOL_SCAN, true);
    EXPECT_EQ(dumpSince(from), "map 88,8 flag=0\nmap-request 88,8 0xfe0001=42\nmdi-pane refused\ncancel 0\n"
                               "open-window wlan- freq 42 -> none\n"
                               "map 88,6 flag=0\nmap-request 88,6 0xfe0001=42\nmdi-pane refused\ncancel 0\n"
                               "open-window wlan- scan 42 -> none\n");
    EXPECT_EQ(device.card->getRefcnt(), cardRefs);
    EXPECT_EQ(quenlib_older_test_persistents(), 0);
    EXPECT_EQ(quenlib_older_test_pending(), 0);
}

// The table's layout goes with the host's settings and comes back only
// where it fits; activating the window gives the table the keys.
TEST(Wavor2ToolWindows, LayoutThroughTheHostsSettings)
{
    // A window that nobody has changed saves its built widths, 100 for each of the two columns,
    // and an empty sort order. What is loaded afterwards must be what the next saving gives.
    ToolWindowDevice device;
    device.open(po::TOOL_FREQ, false);
    EXPECT_EQ(savedSettings(1), "colw=64 00 64 00\nsort=\n");
    ASSERT_EQ(quenlib_older_test_persist_load(1, "colw=50 00 20 00\nsort=81\n"), 1);
    EXPECT_EQ(savedSettings(1), "colw=50 00 20 00\nsort=81\n");
    // Saved settings are file data: a count or column that does not fit
    // leaves the table as it is.
    for (const char* bad : {"colw=10 00\nsort=02\n", "colw=10 00 20 00 30 00\nsort=00 80\n", "colw=10\n"}) {
        // Each text is wrong for a table of two columns: one width and a column 2, three widths
        // and a column sorted twice, and half a width. The layout of the good load before must
        // survive all three.
        SCOPED_TRACE(bad);
        ASSERT_EQ(quenlib_older_test_persist_load(1, bad), 1);
        EXPECT_EQ(savedSettings(1), "colw=50 00 20 00\nsort=81\n");
    }
    const size_t from = dump().size();
    EXPECT_EQ(quenlib_older_test_pane_activate(), 1);
    EXPECT_EQ(dumpSince(from), "table-focus\n");
}

// Scan's "Connect" takes the first selected row, opening a row takes that
// row; both point the interface at the row's network.
TEST(Wavor2ToolWindows, ScanConnectsToTheChosenNetwork)
{
    // The device has one interface with a network of its own, and the card is given its id.
    // Whether a connection was made is read from the device's table, not from the plug-in.
    ToolWindowDevice device;
    std::vector<nv::message> notes;
    peer::Path interfaces{20, 0};
    peer::Table& table = device.tables.make(interfaces, false);
    nv::message card;
    card.set(nv::string_id(2003), string("before"));
    card.set(nv::u32_id(2004), 2412u);
    const unsigned int id = device.tables.add(interfaces, card, notes);
    device.card->setID(id);
    device.open(po::TOOL_SCAN, false);
    quenlib_older_test_load();
    // Reads the interface's network and frequency as the device has them now. The reference to the
    // table stays good because no further table is made in this test.
    auto network = [&]() {
        const nv::message& now = table.objects.at(0);
        return std::string(now.get(nv::string_id(2003), string("")).c_str()) + " " +
               std::to_string(now.get(nv::u32_id(2004), 0u));
    };
    size_t from = dump().size();
    EXPECT_EQ(quenlib_older_test_pane_press("Connect"), 1);
    EXPECT_EQ(dumpSince(from), "") << "nothing selected";
    // 999 is no row of the map. Selected alone it must give no command, the same as an empty
    // selection.
    const unsigned int missing = 999, both[] = {2, 1};
    quenlib_older_test_pane_select(&missing, 1);
    EXPECT_EQ(quenlib_older_test_pane_press("Connect"), 1);
    EXPECT_EQ(dumpSince(from), "") << "no such row";
    EXPECT_EQ(network(), "before 2412");
    // The selection is row 2 and then row 1; the first of them counts, so the interface goes to
    // net2 on 5190.
    quenlib_older_test_pane_select(both, 2);
    EXPECT_EQ(quenlib_older_test_pane_press("Connect"), 1);
    EXPECT_EQ(network(), "net2 5190");
    // Opening takes a position in the table and not an id: position 0 is net1. It ignores the
    // selection, which still is 2 and 1.
    EXPECT_EQ(quenlib_older_test_pane_open_row(0), 1);
    EXPECT_EQ(network(), "net1 5180");
    // Both ways send the same command with four fields, once each.
    const std::string change = "command 0xfe0003 20,0 id=" + std::to_string(id) + " fields=4\n";
    EXPECT_EQ(dumpSince(from), change + change);
}

// The Alignment window: built as the table says, idle whoever opened it,
// its optional columns empty where the device marks a value absent, and
// "Settings..." opening the device's one settings form for every alignment
// window (none when the host holds no settings).
TEST(Wavor2ToolWindows, AlignmentIdleWithOneSharedSettingsForm)
{
    {
        // The inner block ends the first device before the second is made, because both use the
        // same global and the same host.
        ToolWindowDevice device;
        std::vector<nv::message> notes;
        peer::Path alignment{88, 5};
        device.tables.make(alignment, false);
        const unsigned int absent = po::OPT_COLUMN_ABSENT;
        nv::message ap = deviceObject({{102, 103, 104, 105, 106, 107}, {101}, {100}, {108}});
        // 1234 is shown as 12.34, so the times are in hundredths. The two columns marked absent
        // are left blank, unlike the second row, whose missing fields were reset and show as 0.
        ap.set(nv::u32_id(103), 1234u);
        ap.set(nv::u32_id(106), absent);
        ap.set(nv::u32_id(107), absent);
        device.tables.add(alignment, ap, notes);
        device.tables.add(alignment, deviceObject({{102, 105}, {101}, {100}, {}}), notes);
        po::constructWavor2();
        quenlib_older_test_start();

        // The producer is armed, but the alignment tool does not take the flag. The recording has
        // the settings' refresh, the map and the pane, and no request.
        size_t from = dump().size();
        device.open(po::TOOL_ALIGN, true);
        EXPECT_EQ(dumpSince(from), "holder-refresh 88,5\nmap 88,5 flag=0\nmap-request 88,5 0xfe0001=42\npersistent 1\n"
                                   "open-window wlan- align 42 -> pane\n")
            << "the settings are fetched once, and the window stays idle";
        quenlib_older_test_load();
        EXPECT_EQ(paneDump(), "pane \"Alignment <wlan1>\" icon=302 0,0 destroy-listeners=1 activate-listeners=1\n"
                              "  toolbar flat=1 insets 5,4,3,3\n"
                              "    button 0 \"Start\"\n"
                              "    button 1 \"Stop\"\n"
                              "    button 2 \"Close\"\n"
                              "    separator 3\n"
                              "    button 4 \"Settings...\"\n"
                              "    lay-out 0\n"
                              "  table flag=0 insets 4,4,0,3 rows=2\n"
                              "    column \"Address\" 100\n"
                              "    column \"SSID\" 60\n"
                              "    column \"Rx Quality\" 45\n"
                              "    column \"Avg. Rx Quality\" 55\n"
                              "    column \"Last Rx\" 55\n"
                              "    column \"Tx Quality\" 45\n"
                              "    column \"Last Tx\" 55\n"
                              "    column \"Correct\" 50\n"
                              "    row | 64:01:02:03:04:05 | s101 | 103 | 105 | 12.34 |  |  | 106%\n"
                              "    row | 64:01:02:03:04:05 | s101 | 103 | 0 | 0.00 | 0 | 0.00 | 106%\n");
        EXPECT_EQ(quenlib_older_test_pending(), 0);

        from = dump().size();
        // The settings belong to the device and not to the card, so the form is opened for the
        // holder on 88,5 with id 0.
        EXPECT_EQ(quenlib_older_test_pane_press("Settings..."), 1);
        EXPECT_EQ(dumpSince(from), "open-window holder- 88,5 0 -> form\n");
        const std::string form = formDump();
        if (const char* dir = getenv("ZV_ARTIFACTS"))
            std::ofstream(std::string(dir) + "/wavor2-alignment-settings.form", std::ios::binary) << form;
        EXPECT_EQ(form, wavor2Golden("alignment_settings.form"));
        // The rows for the audio limits are signed: the smallest and the largest 32-bit number are
        // accepted and the one above refused. The frame size begins at 200 and ends before 1501.
        const struct {
            const char* caption;
            const char* typed;
            int taken;
        } entries[] = {
            {"Frame Size", "199", 0},
            {"Frame Size", "200", 1},
            {"Frame Size", "1501", 0},
            {"Frames per Second", "0", 0},
            {"Frames per Second", "100", 1},
            {"Audio Min", "-2147483648", 1},
            {"Audio Max", "2147483648", 0},
            {"Audio Max", "", 0},
            {"Audio Max", "2147483647", 1},
            {"Filter MAC Address", "", 0},
            {"Audio Monitor", "00:0C:42:0A:0B:0C", 1},
        };
        for (const auto& e : entries) {
            SCOPED_TRACE(std::string(e.caption) + " <- " + e.typed);
            EXPECT_EQ(quenlib_older_test_form_type(e.caption, e.typed), e.taken);
        }

        // Another alignment window takes the same producer: the form comes to
        // the front instead of a second one.
        quenlib_older_test_pane_close();
        // A new window for the same card asks the same holder. The host already shows its form and
        // answers "front".
        device.open(po::TOOL_ALIGN, false);
        from = dump().size();
        EXPECT_EQ(quenlib_older_test_pane_press("Settings..."), 1);
        EXPECT_EQ(dumpSince(from), "open-window holder- 88,5 0 -> front\n");
        quenlib_older_test_form_close();
        quenlib_older_test_pane_close();
        po::setCurrentWirelessService(nullptr);
    }
    // Without a settings holder the button does nothing.
    ToolWindowDevice bare;
    // Without holders there are no settings to open. The window must still be made with its
    // button, and the press must do nothing.
    quenlib_older_test_set_null_factories(4);
    po::constructWavor2();
    bare.open(po::TOOL_ALIGN, false);
    size_t from = dump().size();
    EXPECT_EQ(quenlib_older_test_pane_press("Settings..."), 1);
    EXPECT_EQ(dumpSince(from), "");
    quenlib_older_test_pane_close();
    po::setCurrentWirelessService(nullptr);
}

// The sniffed packets window: one table over the producer's map, the
// interface by name, codes without a name as the host shows them, and a
// second window over the same map.
TEST(Wavor2Windows, SniffedPacketsWindow)
{
    // Two packets are put on the device: one whose codes all have names, and one with codes that
    // do not. The window opens through the service's producer.
    quenlib_older_test_reset();
    peer::DeviceTables tables;
    deviceTables = &tables;
    quenlib_older_test_set_reply_source(answerFromTables);
    std::vector<nv::message> notes;
    nv::message card;
    card.set(nv::u32_id(2), 35u);
    card.set(nv::u32_id(0x7d1), 1u);
    card.set(nv::string_id(1), string("wlan1"));
    tables.make(peer::Path{20, 0}, false);
    const unsigned int cardId = tables.add(peer::Path{20, 0}, card, notes);
    peer::Path packets{88, 9};
    tables.make(packets, false);
    nv::message beacon;
    beacon.set(nv::bool_id(1), true);
    // 12345 milliseconds show as 12.345s, and rate code 15 as 54Mbps.
    beacon.set(nv::u32_id(0xb), 12345u);
    beacon.set(nv::u32_id(2), cardId);
    beacon.set(nv::u32_id(4), 3u);
    beacon.set(nv::u32_id(3), 2412u);
    beacon.set(nv::u32_id(5), 15u);
    beacon.set(nv::u32_id(6), static_cast<uint32_t>(-60));
    nv::byte_vector dst, src;
    for (unsigned char b : {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
        dst.push_back(b);
    for (unsigned char b : {0x00, 0x0C, 0x42, 0x0A, 0x0B, 0x0C})
        src.push_back(b);
    beacon.set(nv::raw_id(8), dst);
    beacon.set(nv::raw_id(7), src);
    beacon.set(nv::u32_id(9), 8u);
    tables.add(packets, beacon, notes);
    // A copy with five fields changed. Interface 999 is not in the table, so its number is shown
    // instead of a name, and the same goes for band 9, rate 5 and type 6.
    nv::message odd = beacon; // codes without names, an interface that is gone
    odd.set(nv::bool_id(1), false);
    odd.set(nv::u32_id(2), 999u);
    odd.set(nv::u32_id(4), 9u);
    odd.set(nv::u32_id(5), 5u);
    odd.set(nv::u32_id(9), 6u);
    tables.add(packets, odd, notes);
    po::constructWavor2();
    quenlib_older_test_start();
    po::PacketsWindowProducer* producer = po::currentWirelessService()->packetsProducer();
    ASSERT_NE(producer, nullptr);
    size_t from = dump().size();
    po::openWindow(producer, nullptr);
    EXPECT_EQ(dumpSince(from), "open-window wlan- packs 4294967295 -> table\n");
    quenlib_older_test_load();
    const std::string window = windowDump();
    EXPECT_EQ(window, "table-window \"Sniffed Wireless Packets\" tabbed=0\n"
                      "tab \"\" flag=0 rows=2\n"
                      "  column \"Time\" 60\n"
                      "  column \"Interface\" 45\n"
                      "  column \"Band\" 60\n"
                      "  column \"Frequency\" 40\n"
                      "  column \"Signal Strength\" 45\n"
                      "  column \"Rate\" 50\n"
                      "  column \"Dst.\" 115\n"
                      "  column \"Src.\" 115\n"
                      "  column \"Type\" 65\n"
                      "  row | 12.345s | wlan1 | 2.4GHz-G | 2412MHz | -60dBm | 54Mbps | FF:FF:FF:FF:FF:FF | "
                      "00:0C:42:0A:0B:0C | beacon\n"
                      "  row | 12.345s | 999 | 9 | 2412MHz | -60dBm | 5 | FF:FF:FF:FF:FF:FF | 00:0C:42:0A:0B:0C | 6\n");
    // Opened again, the window shows the producer's one map.
    from = dump().size();
    // The window made anew must show the same rows without another load, since the map and its
    // rows belong to the producer and outlive the first window.
    po::openWindow(producer, nullptr);
    EXPECT_EQ(dumpSince(from), "open-window wlan- packs 4294967295 -> table\n");
    EXPECT_EQ(windowDump(), window);
    quenlib_older_test_window_close();
    po::setCurrentWirelessService(nullptr);
    quenlib_older_test_set_reply_source(nullptr);
    deviceTables = nullptr;
    quenlib_older_test_reset();
}

// The Snooper window: its two tabs over the combined maps (columns shown
// only on the rows they belong to), the start, the device's reply with
// each map told the interface and polled, a rename heard from the
// interface's owner until the close, the stop, the settings form, and
// each table's layout under its own name.
TEST(Wavor2ToolWindows, SnooperTabsRunRenameSettingsAndLayout)
{
    // The snooper differs from the other tools: three maps instead of one, no start on opening,
    // and a window that listens to its interface. The test goes through one window's life and
    // compares each step's lines.
    ToolWindowDevice device;
    std::vector<nv::message> notes;
    // Makes a message from pairs of id and number, for rows where the values matter and id plus 1
    // would not do.
    auto row = [](std::initializer_list<std::pair<unsigned int, uint32_t>> numbers) {
        nv::message m;
        for (const auto& n : numbers)
            m.set(nv::u32_id(n.first), n.second);
        return m;
    };
    nv::byte_vector ap(6, 0x0A), client(6, 0x0C);
    peer::Path frequencies{88, 11}, networks{88, 12}, stations{88, 13};
    device.tables.make(frequencies, false);
    device.tables.make(networks, false);
    device.tables.make(stations, false);
    device.tables.add(frequencies, row({{1, 2412}, {2, 3}, {3, 250}, {4, 1}, {5, 2}, {6, 54000000}}), notes);
    nv::message network = row({{1, 2412}, {2, 3}, {0x71, 200}, {0x72, 500}, {0x73, 2}, {0x74, 1500}});
    network.set(nv::raw_id(0x64), ap);
    network.set(nv::string_id(0x6e), string("netA"));
    device.tables.add(networks, network, notes);
    nv::message station = row({{1, 2412}, {0xcd, static_cast<uint32_t>(-70)}, {0xce, 100}, {0xcf, 300}, {0xd0, 999}});
    station.set(nv::raw_id(0xc8), client);
    station.set(nv::string_id(0x6e), string("netA"));
    device.tables.add(stations, station, notes);
    po::constructWavor2();
    quenlib_older_test_start();
    // Without an owner the card could not report a rename. The interface map is made its owner,
    // and the window subscribes there to id 42.
    device.card->setOwner(po::getInterfaceMap());
    const int cardRefs = device.card->getRefcnt();

    size_t from = dump().size();
    device.open(po::TOOL_SNOOP, true);
    // The three maps are made with the window and then joined in pairs: frequencies with networks
    // for the first tab, networks with stations for the second. The middle map serves both.
    EXPECT_EQ(dumpSince(from),
              "subscribe 20,0 42\nmap 88,11 flag=0\nmap-flag 88,11 1\nmap 88,12 flag=0\nmap-flag 88,12 1\n"
              "map 88,13 flag=0\nmap-flag 88,13 1\npersistent 1\ncombined-map 88,11 88,12\n"
              "combined-map 88,12 88,13\nopen-window wlan- snoop 42 -> pane\n")
        << "the snooper waits for Start";
    EXPECT_EQ(device.card->getRefcnt(), cardRefs + 1);
    EXPECT_EQ(quenlib_older_test_pending(), 0);

    from = dump().size();
    EXPECT_EQ(quenlib_older_test_pane_press("Start"), 1);
    EXPECT_EQ(quenlib_older_test_answer(0), 1);
    // The interface's id is given to the maps only after the device has agreed. 0x2710 is 10000,
    // the field by which the request named it. The frequencies are polled with option 0, networks
    // and stations with 65541.
    EXPECT_EQ(dumpSince(from), "request 1 88,10 fields=1\n"
                               "map-request 88,11 0x8002710=42\nmap-refresh 88,11\nmap-polling 88,11 1000 0\n"
                               "map-request 88,12 0x8002710=42\nmap-refresh 88,12\nmap-polling 88,12 1000 65541\n"
                               "map-request 88,13 0x8002710=42\nmap-refresh 88,13\nmap-polling 88,13 1000 65541\n"
                               "pane-title \"Snooper <wlan1> (running)\"\n");
    quenlib_older_test_load();
    const std::string pane = paneDump();
    if (const char* dir = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(dir) + "/wavor2-snooper.pane", std::ios::binary) << pane;
    EXPECT_EQ(pane, wavor2Golden("snooper.pane"));

    // A rename reported by the interface's owner shows at once; a change
    // that leaves the title as it is sets nothing.
    device.card->name = "wlan7";
    from = dump().size();
    EXPECT_EQ(quenlib_older_test_object_changed(42), 1);
    EXPECT_EQ(quenlib_older_test_object_changed(42), 1);
    EXPECT_EQ(dumpSince(from), "pane-title \"Snooper <wlan7> (running)\"\n");

    // Each table keeps its layout under its own name; one that does not
    // fit its table is left out, the other still taken.
    EXPECT_EQ(savedSettings(1), "net.colw=46 00 32 00 69 00 41 00 50 00 50 00 46 00 23 00 23 00\nnet.sort=\n"
                                "sta.colw=46 00 6e 00 41 00 3c 00 50 00 50 00 46 00 23 00\nsta.sort=\n");
    // The network table gets widths for one column, which do not fit, and a sort order that does;
    // the station table gets only a sort order. Both orders are taken and all widths stay.
    ASSERT_EQ(quenlib_older_test_persist_load(1, "net.colw=10 00\nnet.sort=01\nsta.sort=82\n"), 1);
    EXPECT_EQ(savedSettings(1), "net.colw=46 00 32 00 69 00 41 00 50 00 50 00 46 00 23 00 23 00\nnet.sort=01\n"
                                "sta.colw=46 00 6e 00 41 00 3c 00 50 00 50 00 46 00 23 00\nsta.sort=82\n");

    from = dump().size();
    // The settings are refreshed when the button is pressed, while the alignment window does so
    // when it opens.
    EXPECT_EQ(quenlib_older_test_pane_press("Settings..."), 1);
    EXPECT_EQ(dumpSince(from), "holder-refresh 88,10\nopen-window holder- 88,10 0 -> form\n");
    EXPECT_EQ(formDump(), "object-window \"Snooper Settings\" flag=0 groups=0 finished=1\n"
                          "  \"Multiple Channels\" boolean = no\n"
                          "  \"Channel Time\" number/10 0..4294967295 \"ms\" = 0 ms\n"
                          "  break\n"
                          "  \"Receive Errors\" boolean = no\n");
    quenlib_older_test_form_close();

    from = dump().size();
    EXPECT_EQ(quenlib_older_test_pane_press("Close"), 1);
    // Closing stops a running snooper first: command 2, the request withdrawn and the three polls
    // ended. The title is still set once, without "(running)", before the subscription and the
    // settings go.
    EXPECT_EQ(dumpSince(from), "pane-close\ncommand 2 88,10 fields=1\ncancel 0\n"
                               "map-polling 88,11 0 0\nmap-polling 88,12 0 0\nmap-polling 88,13 0 0\n"
                               "pane-title \"Snooper <wlan7>\"\nunsubscribe 20,0 42\npersistent-removed 1\ncancel 0\n");
    EXPECT_EQ(quenlib_older_test_panes(), 0);
    EXPECT_EQ(device.card->getRefcnt(), cardRefs) << "a closed window is let go";
    EXPECT_EQ(quenlib_older_test_subscriptions(), 0);
    EXPECT_EQ(quenlib_older_test_object_changed(42), 0) << "a closed window hears no rename";
    // The owner is taken away before the service and the host go, so that the card does not point
    // to a map that has ended.
    device.card->setOwner(nullptr);
    po::setCurrentWirelessService(nullptr);
}

// The object windows of a snooped network and of two stations, one heard
// with everything and one with only its address, as one recording. Their
// maps live only while a Snooper window is open, so the rows are opened
// through that window; every row is shown only, and a frequency has no
// window.
TEST(Wavor2Windows, SnooperNetworkAndStationForms)
{
    ToolWindowDevice device;
    std::vector<nv::message> notes;
    // Like the helper in the test before, with texts and flags as well. Flags are listed only when
    // true; a row then shows the missing ones as not set.
    auto row = [](std::initializer_list<std::pair<unsigned int, uint32_t>> numbers,
                  std::initializer_list<std::pair<unsigned int, const char*>> texts,
                  std::initializer_list<unsigned int> flags) {
        nv::message m;
        for (const auto& n : numbers)
            m.set(nv::u32_id(n.first), n.second);
        for (const auto& t : texts)
            m.set(nv::string_id(t.first), string(t.second));
        for (unsigned int f : flags)
            m.set(nv::bool_id(f), true);
        return m;
    };
    auto mac = [](std::initializer_list<unsigned char> bytes) {
        nv::byte_vector v;
        for (unsigned char b : bytes)
            v.push_back(b);
        return v;
    };
    const nv::byte_vector ap = mac({0x00, 0x0C, 0x42, 0x0A, 0x0B, 0x0C}), client = mac({0x00, 0x0C, 0x42, 1, 2, 3});
    peer::Path frequencies{88, 11}, networks{88, 12}, stations{88, 13};
    device.tables.make(frequencies, false);
    device.tables.make(networks, false);
    device.tables.make(stations, false);
    device.tables.add(frequencies, row({{1, 5180}, {2, 1}, {3, 250}}, {}, {}), notes);
    // Supported rates carry code 5, which has no name.
    nv::message network = row({{1, 5180},
                               {2, 1},
                               {0x6f, 1},
                               {0x69, 100},
                               {0x66, 250},
                               {0x77, 8},
                               {0x70, static_cast<uint32_t>(-61)},
                               {0x6d, 3},
                               {0x6b, 0xF12F},
                               {0x6c, 0x0101},
                               {0x6a, 0x31},
                               {0x79, 0x5},
                               {0x7c, 1600},
                               {0x7d, 2},
                               {0x73, 3},
                               {0x71, 125},
                               {0x72, 40},
                               {0x74, 54000000}},
                              {{0x6e, "netA"}, {0x7a, "ap-north"}, {0x7b, "not shown"}}, {0x78, 0x68, 0x65, 0x75});
    network.set(nv::raw_id(0x64), ap);
    device.tables.add(networks, network, notes);
    nv::message station = row({{0xc9, 1},
                               {1, 5180},
                               {0xcc, 1},
                               {0xe0, 1234},
                               {0xcd, static_cast<uint32_t>(-70)},
                               {0xce, 5},
                               {0xcf, 1000},
                               {0xd0, 2500000},
                               {0xca, 4},
                               {0xd7, 0x1008},
                               {0xd8, 0x11},
                               {0xd3, 0x12},
                               {0xdd, 0x3},
                               {0xde, 7},
                               {0xe1, 0x4},
                               {0xda, 10000},
                               {0xdb, 3},
                               {0xdc, 2000}},
                              {{0x6e, "netA"}, {0xd4, "sta1"}, {0xd5, "6.1"}}, {0xdf, 0xd2, 0xd1});
    station.set(nv::raw_id(0xc8), client);
    station.set(nv::raw_id(0x64), ap);
    device.tables.add(stations, station, notes);
    nv::message lone;
    // A station with nothing but an address: every other row of its form shows a default or stays
    // empty. It is the second row of its table and opened last.
    lone.set(nv::raw_id(0xc8), mac({0x02, 0, 0, 0, 0, 0x09}));
    device.tables.add(stations, lone, notes);
    po::constructWavor2();
    quenlib_older_test_start();
    device.card->setOwner(po::getInterfaceMap());
    // The maps belong to the window, so before it is open the host has no such table and answers
    // 0.
    EXPECT_EQ(quenlib_older_test_open_object("88,12", 0), 0) << "no Snooper window, no map";

    device.open(po::TOOL_SNOOP, false);
    quenlib_older_test_load();
    EXPECT_EQ(quenlib_older_test_open_object("88,11", 0), 0) << "a frequency has no window";
    std::string forms;
    for (const auto& opened :
         std::vector<std::pair<const char*, unsigned int>>{{"88,12", 0}, {"88,13", 0}, {"88,13", 1}}) {
        // The three forms are opened one after the other and gathered in one text. Two rows are
        // typed into each time, one text and one scaled number, and both must refuse.
        ASSERT_EQ(quenlib_older_test_open_object(opened.first, opened.second), 1) << opened.first;
        forms += formDump();
        EXPECT_EQ(quenlib_older_test_form_type("SSID", "x"), 0) << "every row is shown only";
        EXPECT_EQ(quenlib_older_test_form_type("Use of Freq.", "1.5 %"), 0);
        quenlib_older_test_form_close();
    }
    if (const char* dir = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(dir) + "/wavor2-snooper-rows.form", std::ios::binary) << forms;
    EXPECT_EQ(forms, wavor2Golden("snooper_rows.form"));

    EXPECT_EQ(quenlib_older_test_pane_press("Close"), 1);
    device.card->setOwner(nullptr);
    po::setCurrentWirelessService(nullptr);
}

// The Sniffer window: the host's action window over the card's counters
// with the host's Start and Stop (the action's commands with the card's
// id), the save doit's form (an empty file name refused, "Save" sends
// command 5 with the name), the settings form whose streaming rows show
// while streaming is on, and "Packets...". The three forms are one golden
// recording.
TEST(Wavor2ToolWindows, SnifferActionSaveAndSettingsForms)
{
    // The sniffer has no window of its own: the host shows the action's counters and buttons, and
    // the plug-in adds further buttons. The forms that follow are opened from it and added to one
    // recording.
    ToolWindowDevice device;
    po::constructWavor2();
    quenlib_older_test_start();
    std::string forms;
    // Each counter distinct, so that a row bound to another shows it.
    po::SnifferCounters* counters =
        static_cast<po::SnifferCounters*>(device.card->producers[po::TOOL_SNIFF]->action()->result());
    // The members in the order of the fields 1 to 11. Each gets its place in the list as value, so
    // a row bound to a wrong counter shows a wrong number.
    unsigned int* fields[] = {&counters->processedPackets,
                              &counters->fileSize,
                              &counters->fileSavedPackets,
                              &counters->fileOverLimitPackets,
                              &counters->memorySize,
                              &counters->memorySavedPackets,
                              &counters->memoryOverLimitPackets,
                              &counters->streamDroppedPackets,
                              &counters->streamSentPackets,
                              &counters->fileLimit,
                              &counters->memoryLimit};
    for (unsigned int i = 0; i < sizeof fields / sizeof fields[0]; ++i)
        *fields[i] = i + 1;
    // Two sizes are replaced with numbers that need a unit: 1536 bytes, one and a half times 1024,
    // and five times 1048576.
    counters->fileSize = 3 * 1024 / 2;
    counters->memorySize = 5u << 20;

    size_t from = dump().size();
    device.open(po::TOOL_SNIFF, true);
    EXPECT_EQ(dumpSince(from), "open-window wlan- sniff 42 -> form\n") << "the host runs the action on Start only";
    forms += formDump();
    from = dump().size();
    EXPECT_EQ(quenlib_older_test_form_press("Start"), 1);
    EXPECT_EQ(quenlib_older_test_form_press("Stop"), 1);
    EXPECT_EQ(quenlib_older_test_form_type("Processed Packets", "5"), 0) << "counters are shown only";
    // Start and Stop are the commands 1 and 2 on 88,9 with the card's id as the one field. The
    // refused typing between them and the comparison adds no line.
    EXPECT_EQ(dumpSince(from), "command 1 88,9 id=42 fields=1\ncommand 2 88,9 id=42 fields=1\n");

    from = dump().size();
    EXPECT_EQ(quenlib_older_test_form_press("Save..."), 1);
    EXPECT_EQ(dumpSince(from), "open-window doit doit 4294967295 -> form\n");
    forms += formDump();
    EXPECT_EQ(quenlib_older_test_form_type("File Name", ""), 0) << "a file needs a name";
    // The name is typed into the request's record, and "Save" sends that record: command 5 with
    // the name as its single field, without the card's id.
    EXPECT_EQ(quenlib_older_test_form_type("File Name", "air.cap"), 1);
    from = dump().size();
    EXPECT_EQ(quenlib_older_test_form_press("Save"), 1);
    EXPECT_EQ(dumpSince(from), "command 5 88,9 fields=1\n");
    EXPECT_NE(formDump().find("\"File Name\" string 1..4294967295 = air.cap"), std::string::npos);

    from = dump().size();
    // The sniffer's window is still there behind the form for saving, so opening it brings it to
    // the front before its next button can be pressed.
    device.open(po::TOOL_SNIFF, false);
    EXPECT_EQ(quenlib_older_test_form_press("Settings..."), 1);
    EXPECT_EQ(dumpSince(from),
              "open-window wlan- sniff 42 -> front\nholder-refresh 88,9\nopen-window holder- 88,9 0 -> form\n");
    forms += formDump();
    // The channel time is kept in hundredths of a second: 0.5 is 50 and 1.25 is 125, while 0.125
    // is no whole number of them. 42949672.96 would be 4294967296, one more than fits in 32 bits.
    // An address needs four parts without leading zeros, each up to 255.
    const struct {
        const char* caption;
        const char* typed;
        int taken;
    } entries[] = {
        {"Channel Time", "0.5", 1},          {"Channel Time", "1.25 s", 1},
        {"Channel Time", "0.125", 0},        {"Channel Time", "-1", 0},
        {"Channel Time", "42949672.96", 0},  {"Streaming Enabled", "yes", 1},
        {"Streaming Server", "10.0.0.1", 1}, {"Streaming Server", "256.0.0.1", 0},
        {"Streaming Server", "10.0.1", 0},   {"Streaming Server", "10.0.0.01", 0},
        {"Streaming Max. Rate", "500", 1},   {"Streaming Enabled", "no", 1},
    };
    for (const auto& e : entries)
        EXPECT_EQ(quenlib_older_test_form_type(e.caption, e.typed), e.taken) << e.caption << " " << e.typed;
    // Streaming was switched off last, so its rows are hidden. They are still in the text with the
    // values typed before, which come back when streaming is switched on again.
    const std::string typed = formDump();
    EXPECT_NE(typed.find("\"Channel Time\" scaled-interval /100 0..4294967295 \"s\" = 1.25 s"), std::string::npos);
    EXPECT_NE(typed.find("(hidden) [G1] \"Streaming Server\" optional ip-address = 10.0.0.1"), std::string::npos)
        << "hidden rows keep their values";
    EXPECT_NE(typed.find("(hidden) [G1] \"Streaming Max. Rate\" optional number/10 0..4294967295 \"p/s\" = 500 p/s"),
              std::string::npos);

    device.open(po::TOOL_SNIFF, false);
    from = dump().size();
    EXPECT_EQ(quenlib_older_test_form_press("Packets..."), 1);
    // Only the first 22 characters are compared, up to "pack"; what follows in the recording is
    // not looked at here.
    EXPECT_EQ(dumpSince(from).substr(0, 22), "open-window wlan- pack");

    if (const char* dir = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(dir) + "/wavor2-sniffer.form", std::ios::binary) << forms;
    EXPECT_EQ(forms, wavor2Golden("sniffer.form"));
    quenlib_older_test_form_close();
    quenlib_older_test_window_close();
    po::setCurrentWirelessService(nullptr);
}

// The window's side of a FrequencyEnum: the band row, the hardware record
// and what the enumeration asks of them.
class RecordingFrequencySources : public po::IFrequencySources {
public:
    // The log has one line per call that reaches outward: watch, unwatch and fetch. The band and
    // the record are plain members that a test changes between two questions, as the window's rows
    // would.
    std::string log;
    unsigned int band = 3;
    po::WirelessHardwareInfo* record = nullptr;

    unsigned int currentBand() override { return band; }
    const po::WirelessHardwareInfo* hardware() override { return record; }
    void watch(po::FrequencyEnum*, bool on) override { log += on ? "watch\n" : "unwatch\n"; }
    void fetchHardware() override { log += "fetch\n"; }
};

// A listener that counts the references and events it gets. It does not delete itself at 0, so it
// can live on the stack and be asked for its count after it was let go.
class CountingEnumListener : public po::IEnumListener {
public:
    po::IBase* acquire() override
    {
        ++refs;
        return this;
    }
    void release() override { --refs; }
    int getRefcnt() const override { return refs; }
    void enumChanged(po::IBase* event) override
    {
        ++events;
        EXPECT_NE(event, nullptr);
        // Lets a listener leave in the middle of being told. The enumeration then changes its list
        // while it is going through it, which is what happens when a window closes on a change.
        if (leaveWhenTold)
            leaveWhenTold->removeListener(this);
    }
    int refs = 0;
    int events = 0;
    po::FrequencyEnum* leaveWhenTold = nullptr;
};

// The vector holds a 77 before the call. getValues must replace what is there, so a 77 in the
// result would show that it only appends.
std::vector<unsigned int> valuesOf(po::IEnum* e)
{
    po::vector<unsigned int> values;
    values.push_back(77);
    e->getValues(values);
    return std::vector<unsigned int>(values.begin(), values.end());
}

TEST(Wavor2Card, FrequencyEnumValuesFollowTheBandAndTheHardware)
{
    RecordingFrequencySources sources;
    // The enumeration keeps a reference to its sources, so they are declared first and outlive it.
    po::FrequencyEnum* frequencies = new po::FrequencyEnum(sources);
    frequencies->acquire();
    EXPECT_EQ(valuesOf(frequencies), std::vector<unsigned int>()) << "no hardware record yet";
    po::WirelessHardwareInfo hardware;
    for (unsigned int v : {2412u, 0u, 2417u, 5u, 2422u})
        hardware.frequencies[3].push_back(v);
    // List 0 gets one pair and list 3 two and a half. Band 1 has an empty list and band 9 none at
    // all; both give no values.
    hardware.frequencies[0].push_back(2312);
    hardware.frequencies[0].push_back(1);
    sources.record = &hardware;
    const struct {
        unsigned int band;
        std::vector<unsigned int> values;
    } cases[] = {{3, {2412, 2417}}, {100, {2412, 2417}}, {0, {2312}}, {1, {}}, {9, {}}};
    for (const auto& c : cases) {
        sources.band = c.band;
        EXPECT_EQ(valuesOf(frequencies), c.values) << c.band;
    }
    po::string name;
    // A name is given for any number, listed or not, so a value that the band no longer offers can
    // still be shown.
    EXPECT_TRUE(frequencies->getName(5180, name));
    EXPECT_STREQ(name.c_str(), "5180");
    EXPECT_TRUE(frequencies->getName(4294967295u, name));
    EXPECT_STREQ(name.c_str(), "4294967295");
    // Asking for values and names must not subscribe to anything; that is left to addListener.
    EXPECT_EQ(sources.log, "") << "listing watches nothing";
    frequencies->release();
}

TEST(Wavor2Card, FrequencyEnumWatchesOnlyWhileListenedTo)
{
    quenlib_older_test_reset();
    RecordingFrequencySources sources;
    po::FrequencyEnum* frequencies = new po::FrequencyEnum(sources);
    frequencies->acquire();
    // Three listeners: two that register and one that never does. Nobody listens at first, so a
    // change makes no event.
    CountingEnumListener a, b, stranger;
    frequencies->hardwareOrBandChanged();
    EXPECT_EQ(dump(), "") << "no event without listeners";

    // The first listener starts the watching and the second adds none. Each is held with one
    // reference while it is in the list.
    frequencies->addListener(&a);
    EXPECT_EQ(sources.log, "watch\n");
    frequencies->addListener(&b);
    EXPECT_EQ(sources.log, "watch\n") << "the sources are watched once";
    EXPECT_EQ(a.refs + b.refs, 2);

    frequencies->hardwareOrBandChanged();
    EXPECT_EQ(a.events, 1);
    EXPECT_EQ(b.events, 1);
    // One event object is made and passed to both listeners; the recording has a single line for
    // it.
    EXPECT_EQ(dump(), "enum-event 4 0xffffffff 0\n") << "one reset event for all";
    frequencies->interfaceChanged();
    EXPECT_EQ(sources.log, "watch\nfetch\n") << "the interface changed: the record is fetched again";

    // A listener that never registered changes nothing while others do.
    frequencies->removeListener(&stranger);
    EXPECT_EQ(stranger.refs, 0);
    frequencies->hardwareOrBandChanged();
    EXPECT_EQ(a.events, 2);
    EXPECT_EQ(b.events, 2);
    EXPECT_EQ(sources.log, "watch\nfetch\n");

    // One listener remains after this, so the sources stay watched. Only the removal of the last
    // one ends it.
    frequencies->removeListener(&a);
    EXPECT_EQ(sources.log, "watch\nfetch\n");
    EXPECT_EQ(a.refs, 0);
    // The last listener leaves while it is told: the watching ends.
    b.leaveWhenTold = frequencies;
    frequencies->hardwareOrBandChanged();
    EXPECT_EQ(a.events, 2);
    EXPECT_EQ(b.events, 3);
    EXPECT_EQ(b.refs, 0);
    EXPECT_EQ(sources.log, "watch\nfetch\nunwatch\n");

    // Ending with listeners still there lets them and the sources go.
    frequencies->addListener(&a);
    frequencies->release();
    EXPECT_EQ(a.refs, 0);
    EXPECT_EQ(sources.log, "watch\nfetch\nunwatch\nwatch\nunwatch\n");
    quenlib_older_test_reset();
}

TEST(Wavor2CardDeathTest, FrequencyEnumRemovingFromNoListenersIsAPluginFault)
{
    // EXPECT_DEATH runs the call in a child process and compares what it prints with a pattern, so
    // the brackets of the asserted expression are escaped. With the list empty, removing is an
    // error of the caller, whereas a stranger among others is let pass.
    RecordingFrequencySources sources;
    po::FrequencyEnum frequencies(sources);
    CountingEnumListener a;
    EXPECT_DEATH(frequencies.removeListener(&a), "ASSERT in wireless: !lstns.empty\\(\\)");
}

// A snooper run's host that writes down what the run asks of it; its
// window title is kept so that a retitle to the same text shows as none.
class RecordingSnooperHost : public po::ISnooperRunHost {
public:
    // The log takes one line per call, as in the host for the other tools. The title is kept
    // besides, because the run asks for it and compares before it sets a new one.
    std::string log;
    std::string name = "wlan1";
    std::string windowTitle = "Snooper <wlan1>";

    void request(unsigned int command, const unsigned int* path, const po::nv::message& record) override
    {
        log += "request " + commandText(command, path, record);
    }
    void send(unsigned int command, const unsigned int* path, const po::nv::message& record) override
    {
        log += "send " + commandText(command, path, record);
    }
    void cancelPending() override { log += "cancel\n"; }
    bool isError(const po::nv::message& reply) override
    {
        return reply.getU32(po::nv::TYPE_U32 | po::nv::SYS_ERRNO, 0) != 0;
    }
    void showError(const char* title, const po::nv::message&) override { log += std::string("error ") + title + "\n"; }
    po::string title() override { return po::string(windowTitle.c_str()); }
    void setTitle(const po::string& title) override
    {
        // Stores the title as well as writing it down, so that the next title call answers what
        // the window would show.
        windowTitle = title.c_str();
        log += "title " + windowTitle + "\n";
    }
    void setMapRequestField(po::SnooperMap map, unsigned int key, unsigned int value) override
    {
        // The map is printed as its number, 0 for frequencies, 1 for networks and 2 for stations,
        // with the key in hexadecimal and the value in decimal.
        char text[64];
        snprintf(text, sizeof text, "field %d 0x%x=%u\n", map, key, value);
        log += text;
    }
    void refreshMap(po::SnooperMap map) override { log += "refresh " + std::to_string(map) + "\n"; }
    void setMapPolling(po::SnooperMap map, unsigned int periodMs, unsigned int option) override
    {
        char text[64];
        snprintf(text, sizeof text, "poll %d %u 0x%x\n", map, periodMs, option);
        log += text;
    }
    po::string interfaceName() override { return po::string(name.c_str()); }
    unsigned int interfaceId() override { return 7; }

private:
    static std::string commandText(unsigned int command, const unsigned int* path, const po::nv::message& record)
    {
        // Here the interface is named by number 10000 and not by the usual id field, so that is
        // what the text shows; the count proves that nothing else is in the record.
        std::string text = std::to_string(command) + " ";
        for (const unsigned int* at = path; *at != OLDER_PATH_END; ++at)
            text += (at == path ? "" : ",") + std::to_string(*at);
        text += " 10000=" + std::to_string(record.getU32(po::nv::TYPE_U32 | 10000, 0xFFFFFFFF));
        text += " fields=" + std::to_string(record.fieldCount());
        return text + "\n";
    }
};

TEST(Wavor2Tools, SnooperStartStopAndTheDeviceReplies)
{
    // The pieces the cases are made of. A success tells each of the three maps the interface,
    // refreshes it and polls it, before the title changes. 0x10005 is the 65541 seen in the
    // window's recording.
    const std::string start = "request 1 88,10 10000=7 fields=1\n";
    const std::string running = "field 0 0x8002710=7\nrefresh 0\npoll 0 1000 0x0\n"
                                "field 1 0x8002710=7\nrefresh 1\npoll 1 1000 0x10005\n"
                                "field 2 0x8002710=7\nrefresh 2\npoll 2 1000 0x10005\n"
                                "title Snooper <wlan1> (running)\n";
    // Stopping always sends the command and withdraws what waits, unlike the other tools, which
    // send nothing while the start is unanswered. The title is not part of this text, because it
    // is set only if it differs.
    const std::string stopSent = "send 2 88,10 10000=7 fields=1\ncancel\npoll 0 0 0x0\npoll 1 0 0x0\npoll 2 0 0x0\n";
    // Traced for "start start ok": the first start asks the device; the second stops before it
    // asks again; the one success then counts for the second request. "start stop" needs no title,
    // since the window never showed "(running)".
    struct Case {
        const char* what;
        const char* events;
        std::string log;
        bool wanted, running;
    } cases[] = {
        {"a start that the device takes", "start ok", start + running, true, true},
        {"stop while running", "start ok stop", start + running + stopSent + "title Snooper <wlan1>\n", false, false},
        {"stop while pending withdraws the start; no retitle is needed", "start stop", start + stopSent, false, false},
        {"a reply nobody wants is let be", "start stop ok", start + stopSent, false, false},
        {"a refused start", "start error", start + "error Snooper Error\n", true, false},
        {"start again while pending stops first", "start start ok", start + stopSent + start + running, true, true},
        {"stop while idle does nothing", "stop", "", false, false},
        {"a reply without a start is let be", "ok", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSnooperHost host;
        po::SnooperRun run(host);
        // The events are parted and played as in the test of the other tools, with the same two
        // kinds of reply.
        std::string events = c.events;
        for (size_t at = 0; at < events.size();) {
            size_t end = events.find(' ', at);
            if (end == std::string::npos)
                end = events.size();
            std::string event = events.substr(at, end - at);
            at = end + 1;
            po::nv::message reply;
            if (event == "start")
                run.start();
            else if (event == "stop")
                run.stop();
            else if (event == "ok")
                run.onReply(reply);
            else if (event == "error") {
                reply.setU32(po::nv::TYPE_U32 | po::nv::SYS_ERRNO, 5);
                run.onReply(reply);
            } else
                FAIL() << event;
        }
        EXPECT_EQ(host.log, c.log);
        EXPECT_EQ(run.isWanted(), c.wanted);
        EXPECT_EQ(run.isRunning(), c.running);
    }

    // A renamed interface retitles the window; the same name does not.
    RecordingSnooperHost host;
    po::SnooperRun run(host);
    run.interfaceChanged();
    EXPECT_EQ(host.log, "");
    host.name = "wlan2";
    run.interfaceChanged();
    EXPECT_EQ(host.log, "title Snooper <wlan2>\n");
}

// The per-rate tables: one row per complete group, in order, shown by the
// tab's two columns through the host's column factories.
TEST(Wavor2Records, RateTabRowsDropAnIncompleteGroup)
{
    // `rows` is what the records hold and `cells` what the columns make of it. A power or strength
    // is stored unsigned, so 4294967236 in the first is -60 in the second.
    const struct {
        const char* what;
        po::RateTabKind kind;
        std::vector<unsigned int> values;
        const char* rows;  // "id:rate=value" joined by " "
        const char* cells; // each row's cells, "text [bar]", joined by "; "
    } cases[] = {
        {"strength triples, the seventh element left out",
         po::RATE_STRENGTHS,
         {0xFFFFFFC4, 3, 9, 0xFFFFFFB0, 15, 9, 0xFFFFFFA0},
         "0:3=4294967236 1:15=4294967216",
         "11Mbps | -60 [0]; 54Mbps | -80 [0]"},
        {"strengths, two left over",
         po::RATE_STRENGTHS,
         {0xFFFFFFC4, 3, 9, 1, 2},
         "0:3=4294967236",
         "11Mbps | -60 [0]"},
        {"strengths, less than one group", po::RATE_STRENGTHS, {1, 2}, "", ""},
        {"power pairs, the fifth element left out",
         po::RATE_POWERS,
         {0, 17, 8, 20, 11},
         "0:0=17 1:8=20",
         "1Mbps | 17dBm; 6Mbps | 20dBm"},
        {"a rate code without a name",
         po::RATE_POWERS,
         {5, 3, 2, 0xFFFFFFFE},
         "0:5=3 1:2=4294967294",
         "5 | 3dBm; 5.5Mbps | -2dBm"},
        {"no powers", po::RATE_POWERS, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        po::RateColumn columns[2];
        // The columns come from the host's factories, each with a title, a width and one reference
        // that the test gives back below. The kind decides both how the numbers are grouped and
        // which columns there are.
        po::createRateColumns(c.kind, columns);
        po::vector<po::RateRow*> rows;
        // Strengths come in threes: the strength, the rate code and a number that is not shown.
        // Powers come in twos: the rate code and the power. Seven numbers make two rows of
        // strengths, five make two rows of powers, and the rest is dropped.
        po::buildRateRows(c.kind, pluginPairs(c.values), rows);
        std::string text, cells;
        for (po::RateRow* row : rows) {
            text += (text.empty() ? "" : " ") + std::to_string(row->getID()) + ":" + std::to_string(row->rate) + "=" +
                    std::to_string(row->value);
            cells += cells.empty() ? "" : "; ";
            for (const po::RateColumn& column : columns) {
                cells += std::string(&column == columns ? "" : " | ") + column.column->cellText(row).c_str();
                // A column without a bar answers with a number below 0. The strength column has
                // one, which is at 0 for the signals used here.
                int bar = column.column->barPerMille(row);
                if (bar >= 0)
                    cells += " [" + std::to_string(bar) + "]";
            }
            po::nv::message packed;
            // The rows exist only for the table; they are not records of the device. Even packing
            // with the read-only fields must give nothing.
            po::packEveryField(row->getPacker(), row, packed);
            EXPECT_EQ(packed.fieldCount(), 0u) << "a rate row has no device fields";
            // Each row is handed over with one reference, which belongs to the caller.
            // buildRateRows leaves it to the test to release them.
            EXPECT_EQ(row->getRefcnt(), 1);
            row->release();
        }
        EXPECT_EQ(text, c.rows);
        EXPECT_EQ(cells, c.cells);
        std::string titles;
        for (po::RateColumn& column : columns) {
            titles += std::string(column.title) + " " + std::to_string(column.width) + ";";
            EXPECT_EQ(column.column->getRefcnt(), 1);
            column.column->release();
        }
        EXPECT_EQ(titles, c.kind == po::RATE_STRENGTHS ? "Rate 45;Strength 120;" : "Rate 55;Tx Power 180;");
    }
}

// The registration tab's side: its map of stations, the access rule map
// and the host's calls, written down.
class RecordingStationHost : public po::IStationActionHost {
public:
    // The stations are not owned; the test keeps them on the stack and they must outlive the host.
    // The rules in `added` are held, as the real map would hold them.
    std::map<unsigned int, po::RegistrationEntry*> registered;
    std::vector<po::ApAccessRule*> added;
    bool rulesAvailable = true;
    std::string log;

    ~RecordingStationHost()
    {
        for (po::ApAccessRule* rule : added)
            rule->release();
    }
    po::RegistrationEntry* findRegistration(unsigned int id) override
    {
        auto at = registered.find(id);
        return at == registered.end() ? nullptr : at->second;
    }
    // Null stands for a rule map that is not there. The caller then has no rule to fill and must
    // not add anything.
    po::ApAccessRule* newAccessRule() override { return rulesAvailable ? new po::ApAccessRule : nullptr; }
    void addAccessRule(po::ApAccessRule* rule) override
    {
        // Takes a reference of its own. After the copying the count must be 1, so the code that
        // made the rule may not keep one.
        rule->acquire();
        added.push_back(rule);
    }
    void send(unsigned int command, const unsigned int* path, const po::nv::message& record) override
    {
        // The path is printed from its first two numbers, which is enough for the tables used
        // here, and the record as its id and its number of fields.
        log += "send " + std::to_string(command) + " " + std::to_string(path[0]) + "," + std::to_string(path[1]) +
               " id=" + std::to_string(record.getU32(po::nv::TYPE_U32 | po::nv::STD_ID, 0xFFFFFFFF)) +
               " fields=" + std::to_string(record.fieldCount()) + "\n";
    }
    void ipPing(unsigned int address) override { log += "ping " + std::to_string(address) + "\n"; }
    void macPing(const po::byte_vector& address) override { log += "mac-ping " + macText(address) + "\n"; }
    void openTelnetWindow(unsigned int address) override { log += "telnet " + std::to_string(address) + "\n"; }
    void openMACTelnetWindow(const po::byte_vector& address) override
    {
        log += "mac-telnet " + macText(address) + "\n";
    }
    void openLanternWindow(unsigned int interface, unsigned int address) override
    {
        log += "lantern " + std::to_string(interface) + " " + std::to_string(address) + "\n";
    }

private:
    static std::string macText(const po::byte_vector& address)
    {
        // The bytes are written in decimal, so 0x0c and 0x42 appear as 12 and 66. The host's own
        // recording below shows the same address in hexadecimal.
        std::string text;
        for (unsigned int i = 0; i < address.size(); ++i)
            text += std::to_string(address[i]) + (i + 1 < address.size() ? ":" : "");
        return text;
    }
};

TEST(Wavor2Tables, StationActions)
{
    // Two stations that differ in address, interface and in having an IP address. The second has
    // 0, which means none.
    po::RegistrationEntry first, second;
    first.macAddress = bytesOf({0, 0x0c, 0x42, 1, 2, 3});
    first.interface = 0x30;
    first.lastIp = 0x0A000001;
    second.macAddress = bytesOf({0, 0x0c, 0x42, 4, 5, 6});
    second.interface = 0x31;
    second.lastIp = 0;

    // Copy to Access List: a rule per station still registered, in
    // selection order, authentication on; ids that left are skipped.
    {
        RecordingStationHost host;
        host.registered = {{5, &first}, {6, &second}};
        // The station 9 is not registered. The result must have two rules, the one for 6 before
        // the one for 5, as they were selected.
        po::vector<unsigned int> selection = pluginPairs({6, 9, 5});
        po::copyToAccessList(&selection, host);
        ASSERT_EQ(host.added.size(), 2u);
        const po::RegistrationEntry* expected[] = {&second, &first};
        for (unsigned int i = 0; i < 2; ++i) {
            po::ApAccessRule* rule = host.added[i];
            EXPECT_EQ(rule->authentication, 1);
            EXPECT_TRUE(std::equal(rule->macAddress.begin(), rule->macAddress.end(), expected[i]->macAddress.begin()));
            EXPECT_EQ(rule->macAddress.size(), 6u);
            EXPECT_EQ(rule->interface, expected[i]->interface);
            // The map's reference is the only one left, so releasing it later really ends the
            // rule.
            EXPECT_EQ(rule->getRefcnt(), 1) << "only its map holds the rule";
        }
        EXPECT_EQ(host.log, "");
    }
    // Nothing to copy: an empty selection, an event that did not come
    // from a table, a rule map that gives no rule.
    {
        RecordingStationHost host;
        host.registered = {{5, &first}};
        po::vector<unsigned int> none;
        // An empty selection and no selection at all are separate cases: the second is what an
        // event brings that does not come from a table. In both nothing may be asked of the rule
        // map.
        po::copyToAccessList(&none, host);
        po::copyToAccessList(nullptr, host);
        host.rulesAvailable = false;
        po::vector<unsigned int> selection = pluginPairs({5});
        po::copyToAccessList(&selection, host);
        EXPECT_EQ(host.added.size(), 0u);
    }
    // Reset: one command per selected id, in selection order, registered
    // or not; nothing for an empty selection or a window without a table.
    {
        RecordingStationHost host;
        // None of the three ids is registered with this host, and a command is sent for each. The
        // device decides what an unknown id means.
        po::vector<unsigned int> selection = pluginPairs({3, 1, 2});
        po::resetStations(&selection, host);
        po::vector<unsigned int> none;
        po::resetStations(&none, host);
        po::resetStations(nullptr, host);
        EXPECT_EQ(host.log, "send 1 88,1 id=3 fields=1\nsend 1 88,1 id=1 fields=1\nsend 1 88,1 id=2 fields=1\n");
    }
    // The row menu: ping, telnet and Lantern only with an address; the
    // same calls reach the host as its station calls.
    const struct {
        po::StationAction action;
        const char* withAddress;
        const char* without;
        const char* hostWithAddress;
        const char* hostWithout;
    } menu[] = {
        {po::STATION_PING, "ping 167772161\n", "", "ip-ping 0xa000001\n", ""},
        {po::STATION_MAC_PING, "mac-ping 0:12:66:1:2:3\n", "mac-ping 0:12:66:4:5:6\n",
         "mac-ping \"00:0C:42:01:02:03\"\n", "mac-ping \"00:0C:42:04:05:06\"\n"},
        {po::STATION_TELNET, "telnet 167772161\n", "", "telnet 0xa000001\n", ""},
        {po::STATION_MAC_TELNET, "mac-telnet 0:12:66:1:2:3\n", "mac-telnet 0:12:66:4:5:6\n",
         "mac-telnet \"00:0C:42:01:02:03\"\n", "mac-telnet \"00:0C:42:04:05:06\"\n"},
        {po::STATION_LANTERN, "lantern 48 167772161\n", "", "lantern 48 0xa000001\n", ""},
    };
    for (const auto& m : menu) {
        RecordingStationHost host;
        po::stationAction(m.action, first, host);
        EXPECT_EQ(host.log, m.withAddress);
        host.log.clear();
        po::stationAction(m.action, second, host);
        EXPECT_EQ(host.log, m.without);

        po::HostStationCalls calls;
        // The host's recording is emptied before each of the two calls, so each comparison sees
        // one action only. An action that needs an address must leave it empty for the second
        // station.
        quenlib_older_test_reset();
        po::stationAction(m.action, first, calls);
        EXPECT_EQ(dump(), m.hostWithAddress);
        quenlib_older_test_reset();
        po::stationAction(m.action, second, calls);
        EXPECT_EQ(dump(), m.hostWithout);
    }
    quenlib_older_test_reset();
}

// The conditions of the profile and card windows, probed with the values
// their rows can show.
TEST(Wavor2Conditions, ProfileGroupsAndCardConditions)
{
    // One bit per group of rows, numbered as in the form's text, so that the groups shown together
    // are a sum: mode 3 with all four types gives 2 + 4 + 8 + 16.
    const unsigned int G1 = 1, G2 = 2, G3 = 4, G4 = 8, G5 = 16;
    const struct {
        unsigned int mode, bits, shown;
    } profiles[] = {
        {0, 0xF, 0},                     // mode 0: only name and mode
        {1, 0xF, G1},        {2, 0, G1}, // static keys
        {3, 0, G2},          {3, 0x1, G2 | G3}, {3, 0x2, G2 | G4},
        {3, 0x4, G2 | G5},   {3, 0x8, G2 | G5}, {3, 0xF, G2 | G3 | G4 | G5},
        {3, 0xFFFFFFF0, G2}, {4, 0xF, 0},
    };
    // Only mode 3 looks at the types: bit 0x1 brings the third group, 0x2 the fourth, and either
    // of 0x4 and 0x8 the fifth. Higher bits are ignored, and an unknown mode such as 4 shows
    // nothing.
    for (const auto& p : profiles)
        EXPECT_EQ(po::profileGroupsShown(p.mode, p.bits), p.shown) << "mode " << p.mode << " bits " << p.bits;

    // One row per value 0 to 6; a character per condition.
    const char* const a = "0110010";
    const char* const c = "0010000";
    const char* const d = "0100000";
    // Each string has a character for the values 0 to 6, so a[v] is the expectation for v.
    // Condition A holds for 1, 2 and 5, C for 2 and D for 1, and values past the last known one
    // give false.
    for (unsigned int v = 0; v < 7; ++v) {
        EXPECT_EQ(po::cardConditionA(v), a[v] == '1') << v;
        EXPECT_EQ(po::cardConditionC(v), c[v] == '1') << v;
        EXPECT_EQ(po::cardConditionD(v), d[v] == '1') << v;
    }
    // Calibration 0 leaves the choice to the hardware, so the row follows hardwareCalibrates; 1
    // shows it and 2 hides it whatever the hardware does. An unknown value hides it too.
    const struct {
        unsigned int calibration;
        bool hardwareCalibrates, shown;
    } e[] = {{0, true, true},  {1, true, true},   {2, true, false},         {0, false, false},
             {1, false, true}, {2, false, false}, {0xFFFFFFFF, true, false}};
    for (const auto& x : e)
        EXPECT_EQ(po::cardConditionE(x.calibration, x.hardwareCalibrates), x.shown)
            << x.calibration << " " << x.hardwareCalibrates;
    // The index is the mode: 0 shows no row, 1 and 2 the single power, 3 a row per rate. 4 is past
    // the known modes and must give none.
    const po::TxPowerRows powers[] = {po::TX_POWER_NONE, po::TX_POWER_ONE, po::TX_POWER_ONE, po::TX_POWER_PER_RATE,
                                      po::TX_POWER_NONE};
    for (unsigned int mode = 0; mode < 5; ++mode)
        EXPECT_EQ(po::txPowerRows(mode), powers[mode]) << mode;
}

} // namespace
