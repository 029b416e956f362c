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
#include "gen/type/cquery.h"
#include "gen/type/create_type.h"
#include "gen/type/generic_object.h"
#include "gen/type/type_field_lookup.h"
#include "tests/objects/map_fixture.h"

namespace {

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

template <class T> T& at(IObject* object, CType* type, const char* name)
{
    Slot* s = type->slot(name);
    EXPECT_NE(nullptr, s) << name;
    return *reinterpret_cast<T*>(static_cast<GenericObject*>(object)->bytes() + (s ? s->offset : 0));
}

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
        request = query->getObjectQuery()->getQueryObject();
    }
    void TearDown() override
    {
        if (result)
            result->release();
        device->pump();
        if (type) {
            type->release();
            delete type;
        }
        MapTest::TearDown();
    }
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
    EXPECT_EQ(4u, starts());
    EXPECT_TRUE(slot()->activate(newResult(17, "", "", 12), LANTERN_VLAN));
    EXPECT_TRUE(on("VLAN Id "));
    EXPECT_EQ(12u, number("VLAN Id"));
    device->pump();
    EXPECT_EQ(5u, starts());
}

} // namespace
