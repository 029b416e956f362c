// The Lantern drill-down slot on a query type read from descriptor text and
// run against the in-process device: the request's switches (bool) and
// address filters (address and mask) are found by name, an activation
// changes them, and the query runs again.
#include "app/files/lantern_slot.h"

#include <gtest/gtest.h>
#include <string.h>

#include "app/files/lantern_drill_down.h"
#include "foundation/ip4_address.h"
#include "foundation/js_parser.h"
#include "foundation/member_type.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/type/cquery.h"
#include "gen/type/create_type.h"
#include "gen/type/generic_object.h"
#include "gen/type/type_field_lookup.h"
#include "tests/objects/map_fixture.h"
#include "tests/peer/tools_set.h"

namespace {

// The switches and the filters differ in name by one trailing space: "Port " is the bool that
// collects by port, "Port" the number to filter on. The lookups below depend on that space;
// trimming it would make the test read the wrong member as the wrong type.
const char* const LANTERN =
    "{type:'query',title:'Lantern',path:[40,2],"
    "request:[{type:'bool',name:'Src. Address ',id:'b1'},{type:'bool',name:'Dst. Address ',id:'b2'},"
    "{type:'bool',name:'Port ',id:'b3'},{type:'bool',name:'VLAN Id ',id:'b4'},"
    "{type:'network',name:'Src. Address',id:'u5',maskid:'u6'},"
    "{type:'network',name:'Dst. Address',id:'u7',maskid:'u8'},"
    "{type:'number',name:'Protocol',id:'u9'},{type:'number',name:'Port',id:'u10'},"
    "{type:'number',name:'VLAN Id',id:'u11'}],"
    "c:[{type:'number',name:'Protocol',id:'u20'},{type:'string',name:'Src. Address',id:'s21'},"
    "{type:'string',name:'Dst. Address',id:'s22'},{type:'number',name:'VLAN Id',id:'u23'}]}";

// Reaches a member in place by its slot's offset into the object's bytes. Nothing checks T against
// the slot, so the caller must name the type that is stored there. An unknown name fails the test,
// and offset 0 is then used to avoid following a null slot.
template <class T> T& at(IObject* object, CType* type, const char* name)
{
    Slot* s = type->slot(name);
    EXPECT_NE(nullptr, s) << name;
    return *reinterpret_cast<T*>(static_cast<GenericObject*>(object)->bytes() + (s ? s->offset : 0));
}

// Holds one query built from LANTERN, the query's own request object and the latest result made by
// newResult. The test drives the slot directly, without a window, and pumps the device to let a
// start take effect.
class LanternSlotTest : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        installTypeFieldLookup();
        table().run.kind = peer::RunKind::QUERY;
        parser.feed(LANTERN, static_cast<int>(strlen(LANTERN)));
        type = createType(parser.finish());
        ASSERT_NE(nullptr, type);
        ASSERT_TRUE(type->realize());
        type->attach(currentSkin());
        query = type->asQuery();
        ASSERT_NE(nullptr, query);
        ASSERT_NE(nullptr, query->getObjectQuery());
        // Borrowed from the query: no reference is taken here, and TearDown releases none.
        request = query->getObjectQuery()->getQueryObject();
    }
    void TearDown() override
    {
        // The result goes first and the device is pumped while the type still exists, because the
        // test ends without stopping its query.
        if (result)
            result->release();
        device->pump();
        if (type) {
            type->release();
            delete type;
        }
        MapTest::TearDown();
    }
    // Makes a row as the device might list it and keeps one reference to it in result. The next
    // call drops that reference, so a pointer from an earlier call must not be used afterwards.
    IObject* newResult(uint32_t protocol, const char* src, const char* dst, uint32_t vlan)
    {
        if (result)
            result->release();
        CType* rows = query->resultType();
        result = rows->newRecord();
        result->addRef();
        at<uint32_t>(result, rows, "Protocol") = protocol;
        at<string>(result, rows, "Src. Address") = string(src);
        at<string>(result, rows, "Dst. Address") = string(dst);
        at<uint32_t>(result, rows, "VLAN Id") = vlan;
        return result;
    }
    bool& on(const char* name) { return at<bool>(request, query, name); }
    NumberPair& network(const char* name) { return at<NumberPair>(request, query, name); }
    uint32_t& number(const char* name) { return at<uint32_t>(request, query, name); }
    LanternSlot* slot() { return static_cast<LanternSlot*>(query->resultType()->slot(LanternSlot::NAME)); }
    // nextRun is the number the next run will get, counting from 1, so one less is the number of
    // runs started.
    uint32_t starts() { return table().run.nextRun - 1; }

    JSParser parser;
    CType* type = nullptr;
    CQuery* query = nullptr;
    IObject* request = nullptr;
    IObject* result = nullptr;
};

TEST_F(LanternSlotTest, ActivatedCellsNarrowTheRequestAndTheQueryRunsAgain)
{
    ASSERT_TRUE(addLanternDrillDown(query));
    ASSERT_NE(nullptr, slot());
    const uint32_t slots = query->resultType()->getSlots().size();
    ASSERT_TRUE(addLanternDrillDown(query));
    EXPECT_EQ(slots, query->resultType()->getSlots().size()) << "one drill-down per type";
    EXPECT_EQ(nullptr, query->slot(LanternSlot::NAME)) << "it sits among the result slots";

    // Without a running query an activation changes nothing.
    EXPECT_FALSE(slot()->activate(newResult(6, "10.0.0.1", "10.1.1.1", 0), LANTERN_DST_ADDRESS));
    EXPECT_FALSE(on("Src. Address "));
    EXPECT_EQ(0u, network("Dst. Address").second);

    query->getObjectQuery()->start(nullptr);
    device->pump();
    ASSERT_TRUE(query->getObjectQuery()->isRunning());
    EXPECT_EQ(1u, starts());

    Ip4Address host;
    ASSERT_TRUE(host.parse("10.1.1.1", 8));
    // Nonzero values give the later check for 0 a meaning: an untouched filter would still read 5.
    network("Src. Address") = NumberPair{5, 5};
    EXPECT_TRUE(slot()->activate(newResult(6, "10.0.0.1", "10.1.1.1", 0), LANTERN_DST_ADDRESS));
    EXPECT_EQ(host.address, network("Dst. Address").first);
    EXPECT_EQ(0xFFFFFFFFu, network("Dst. Address").second);
    EXPECT_TRUE(on("Src. Address ")) << "the other side is collected";
    EXPECT_EQ(0u, network("Src. Address").first) << "from any source";
    EXPECT_EQ(0u, network("Src. Address").second);
    EXPECT_FALSE(on("Port "));
    device->pump();
    EXPECT_TRUE(query->getObjectQuery()->isRunning()) << "the query runs again";
    EXPECT_EQ(2u, starts());

    // With the source switch already on, the same cell now turns on the port switch, and the port
    // filter of 80 is cleared to 0 so that it does not limit the ports collected.
    number("Port") = 80;
    EXPECT_TRUE(slot()->activate(result, LANTERN_DST_ADDRESS));
    EXPECT_TRUE(on("Port ")) << "both sides collected: by port next";
    EXPECT_EQ(0u, number("Port"));
    device->pump();
    EXPECT_EQ(3u, starts());

    EXPECT_TRUE(slot()->activate(newResult(17, "", "", 0), LANTERN_PROTOCOL));
    EXPECT_EQ(17u, number("Protocol"));
    device->pump();

    // A VLAN of 0 and a column that does not drill change nothing and
    // leave the query as it runs.
    EXPECT_FALSE(slot()->activate(newResult(17, "", "", 0), LANTERN_VLAN));
    EXPECT_FALSE(slot()->activate(result, 7));
    EXPECT_FALSE(on("VLAN Id "));
    // One start by hand, two destination activations and one protocol activation make 4; the two
    // refused ones add none.
    EXPECT_EQ(4u, starts());
    EXPECT_TRUE(slot()->activate(newResult(17, "", "", 12), LANTERN_VLAN));
    EXPECT_TRUE(on("VLAN Id "));
    EXPECT_EQ(12u, number("VLAN Id"));
    device->pump();
    EXPECT_EQ(5u, starts());
}

// The Lantern service as the device peer serves it: found among the Tools,
// drilled into, and each narrowed request runs again and lists fewer flows.
class PeerLanternTest : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        installTypeFieldLookup();
        peer::makeToolsTables(device->tables);
        // Every flow in the first answer.
        device->tables.find(peer::lanternPath())->run.perPoll = 100;
        const std::string text = peer::toolsDescriptorText();
        parser.feed(text.c_str(), static_cast<int>(text.size()));
        const JSNode* root = parser.finish();
        ASSERT_NE(nullptr, root);
        ServiceBuilder builder;
        // The descriptor's root holds one child for each service. broadcastStart comes after the
        // loop, when they have all been made.
        for (const JSNode* n = root->value.child; n; n = n->next)
            builder.makeService(*n);
        CService::broadcastStart();
    }
    void TearDown() override
    {
        // Services are found globally through getService, so they are cleared here or the next
        // test could see them.
        device->pump();
        clearServices();
        MapTest::TearDown();
    }
    // The flows listed once the run has answered: "protocol src>dst vlan".
    std::vector<std::string> flows(CQuery* query)
    {
        // One pump can bring on the next exchange, so this repeats until a pump reports nothing
        // done.
        while (device->pump() > 0) {
        }
        std::vector<std::string> out;
        ObjectMap* results = query->getObjectQuery()->getResults();
        CType* rows = query->resultType();
        vector<uint32_t> ids;
        results->collectIds(ids);
        for (uint32_t i = 0; i < ids.size(); ++i) {
            IObject* o = results->findObject(ids[i]);
            const string& src = at<string>(o, rows, "Src. Address");
            const string& dst = at<string>(o, rows, "Dst. Address");
            out.push_back(std::to_string(at<uint32_t>(o, rows, "Protocol")) + " " +
                          std::string(src.data(), src.length()) + ">" + std::string(dst.data(), dst.length()) + " " +
                          std::to_string(at<uint32_t>(o, rows, "VLAN Id")));
        }
        return out;
    }
    // The result that shows the flow, null when none does.
    IObject* resultOf(CQuery* query, const std::string& flow)
    {
        // flows pumps and then lists in collectIds order; nothing is pumped before the ids are
        // collected again, so shown[i] and ids[i] are the same result. The pointer returned is
        // borrowed.
        std::vector<std::string> shown = flows(query);
        vector<uint32_t> ids;
        query->getObjectQuery()->getResults()->collectIds(ids);
        for (uint32_t i = 0; i < shown.size() && i < ids.size(); ++i)
            if (shown[i] == flow)
                return query->getObjectQuery()->getResults()->findObject(ids[i]);
        return nullptr;
    }

    JSParser parser;
};

TEST_F(PeerLanternTest, DrillingIntoTheDevicesFlowsNarrowsWhatItLists)
{
    // Adds the slot to the query of the loaded service and fails when there is none, so the
    // services must be loaded first.
    ASSERT_TRUE(setUpLantern());
    ServiceEntry* service = getService("Tools", "Lantern");
    ASSERT_NE(nullptr, service);
    CQuery* query = service->findType("Lantern")->asQuery();
    ASSERT_NE(nullptr, query);
    ASSERT_NE(nullptr, query->resultType()->slot(LanternSlot::NAME));
    LanternSlot* slot = static_cast<LanternSlot*>(query->resultType()->slot(LanternSlot::NAME));

    // A window that shows the results is what makes them polled.
    Reference<MapEventRecorder> shown(new MapEventRecorder());
    query->getObjectQuery()->getResults()->addListener(shown.get());
    query->getObjectQuery()->start(nullptr);
    EXPECT_EQ((std::vector<std::string>{"6 10.0.0.1>10.1.1.1 0", "17 10.0.0.2>10.1.1.1 5", "6 10.0.0.1>10.2.2.2 5",
                                        "1 10.0.0.3>10.1.1.1 0", "17 10.0.0.2>10.2.2.2 7", "6 10.0.0.3>10.2.2.2 0"}),
              flows(query));

    const struct {
        const char* flow;
        int column;
        std::vector<std::string> after;
    } steps[] = {
        // To one destination, from any source.
        {"17 10.0.0.2>10.1.1.1 5",
         LANTERN_DST_ADDRESS,
         {"6 10.0.0.1>10.1.1.1 0", "17 10.0.0.2>10.1.1.1 5", "1 10.0.0.3>10.1.1.1 0"}},
        {"6 10.0.0.1>10.1.1.1 0", LANTERN_PROTOCOL, {"6 10.0.0.1>10.1.1.1 0"}},
        // The whole row: any address again, the protocol kept.
        {"6 10.0.0.1>10.1.1.1 0", -1, {"6 10.0.0.1>10.1.1.1 0", "6 10.0.0.1>10.2.2.2 5", "6 10.0.0.3>10.2.2.2 0"}},
        {"6 10.0.0.1>10.2.2.2 5", LANTERN_VLAN, {"6 10.0.0.1>10.2.2.2 5"}},
        {"6 10.0.0.1>10.2.2.2 5", LANTERN_SRC_ADDRESS, {"6 10.0.0.1>10.2.2.2 5"}},
    };
    uint32_t starts = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.flow) + " column " + std::to_string(step.column));
        IObject* result = resultOf(query, step.flow);
        ASSERT_NE(nullptr, result);
        // The activation runs the query again, which may drop this result from the map, so a
        // reference is held across the call.
        Reference<IObject> held(result);
        ASSERT_TRUE(slot->activate(result, step.column));
        // flows pumps the device until it is idle, so the new run is counted before the start
        // count is read below.
        EXPECT_EQ(step.after, flows(query));
        EXPECT_EQ(++starts, device->tables.find(peer::lanternPath())->run.nextRun - 1) << "the query ran again";
    }
    // The query is stopped before the listener comes off, and the pump then lets the stop be
    // carried out while the fixture is still whole.
    query->getObjectQuery()->stop();
    query->getObjectQuery()->getResults()->removeListener(shown.get());
    device->pump();
}

} // namespace
