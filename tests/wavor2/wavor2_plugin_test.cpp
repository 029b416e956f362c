// wavor2's sources linked natively with the older stand-in host: the
// constructor's registrations, what the card services register when
// started, and the Aironet and Wavelan records through their own packers.
#include <gtest/gtest.h>

#include <string>

#include "plugins/wavor2/aironet.h"
#include "plugins/wavor2/plugin_constructor.h"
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

} // namespace
