// Object maps and a holder against the device peer over TCP with the secure
// login: tables of several hundred objects in both paging forms, scripted
// changes, the client's edits in the peer's tables, a notification storm
// against the credit, and containers shut down with replies and timers
// pending; a form's list that the device answers.
#include "tests/net_connection/connection_fixture.h"

#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/proxy.h"
#include "api/connection/routing_host.h"
#include "api/container/device_table_enums.h"
#include "foundation/js_parser.h"
#include "kwt/view/object_views.h"
#include "tests/objects/map_fixture.h"
#include "tests/peer/peer_client.h"
#include "tests/support/peer_session_test.h"
#include "tests/views/live_field_view.h"
#include "views/cenum.h"

namespace {

// The peer is scripted with lines of text, so a message travels inside a command as the hex of its
// flattened bytes.
std::string hexOf(const nv::message& m)
{
    nv::byte_vector b = m.flatten();
    return peerHex(std::vector<uint8_t>(b.begin(), b.end()));
}

class ObjectMapPeerTest : public PeerSessionTest {
protected:
    void SetUp() override
    {
        // The base fixture must be up before the login. The login gets a recorder of its own, so
        // its outcome never mixes with the map events that the tests count.
        PeerSessionTest::SetUp();
        setLoginPolicy(0xFFFFFFFFu);
        outcomes = new MapEventRecorder();
        ASSERT_NO_FATAL_FAILURE(logIn(outcomes));
        events = new MapEventRecorder();
    }
    void TearDown() override
    {
        // The map goes before the session it talks through. It is null in tests that open none,
        // such as the holder test.
        if (map)
            map->shutdown();
        map = nullptr;
        PeerSessionTest::TearDown();
    }
    // A map over the table at 40,<table>, subscribed with a listener.
    void open(uint32_t table)
    {
        // Only the middle element changes, so open(3) addresses 40,3. The listener is added before
        // the subscription so that no early event is missed. A map opened earlier must be shut
        // down by the test, since TearDown reaches only the last one.
        path[1] = table;
        map = createObjectMap(makeItem, path, true, 0x80);
        map->addListener(events.get());
        map->subscribe(true);
    }
    bool loaded(uint32_t n)
    {
        // The size alone could match while the map is still loading, so both conditions must hold.
        return pumpUntil([&] { return map->size() == n && !map->isLoading(); }, 20000);
    }
    // Counts the messages held by the peer that carry this command. A message without a command
    // field reads as 0, so it does not count for any other command.
    size_t sentOfCommand(uint32_t command)
    {
        size_t n = 0;
        for (const auto& bytes : peer.messages()) {
            nv::message m(bytes.data(), static_cast<uint32_t>(bytes.size()));
            n += m.getU32(nv::FIELD_U32 | SYS_CMD, 0) == command;
        }
        return n;
    }

    Reference<MapEventRecorder> outcomes;
    Reference<MapEventRecorder> events;
    Reference<ObjectMap> map;
    uint32_t path[3] = {40, 2, 0xFFFFFFFF};
};

TEST_F(ObjectMapPeerTest, SeveralHundredObjectsInBothPagingForms)
{
    ASSERT_EQ("ok", peer.command("table 40,2 list"));
    // With pages of 100, 350 objects take four pages, the last holding 50. The second table's 300
    // objects in pages of 64 take five, the last holding 44, so both loads must go on past the
    // first reply and end on a partial page.
    ASSERT_EQ("ok", peer.command("tableset 40,2 page 100"));
    ASSERT_EQ("ok 350", peer.command("fill 40,2 350"));
    ASSERT_EQ("ok", peer.command("table 40,3 list"));
    ASSERT_EQ("ok", peer.command("tableset 40,3 page 64"));
    ASSERT_EQ("ok", peer.command("tableset 40,3 cookie 1"));
    ASSERT_EQ("ok 300", peer.command("fill 40,3 300"));
    open(2);
    ASSERT_TRUE(loaded(350));
    EXPECT_EQ(350u, map->objectCountKnown());
    EXPECT_STREQ("item350", static_cast<Item*>(map->findObject(350))->name.c_str());
    // The first map is unhooked and shut down here because open replaces the reference to it.
    map->removeListener(events.get());
    map->shutdown();
    open(3);
    ASSERT_TRUE(loaded(300));
    // The peer's fill gives object 300 the number 300, whereas MapTest::fill numbers its items
    // from 0.
    EXPECT_EQ(300u, static_cast<Item*>(map->findObject(300))->number);
}

TEST_F(ObjectMapPeerTest, ScriptedChangesArriveAndEditsReachTheTable)
{
    ASSERT_EQ("ok", peer.command("table 40,2 list"));
    ASSERT_EQ("ok 3", peer.command("fill 40,2 3"));
    open(2);
    ASSERT_TRUE(loaded(3));
    // Drops the events of the initial load, so index 0 below is the first scripted change.
    events->clear();
    // The reply carries the new object's id, 4 after the three filled ones. The three commands are
    // an addition, a change and a removal, and the events are expected in that same order.
    ASSERT_EQ("ok 4", peer.command("object 40,2 " + hexOf(itemMessage("wan", 9))));
    ASSERT_EQ("ok", peer.command("change 40,2 1 " + hexOf(itemMessage("lan", 1))));
    ASSERT_EQ("ok", peer.command("drop 40,2 2"));
    ASSERT_TRUE(pumpUntil([&] { return events->events.size() >= 3; }, 10000));
    EXPECT_EQ(MAP_ADDED, events->events[0].kind);
    EXPECT_EQ(MAP_CHANGED, events->events[1].kind);
    EXPECT_EQ(MAP_REMOVED, events->events[2].kind);
    EXPECT_STREQ("lan", static_cast<Item*>(map->findObject(1))->name.c_str());

    // NO_OBJECT_ID marks the item as not yet in the table, so committing it adds a row instead of
    // changing one.
    Reference<Item> fresh(static_cast<Item*>(map->createObject(nv::message(), NO_OBJECT_ID)));
    fresh->name = "added-by-client";
    fresh->number = 55;
    Reference<ResultRecorder> result(new ResultRecorder());
    map->commitObject(fresh, result);
    // The recorder stays empty until the result arrives, so its first entry is both the signal to
    // go on and the outcome.
    ASSERT_TRUE(pumpUntil([&] { return !result->failed.empty(); }, 10000));
    EXPECT_FALSE(result->failed[0]);
    std::string dump = peer.command("dump 40,2");
    // Three filled, one added, one dropped and one committed leave four rows. The dump sends one
    // line for each after its header, and all four are read before the text is searched, because
    // their order is not what is tested.
    EXPECT_EQ("dump 4", dump);
    std::string all;
    for (int i = 0; i < 4; ++i)
        all += peer.readLine() + "\n";
    EXPECT_NE(std::string::npos, all.find("=added-by-client")) << all;
    EXPECT_NE(std::string::npos, all.find("=55")) << all;
}

TEST_F(ObjectMapPeerTest, AStormSpendsTheCreditAndTheMapRefillsIt)
{
    ASSERT_EQ("ok", peer.command("table 40,2 list"));
    ASSERT_EQ("ok 20", peer.command("fill 40,2 20"));
    open(2);
    ASSERT_TRUE(loaded(20));
    events->clear();
    // The first two storms use 800 of the credit; the third would bring the total to 1200, which
    // is more than one grant covers.
    ASSERT_EQ("ok", peer.command("storm 40,2 400"));
    ASSERT_EQ("ok", peer.command("storm 40,2 400"));
    ASSERT_EQ("ok", peer.command("storm 40,2 400"));
    // 1000 objects of credit: the third storm waits for the refill the map
    // sends after the second. A storm read in several pieces resets more
    // than once, so the resets alone do not show that the refill went out.
    ASSERT_TRUE(pumpUntil([&] { return events->count(MAP_RESET) >= 3 && sentOfCommand(0xfe0017) >= 1; }, 15000));
}

TEST_F(ObjectMapPeerTest, AHolderReadsWritesAndFollows)
{
    ASSERT_EQ("ok", peer.command("table 40,9 holder"));
    ASSERT_EQ("ok", peer.command("holderset 40,9 " + hexOf(itemMessage("settings", 3))));
    const uint32_t holderPath[] = {40, 9, 0xFFFFFFFF};
    // Unlike a map, the holder fills an item that the test already owns, so the test watches the
    // item itself for arriving values.
    Reference<Item> item(new Item());
    Reference<ObjectHolder> holder(createObjectHolder(item, holderPath, false));
    Reference<MapEventRecorder> changes(new MapEventRecorder());
    holder->addListener(item, changes);
    ASSERT_TRUE(holder->subscribe());
    ASSERT_TRUE(pumpUntil([&] { return item->name == "settings"; }, 10000));
    item->number = 12;
    Reference<ResultRecorder> result(new ResultRecorder());
    holder->commit(result);
    ASSERT_TRUE(pumpUntil([&] { return !result->failed.empty(); }, 10000));
    EXPECT_FALSE(result->failed[0]);
    // Sends the number just committed together with a new name, so the name shows that the holder
    // still follows the device after its own write.
    ASSERT_EQ("ok", peer.command("holderset 40,9 " + hexOf(itemMessage("renamed", 12))));
    ASSERT_TRUE(pumpUntil([&] { return item->name == "renamed"; }, 10000));
    holder->removeListener(item, changes);
    holder->shutdown();
}

TEST_F(ObjectMapPeerTest, AContainerShutDownWithRepliesAndTimersPendingHearsNothing)
{
    ASSERT_EQ("ok", peer.command("table 40,2 list"));
    ASSERT_EQ("ok 60", peer.command("fill 40,2 60"));
    open(2);
    ASSERT_TRUE(loaded(60));
    map->setPolling(200, 0x4);
    // The delay is set after loading and before the reload, so the reload's reply is still
    // outstanding when the map shuts down.
    ASSERT_TRUE(peer.set("delay", "300"));
    map->reload();
    // Cleared before the shutdown, so an event sent by the shutdown itself would fail the test
    // too. The listener stays attached until the end; otherwise the silence would prove nothing
    // about the map.
    events->clear();
    map->shutdown();
    ASSERT_EQ("ok 61", peer.command("object 40,2 " + hexOf(itemMessage("late", 1))));
    // The wait is longer than the polling interval of 200 and the reply delay of 300 together, so
    // a late reply or timer has time to show itself.
    pumpFor(800);
    EXPECT_TRUE(events->events.empty());
    map->removeListener(events.get());
}

// Copies the list's values into a standard vector that the assertions can compare.
std::vector<unsigned int> valuesOf(IEnum* list)
{
    vector<unsigned int> values;
    list->values(values);
    return std::vector<unsigned int>(values.begin(), values.end());
}

// A "queryenum" list asks the device through the global handler: the bound
// field and the object's id go out as u32 fields, the reply's u32 arrays
// are the values and the bold ones; nothing goes out while the field has no
// value or has not changed, and an error reply leaves the list as it was.
TEST_F(ObjectMapPeerTest, AFormsListAsksTheDeviceForTheBoundFieldsValues)
{
    installDeviceQueries();
    // The holder's content serves as the reply: a CMD_GET on 40,9 returns this message, so its two
    // arrays become the values and the bold ones.
    ASSERT_EQ("ok", peer.command("table 40,9 holder"));
    nv::message answer;
    vector<uint32_t> values, bold;
    for (uint32_t v : {3u, 4u, 9u})
        values.add(v);
    bold.add(4);
    answer.setU32Array(nv::FIELD_U32_ARRAY | 0x11, values);
    answer.setU32Array(nv::FIELD_U32_ARRAY | 0x12, bold);
    ASSERT_EQ("ok", peer.command("holderset 40,9 " + hexOf(answer)));

    // Field ids in the text are hexadecimal, so U11 names the array stored under 0x11. The
    // parameter with a name carries that form field's value; the one without a name carries the
    // object's id, 42 here.
    std::string text =
        "{type:'queryenum',params:[{id:'u5',name:'vlan'},{id:'u6'}],path:[40,9],cmd:" + std::to_string(CMD_GET) +
        ",valuesid:'U11',bvaluesid:'U12'}";
    JSParser parser;
    parser.feed(text.data(), static_cast<int>(text.size()));
    CEnum* descriptor = createEnum(parser.finish());
    ASSERT_NE(nullptr, descriptor);
    Reference<Item> object(new Item());
    object->setID(42);
    Reference<IObjectViews> form(createObjectViews(object.get(), nullptr));
    // 0xFFFFFFFF stands for a field without a value, so the list starts with nothing to ask.
    Reference<FieldView> vlan(new FieldView(0xFFFFFFFFu));
    form->add("vlan", vlan.get());
    Reference<IEnum> list(descriptor->getEnumFor(object.get(), form.get()));
    ASSERT_TRUE(list);
    Reference<ListChanges> heard(new ListChanges());
    list->notifier()->addListener(heard.get());

    EXPECT_TRUE(valuesOf(list).empty());
    // Nothing can be awaited when no message is expected, so a fixed wait gives an unwanted
    // question time to reach the peer.
    pumpFor(300);
    EXPECT_EQ(0u, sentOfCommand(CMD_GET)) << "no value, no question";

    vlan->set(100);
    // The condition reads the list again on each turn, yet only one question may go out, as the
    // count of asked messages checks below.
    ASSERT_TRUE(pumpUntil([&] { return !valuesOf(list).empty(); }, 10000));
    EXPECT_EQ((std::vector<unsigned int>{3, 4, 9}), valuesOf(list));
    EXPECT_EQ(1u, list->getFontStyle(4));
    EXPECT_EQ(0u, list->getFontStyle(9));
    EXPECT_EQ(1, heard->count);
    std::vector<nv::message> asked;
    for (const auto& bytes : peer.messages()) {
        nv::message m(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (m.getU32(nv::FIELD_U32 | SYS_CMD, 0) == CMD_GET)
            asked.push_back(m);
    }
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(100u, asked[0].getU32(nv::FIELD_U32 | 5, 0));
    EXPECT_EQ(42u, asked[0].getU32(nv::FIELD_U32 | 6, 0));

    vlan->set(100);
    // The result is dropped: the read only gives the list another chance to ask.
    valuesOf(list);
    pumpFor(300);
    EXPECT_EQ(1u, sentOfCommand(CMD_GET)) << "the same value is not asked again";

    ASSERT_EQ("ok", peer.command("rule " + std::to_string(CMD_GET) + " 2 5 refused"));
    vlan->set(200);
    ASSERT_TRUE(pumpUntil([&] { return sentOfCommand(CMD_GET) == 2; }, 10000));
    // The question has arrived but its error reply may not have, so the wait lets that reply in
    // before the list is checked for its old values.
    pumpFor(300);
    EXPECT_EQ((std::vector<unsigned int>{3, 4, 9}), valuesOf(list)) << "an error reply is no answer";
    EXPECT_EQ(1, heard->count);

    // Taking the value away must not cause a third question, so the count stays at 2.
    vlan->set(0xFFFFFFFFu);
    valuesOf(list);
    pumpFor(300);
    EXPECT_EQ(2u, sentOfCommand(CMD_GET));
    list->notifier()->removeListener(heard.get());
    // The test deletes the descriptor itself, so the list obtained from it is released first.
    list = nullptr;
    delete descriptor;
}

} // namespace
