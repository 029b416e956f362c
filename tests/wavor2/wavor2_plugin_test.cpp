// wavor2's sources linked natively with the older stand-in host: the
// constructor's registrations, what the card services register when
// started, and the Aironet and Wavelan records through their own packers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "plugins/wavor2/access_rules.h"
#include "plugins/wavor2/aironet.h"
#include "plugins/wavor2/plugin_constructor.h"
#include "plugins/wavor2/registration_entry.h"
#include "plugins/wavor2/row_flags.h"
#include "plugins/wavor2/security_profile.h"
#include "plugins/wavor2/settings_records.h"
#include "plugins/wavor2/sniffed_packets.h"
#include "plugins/wavor2/tandrel_dual.h"
#include "plugins/wavor2/tool_producers.h"
#include "plugins/wavor2/virtual_ap.h"
#include "plugins/wavor2/wds_interface.h"
#include "plugins/wavor2/wlan_provider.h"
#include "plugins/wavor2/wireless_icons.h"
#include "plugins/wavor2/support/ostream.h"
#include "plugins/wavor2/wavelan.h"
#include "tests/plugin_host/older/standin_older_api.h"

namespace po = plugin_older;

namespace {

std::string dump()
{
    std::string t(quenlib_older_test_dump(nullptr, 0) + 1, '\0');
    quenlib_older_test_dump(&t[0], static_cast<unsigned int>(t.size()));
    t.pop_back();
    return t;
}

class LogCapture {
public:
    LogCapture() : old(po::logStream().rdbuf(&buffer)) {}
    ~LogCapture() { po::logStream().rdbuf(old); }
    std::string text() const { return std::string(buffer.text().c_str(), buffer.text().length()); }

private:
    po::textbuf buffer;
    po::streambuf* old;
};

TEST(Wavor2Registration, ServicesInOrderAndTheManagerCountRestored)
{
    quenlib_older_test_reset();
    po::constructWavor2();
    EXPECT_EQ(dump(), "service \"srvc\" \"aironet\"\n"
                      "service \"srvc\" \"wavelan\"\n");
    EXPECT_EQ(quenlib_older_test_manager_refs(), 1) << "the constructor drops the reference it took";

    EXPECT_EQ(quenlib_older_test_start(), 2);
    EXPECT_EQ(quenlib_older_test_live_icons(), 2);
    quenlib_older_test_start();
    EXPECT_EQ(quenlib_older_test_live_icons(), 2) << "a second start releases the old icons";
    EXPECT_EQ(dump(), "service \"srvc\" \"aironet\"\n"
                      "service \"srvc\" \"wavelan\"\n"
                      "icon 300\n"
                      "type 5 \"Aironet PC\" flag=0\n"
                      "icon 306\n"
                      "type 13 \"Wavelan\" flag=0\n"
                      "icon 300\n"
                      "type 5 \"Aironet PC\" flag=0\n"
                      "icon 306\n"
                      "type 13 \"Wavelan\" flag=0\n");
    quenlib_older_test_reset();
}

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
    std::vector<unsigned int> numbers, texts, raws, bools;
};

po::nv::message distinctRecord(const Fields& f)
{
    po::nv::message m;
    for (unsigned int id : f.numbers)
        m.setU32(po::nv::TYPE_U32 | id, id + 1);
    for (unsigned int id : f.texts)
        m.setString(po::nv::TYPE_STRING | id, po::string(("s" + std::to_string(id)).c_str()));
    for (unsigned int id : f.raws) {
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
        Fields all = c.fields;
        all.numbers.insert(all.numbers.end(), generic.numbers.begin(), generic.numbers.end());
        all.texts.insert(all.texts.end(), generic.texts.begin(), generic.texts.end());
        all.bools.insert(all.bools.end(), generic.bools.begin(), generic.bools.end());
        po::nv::message device = distinctRecord(all);
        po::IObject* object = c.factory(device);
        object->acquire();
        po::IPacker* packer = object->getPacker();
        ASSERT_EQ(packer, object->getPacker()) << "one packer per class";
        packer->unpack(device, object);
        po::nv::message packed;
        packer->pack(object, packed);
        po::nv::message expected = device;
        expected.removeU32(po::nv::TYPE_U32 | 2); // the type number is read-only
        for (unsigned int key : c.readOnly)
            expected.removeField(key);
        EXPECT_TRUE(packed.equals(expected));
        EXPECT_TRUE(packed.getBool(po::nv::STD_DISABLED, false)) << "inverted both ways";
        EXPECT_EQ(static_cast<po::Interface*>(object)->enabled, 0);
        po::nv::message again;
        packer->unpack(packed, object);
        packer->pack(object, again);
        EXPECT_TRUE(again.equals(packed));
        object->release();
    }
}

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

TEST(Wavor2Records, StatusRecordsResetWhatAReplyLeavesOut)
{
    po::AironetStatus* aironet = new po::AironetStatus;
    po::WavelanStatus* wavelan = new po::WavelanStatus;
    aironet->acquire();
    wavelan->acquire();
    po::nv::message full = distinctRecord(
        {{2201, 2202, 2208, 2209, 2031, 2032, 2040, 2041, 2042}, {2206, 2207, 2033}, {2205, 2030}, {2203, 2204}});
    aironet->getPacker()->unpack(full, aironet);
    wavelan->getPacker()->unpack(full, wavelan);
    EXPECT_EQ(aironet->signalQuality, 2202u);
    EXPECT_EQ(wavelan->noiseLevel, 2043u);
    EXPECT_EQ(aironet->associated, 1);
    po::nv::message packed;
    aironet->getPacker()->pack(aironet, packed);
    wavelan->getPacker()->pack(wavelan, packed);
    EXPECT_EQ(packed.fieldCount(), 0u) << "status fields are never packed";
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

TEST(Wavor2Records, SecurityProfileDefaultsNamesAndRoundTrip)
{
    po::SecurityProfile* profile = static_cast<po::SecurityProfile*>(po::createSecurityProfile(po::nv::message()));
    profile->acquire();
    // Defaults as a table: field, expected.
    struct Default {
        const char* what;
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

    profile->setID(0xFFFFFFFF);
    EXPECT_STREQ(profile->getName().c_str(), "New Securty Profile");
    po::nv::message device =
        distinctRecord({{3, 20, 6, 5, 23, 24, 19, 7, 8, 9, 10, 15, 16}, {2, 4, 21, 11, 12, 13, 14, 17}, {}, {18}});
    po::vector<unsigned int> methods;
    methods.push_back(13);
    methods.push_back(0xFFFFFFFF);
    device.setU32Array(po::nv::TYPE_U32_ARRAY | 22, methods);
    profile->getPacker()->unpack(device, profile);
    profile->setID(4);
    EXPECT_STREQ(profile->getName().c_str(), "Security Profile <s2>");
    EXPECT_STREQ(profile->toString().c_str(), "s2");
    EXPECT_EQ(profile->authenticationTypes[0], 21u);
    EXPECT_EQ(profile->authenticationTypes[1], 0xFFFFFFFCu) << "the pair's second number has no field";
    po::nv::message packed;
    profile->getPacker()->pack(profile, packed);
    EXPECT_TRUE(packed.equals(device));
    profile->release();
}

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

    const Fields fields = {
        {2, 3, 4, 5, 6, 1002, 2002}, {1, po::nv::STD_DESCR}, {1001, 2001}, {2003, po::nv::STD_DISABLED}};
    po::nv::message device = distinctRecord(fields);
    wds->getPacker()->unpack(device, wds);
    EXPECT_EQ(wds->getParentId(), 2003u) << "the master interface";
    po::nv::message packed;
    wds->getPacker()->pack(wds, packed);
    po::nv::message expected = device;
    expected.removeU32(po::nv::TYPE_U32 | 2);
    expected.removeField(po::nv::TYPE_RAW | 1001);
    expected.removeBool(po::nv::TYPE_BOOL | 2003);
    EXPECT_TRUE(packed.equals(expected)) << "MAC address and active are never sent";

    // Flags: active or blank, from the service's flags.
    po::createRowFlags();
    po::vector<po::IFlag*> flags;
    wds->getFlags(flags);
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_STREQ(flags[0]->text(), "active");
    wds->active = 0;
    flags.clear();
    wds->getFlags(flags);
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0], po::rowFlag(po::FLAG_BLANK));
    po::loadWirelessIcons();
    ASSERT_NE(wds->getIcon(), nullptr);
    EXPECT_EQ(wds->getIcon()->number(), 301);
    object->release();
}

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
    int flags = quenlib_older_test_live_flags(), icons = quenlib_older_test_live_icons();
    po::createRowFlags();
    po::loadWirelessIcons();
    EXPECT_EQ(quenlib_older_test_live_flags(), flags) << "the old flags were released";
    EXPECT_EQ(quenlib_older_test_live_icons(), icons) << "the old icons were released";
    quenlib_older_test_reset();
}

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
        EXPECT_FALSE(defaults.getBool(po::nv::STD_DISABLED, true)) << "a new rule is enabled";
        EXPECT_EQ(defaults.getRaw(po::nv::TYPE_RAW | (c.fresh[4] == 'A' ? 1 : 3)).size(), 6u);

        po::nv::message device = distinctRecord(c.fields);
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
    EXPECT_EQ(static_cast<int>(connect.minimumSignal), -95);
    EXPECT_EQ(connect.securityProfile, 0u) << "0, not none";
}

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
    };
    po::loadWirelessIcons();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.object->acquire();
        EXPECT_STREQ(c.object->getName().c_str(), c.name) << "whatever the record holds";
        ASSERT_NE(c.object->getIcon(), nullptr);
        EXPECT_EQ(c.object->getIcon()->number(), 302);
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
    EXPECT_EQ(snooper.channelTime, 70u);
    // The sniffer's bool 4 and u32 4 are two fields.
    po::SnifferSettings sniffer;
    device.setBool(po::nv::TYPE_BOOL | 4, true);
    device.setU32(po::nv::TYPE_U32 | 4, 512);
    sniffer.getPacker()->unpack(device, &sniffer);
    EXPECT_EQ(sniffer.receiveErrors, 1);
    EXPECT_EQ(sniffer.memoryLimit, 512u);
}

TEST(Wavor2Records, TandrelDual)
{
    po::IObject* object = po::createTandrelDualInterface(po::nv::message());
    object->acquire();
    po::TandrelDualInterface* link = static_cast<po::TandrelDualInterface*>(object);
    struct Default {
        const char* what;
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
    link->getPacker()->unpack(device, link);
    EXPECT_EQ(link->ratesB[1], 0xFFFFFFF0u) << "the pair's second number has no field";
    po::nv::message packed;
    link->getPacker()->pack(link, packed);
    po::nv::message expected = device;
    expected.removeU32(po::nv::TYPE_U32 | 2);
    expected.removeField(po::nv::TYPE_RAW | 0x3e9);
    EXPECT_TRUE(packed.equals(expected)) << "the MAC address is never sent";
    object->release();

    po::TandrelDualStatus status;
    status.getPacker()->unpack(distinctRecord({{1, 2, 3, 5}, {}, {}, {4}}), &status);
    EXPECT_EQ(status.txSignalStrength, 6u);
    EXPECT_EQ(status.connected, 1);
    status.getPacker()->unpack(po::nv::message(), &status);
    EXPECT_EQ(status.txSignalStrength, 0u);
    EXPECT_EQ(status.connected, 0);
}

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
    EXPECT_EQ(ap->wdsCostRange[1], 0x80Du);
    EXPECT_EQ(ap->getParentId(), 2052u) << "the master interface";
    po::nv::message packed;
    ap->getPacker()->pack(ap, packed);
    device.removeU32(po::nv::TYPE_U32 | 2);
    EXPECT_TRUE(packed.equals(device));
    ap->release();
}

// A card as the lookup sees one: an interface that answers the tool
// producers' type query with its five producers.
struct FakeCard : po::Interface, po::ToolProducers {
    po::ToolProducer* producers[po::TOOL_COUNT];
    FakeCard()
    {
        for (int k = 0; k < po::TOOL_COUNT; ++k)
            producers[k] = new po::ToolProducer(static_cast<po::ToolKind>(k), this);
    }
    void* cast(unsigned int id) override
    {
        return id == po::TOOL_PRODUCERS_CAST ? static_cast<po::ToolProducers*>(this) : Interface::cast(id);
    }
    po::ToolProducer* toolProducer(po::ToolKind kind) override { return producers[kind]; }
};

TEST(Wavor2Producers, NamesIdsCastAndTheOneShotStart)
{
    FakeCard* card = new FakeCard;
    card->acquire();
    card->setID(42);
    const char* names[] = {"scan", "align", "freq", "sniff", "snoop"};
    for (int k = 0; k < po::TOOL_COUNT; ++k) {
        po::ToolProducer* p = card->producers[k];
        EXPECT_STREQ(p->getPrefix(), "wlan-");
        EXPECT_STREQ(p->getName(), names[k]);
        EXPECT_EQ(p->getObjectId(), 42u);
        EXPECT_EQ(p->cast(110), static_cast<void*>(static_cast<po::IWindowProducer*>(p)));
        EXPECT_EQ(p->cast(111), nullptr);
        EXPECT_EQ(p->secondWindow(), nullptr);
        EXPECT_EQ(p->createWindow(nullptr), nullptr) << "no tool windows yet";
    }
    // Armed once: the next window gets the start flag, the one after not;
    // only scan and frequency usage arm.
    po::ToolProducer* scan = card->producers[po::TOOL_SCAN];
    scan->armStartOnOpen();
    EXPECT_TRUE(scan->takeStartFlag());
    EXPECT_FALSE(scan->takeStartFlag());
    scan->armStartOnOpen();
    scan->createWindow(nullptr);
    EXPECT_FALSE(scan->takeStartFlag()) << "createWindow clears the flag";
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
        const char* name;
    } refused[] = {{card, "packs"}, {card, "bogus"}, {card, nullptr}, {ap, "scan"}, {nullptr, "scan"}};
    for (const Case& c : refused)
        EXPECT_EQ(po::findToolProducer(c.object, c.name), nullptr);
    std::string line = "ERROR: wrong wlan subtype\n";
    EXPECT_EQ(log.text(), line + line + line + line + line);
    ap->release();
    // Each producer holds its card.
    EXPECT_EQ(card->getRefcnt(), 1 + po::TOOL_COUNT);
    for (po::ToolProducer* p : card->producers) {
        p->acquire();
        p->release();
    }
    EXPECT_EQ(card->getRefcnt(), 1);
    card->release();
}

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
    producer = new po::PacketsWindowProducer;
    producer->acquire();
    EXPECT_EQ(producer->packets(), nullptr);
    producer->release();
    EXPECT_EQ(dump(), "map 88,9 flag=0\n"
                      "map-polling 88,9 5000 0\n"
                      "map 88,9 flag=0 -> null\n");
    quenlib_older_test_reset();
}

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

FakeCard* lastCard = nullptr;
po::IObject* fakeCardFactory(const po::nv::message&) { return lastCard = new FakeCard; }
po::IObject* virtualApFactory(const po::nv::message&) { return new po::VirtualApInterface; }

std::string provide(const char* name, unsigned int id)
{
    char out[200];
    quenlib_older_test_provide("wlan-", name, id, out, sizeof out);
    return out;
}

TEST(Wavor2Producers, WlanProviderGivesPacketsAndCardTools)
{
    quenlib_older_test_reset();
    po::setCurrentPacketsProducer(new po::PacketsWindowProducer);
    po::registerProvider("wlan-", new po::WlanWindowProvider);
    po::registerInterfaceType(35, "card", fakeCardFactory, true);
    po::registerInterfaceType(36, "virtual", virtualApFactory, true);
    const unsigned char empty[] = {0x4D, 0x32};
    ASSERT_EQ(quenlib_older_test_add_interface(35, 7, empty, sizeof empty), 1);
    ASSERT_EQ(quenlib_older_test_add_interface(36, 8, empty, sizeof empty), 1);

    LogCapture log;
    EXPECT_EQ(provide("packs", 0), "producer wlan- packs 4294967295");
    const char* tools[] = {"scan", "align", "freq", "sniff", "snoop"};
    for (const char* tool : tools)
        EXPECT_EQ(provide(tool, 7), std::string("producer wlan- ") + tool + " 7");
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(provide("scan", 8), "none") << "a virtual AP has no tools";
    EXPECT_EQ(provide("scan", 99), "none") << "no such interface";
    EXPECT_EQ(provide("bogus", 7), "none");
    std::string line = "ERROR: wrong wlan subtype\n";
    EXPECT_EQ(log.text(), line + line + line);
    EXPECT_NE(dump().find("lookup 20,0 \"\" 7\n"), std::string::npos);

    // The card and its producers hold each other: let the producers go.
    quenlib_older_test_reset();
    po::ToolProducer* producers[po::TOOL_COUNT];
    std::copy(lastCard->producers, lastCard->producers + po::TOOL_COUNT, producers);
    for (po::ToolProducer* p : producers) {
        p->acquire();
        p->release();
    }
    po::setCurrentPacketsProducer(nullptr);
}

} // namespace
