// A map type against the device's tables: the peer's generated descriptor
// set read into services, the device keeping a table for every map type of
// it, and the Interfaces type opening its rows from the in-process device
// (the same table code the device peer runs).
#include <random>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/message_fields.h"
#include "gen/predicate/predicate.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/slots/slot.h"
#include "gen/type/cmap.h"
#include "gen/type/generic_object.h"
#include "tests/objects/map_fixture.h"
#include "tests/objects/test_type.h"
#include "tests/peer/descriptor_text.h"
#include "tests/peer/generated_tables.h"
#include "tests/support/log_capture.h"

namespace {

struct GeneratedSet {
    std::vector<std::string> files;
    std::vector<peer::TableSpec> tables;
    peer::DescriptorCounts counts;
};

GeneratedSet generate(uint32_t seed, size_t count)
{
    GeneratedSet set;
    std::mt19937 rng(seed);
    peer::DescriptorWriter writer(rng, count);
    set.files.push_back(writer.file(8 * 1024, writer.interfacesService()));
    for (size_t i = 0; i < count; ++i)
        set.files.push_back(writer.file(2048 + rng() % (8 * 1024)));
    set.tables = writer.tables();
    set.counts = writer.counts();
    return set;
}

// The services of a set, loaded and started as the program does.
class GeneratedServices : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        set = generate(1, 6);
        peer::makeGeneratedTables(device->tables, set.tables);
        ServiceBuilder builder;
        for (const std::string& text : set.files) {
            descriptors.emplace_back(new Descriptor(text.c_str()));
            for (const JSNode* n = descriptors.back()->root()->value.child; n; n = n->next)
                builder.makeService(*n);
        }
        CService::broadcastStart();
    }
    void TearDown() override
    {
        device->pump();
        clearServices();
        MapTest::TearDown();
    }
    CMap* mapAt(const std::vector<uint32_t>& path)
    {
        for (uint32_t s = 0; s < serviceCount(); ++s)
            for (uint32_t t = 0; t < serviceAt(s)->types.size(); ++t) {
                CType* type = serviceAt(s)->types[t];
                const uint32_t* p = type->getPath();
                if (!p || !type->getSlots().size())
                    continue;
                std::vector<uint32_t> have;
                for (uint32_t i = 0; p[i] != 0xFFFFFFFFu; ++i)
                    have.push_back(p[i]);
                if (have == path)
                    return static_cast<CMap*>(type);
            }
        return nullptr;
    }
    LogCapture quiet; // the kinds and slots not built yet say so
    GeneratedSet set;
    std::vector<std::unique_ptr<Descriptor>> descriptors;
};

TEST_F(GeneratedServices, EveryMapTypeHasItsTableWithItsRules)
{
    ASSERT_EQ(set.counts.mapTypes, set.tables.size());
    std::vector<std::string> lines = peer::listGeneratedTables(device->tables, set.tables);
    ASSERT_EQ(set.tables.size(), lines.size());
    EXPECT_EQ("20,0 ordered 10", lines[0]);
    EXPECT_EQ("60,0 ordered 20", lines[1]);
    uint32_t ordered = 0, movable = 0, fixedAdd = 0, checked = 0;
    for (const peer::TableSpec& spec : set.tables) {
        const peer::Table* table = device->tables.find(spec.path);
        ASSERT_NE(nullptr, table);
        EXPECT_GE(table->objects.size(), 3u);
        EXPECT_EQ(spec.addable, table->policies.at(CMD_ADDOBJ));
        EXPECT_EQ(spec.movable, table->policies.at(CMD_MOVEOBJ));
        CMap* map = mapAt(spec.path);
        if (!map)
            continue; // a service whose predicate or type the set leaves out
        ++checked;
        EXPECT_EQ(spec.ordered, map->ordered);
        EXPECT_EQ(spec.movable, map->movable);
        EXPECT_EQ(spec.addable, map->addable);
        ordered += spec.ordered;
        movable += spec.movable;
        fixedAdd += !spec.addable;
    }
    EXPECT_GT(checked, set.tables.size() / 2);
    EXPECT_TRUE(ordered > 0 && ordered < checked) << "both kinds of table appear";
    EXPECT_TRUE(movable > 0 && fixedAdd > 0);
}

TEST_F(GeneratedServices, InterfacesOpenTheirRowsAndFollowTheTicker)
{
    CMap* interfaces = mapAt({20, 0});
    ASSERT_NE(nullptr, interfaces);
    ASSERT_NE(nullptr, interfaces->getObjectMap());
    ObjectMap* objects = interfaces->liveMap();
    objects->reload();
    while (device->pump() > 0) {
    }
    EXPECT_EQ(1u, device->sentOf(CMD_GETPOLICIES).size());
    EXPECT_FALSE(device->sentOf(CMD_GETALL).empty());
    EXPECT_FALSE(device->sentOf(CMD_SUBSCRIBE).empty());
    ASSERT_EQ(10u, objects->count());
    std::vector<std::string> names;
    vector<uint32_t> ids;
    objects->collectDisplayIds(ids);
    for (uint32_t i = 0; i < ids.size(); ++i) {
        string name = objects->findObject(ids[i])->getName();
        names.push_back(std::string(name.data(), name.length()));
    }
    EXPECT_EQ((std::vector<std::string>{"Interface <ether1>", "Interface <ether2>", "Interface <ether3>",
                                        "Interface <ether4>", "Interface <ether5>", "Interface <ether6>",
                                        "Interface <ether7>", "Interface <ether8>", "Interface <vlan1>",
                                        "Interface <vlan2>"}),
              names);

    // The ticker advances every row's byte counter and notifies.
    Slot* bytes = interfaces->slot("bytes");
    ASSERT_NE(nullptr, bytes);
    IObject* ether2 = objects->findObject(ids[1]);
    auto counter = [&] {
        return *reinterpret_cast<uint64_t*>(static_cast<GenericObject*>(ether2)->bytes() + bytes->offset);
    };
    const uint64_t before = counter();
    EXPECT_EQ(2000000u, before);
    for (uint32_t tick = 1; tick <= 2; ++tick) {
        std::vector<nv::message> out;
        peer::advanceCounters(device->tables, set.tables[0], tick, out);
        EXPECT_EQ(10u, out.size()) << "one notification per row";
        device->deliver(out);
        while (device->pump() > 0) {
        }
    }
    EXPECT_EQ(before + 2 * 125000u * ids[1] + 1000u * (1 + 2), counter());
}

} // namespace
