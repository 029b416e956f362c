// The older stand-in host natively: what it records of a small service's
// calls, the null host factories, providers and lookups, its helpers, and
// the counted release rule that every object of this generation follows.
#include <gtest/gtest.h>

#include <string>

#include "plugins/host_older/quenlib_older.h"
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

std::string provide(const char* prefix, const char* name, unsigned int id)
{
    char out[200];
    quenlib_older_test_provide(prefix, name, id, out, sizeof out);
    return out;
}

TEST(OlderCounting, ReleaseRule)
{
    struct Case {
        unsigned int before;
        bool destroyed;
        unsigned int after;
    } cases[] = {
        {0, true, 0},
        {1, true, 0},
        {2, false, 1},
        {3, false, 2},
        {0x7FFFFFFF, false, 0x7FFFFFFE},
        {0x80000000, false, 0x7FFFFFFF},
        {0x80000001, true, 0},
        {0xFFFFFFFF, true, 0},
    };
    for (const Case& c : cases) {
        int count = static_cast<int>(c.before);
        EXPECT_EQ(po::countedRelease(count), c.destroyed) << c.before;
        EXPECT_EQ(static_cast<unsigned int>(count), c.after) << c.before;
    }
}

// A counted object that notes its end.
struct Owner : po::IObjectOwner {
    int refs = 0;
    bool* gone;
    explicit Owner(bool* gone) : gone(gone) {}
    ~Owner() override { *gone = true; }
    po::IBase* acquire() override
    {
        ++refs;
        return this;
    }
    void release() override
    {
        if (po::countedRelease(refs))
            delete this;
    }
    int getRefcnt() override { return refs; }
};

TEST(OlderCounting, ReplaceRefKeepsOneReference)
{
    bool gone = false;
    Owner* owner = new Owner(&gone);
    po::IObjectOwner* place = nullptr;
    po::replaceRef(place, static_cast<po::IObjectOwner*>(owner));
    po::replaceRef(place, static_cast<po::IObjectOwner*>(owner));
    EXPECT_EQ(owner->getRefcnt(), 1);
    po::replaceRef(place, static_cast<po::IObjectOwner*>(nullptr));
    EXPECT_TRUE(gone);
}

TEST(OlderStandin, Helpers)
{
    po::vector<unsigned int> path;
    path.push_back(20);
    path.push_back(0x10203);
    po::byte_vector packed = po::packArray16(path);
    ASSERT_EQ(packed.size(), 4u);
    EXPECT_EQ(packed[0], 20);
    EXPECT_EQ(packed[1], 0);
    EXPECT_EQ(packed[2], 3);
    EXPECT_EQ(packed[3], 2);
    po::byte_vector mac;
    const unsigned char bytes[] = {0x00, 0x0c, 0x42, 0xab, 0x01, 0xff};
    for (unsigned char b : bytes)
        mac.push_back(b);
    EXPECT_STREQ(po::macAddress2string(mac).c_str(), "00:0C:42:AB:01:FF");
    mac.push_back(0);
    EXPECT_STREQ(po::macAddress2string(mac).c_str(), "");
}

TEST(OlderStandin, RecordsCallsAndNullFactories)
{
    quenlib_older_test_reset();
    const unsigned int path[] = {88, 2, OLDER_PATH_END};
    po::IObjectMap* map = po::createObjectMap(nullptr, path, true);
    ASSERT_NE(map, nullptr);
    map->acquire();
    map->setPolling(5000, 2);
    map->release();
    quenlib_older_test_set_null_factories(1 | 8);
    EXPECT_EQ(po::createObjectMap(nullptr, path, false), nullptr);
    EXPECT_EQ(po::createFilteredMap(po::getInterfaceMap(), nullptr, nullptr, 0x10001), nullptr);
    po::IObjectMap* ordered = po::createOrderedObjectMap(nullptr, path, true, true);
    ASSERT_NE(ordered, nullptr);
    ordered->acquire();
    ordered->release();
    po::IFlag* flag = po::createFlag('A', "active", po::Color{0}, 0);
    flag->acquire();
    EXPECT_EQ(quenlib_older_test_live_flags(), 1);
    flag->release();
    EXPECT_EQ(quenlib_older_test_live_flags(), 0);
    EXPECT_EQ(dump(), "map 88,2 no-factory flag=1\n"
                      "map-polling 88,2 5000 2\n"
                      "map 88,2 no-factory flag=0 -> null\n"
                      "filtered-map interfaces holds{} no-factory field=0x10001 -> null\n"
                      "ordered-map 88,2 no-factory flag=1 ordered=1\n"
                      "flag A \"active\"\n");
    EXPECT_EQ(provide("wlan-", "scan", 1), "no provider");
    quenlib_older_test_reset();
}

} // namespace
