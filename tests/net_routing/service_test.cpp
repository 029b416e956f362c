/*
 * These tests run a service and a client handler in one looper, so requests, replies and
 * notifications travel by local routes and need no connection. A request is queued on a zero-delay
 * timer of the fake host, and firing that timer makes the service answer. Listing, default
 * commands, subscriptions and object ids are checked this way. Nothing is answered until the
 * timers are fired, so a test must do that before it looks at replies or at the effect of a
 * subscription.
 */
#include <gtest/gtest.h>

#include "api/connection/ilooper.h"
#include "api/connection/route.h"
#include "net/service/message_handler_base.h"
#include "tests/support/routing_test.h"
#include "tests/net_routing/test_service.h"

namespace {

// A field key is the field's id combined with its type bits, and reading a field needs both.
const uint32_t OBJS = STD_OBJS | nv::FIELD_MESSAGE_ARRAY;
const uint32_t GETALLID = STD_GETALLID | nv::FIELD_U32;
const uint32_t ID = STD_ID | nv::FIELD_U32;

typedef TestService Service;

// The hidden flag is set only when asked for, so ordinary objects do not carry the field at all.
nv::message object(uint32_t tag, bool hidden = false)
{
    nv::message m;
    m.setU32(0x08000001, tag);
    if (hidden)
        m.setBool(0x00000009, true);
    return m;
}

// Returns the object ids of a reply in the order listed. The entries are flattened messages, so
// each is parsed before its id is read.
std::vector<uint32_t> pageIds(const nv::message& reply)
{
    std::vector<uint32_t> out;
    for (const nv::byte_vector& b : reply.getMessageArray(OBJS))
        out.push_back(nv::message(b).getU32(ID, 0));
    return out;
}

class ServiceTest : public RoutingTest {
protected:
    void SetUp() override
    {
        // The service takes its fixed id first. The client then gets the lowest free id, which is
        // 0.
        service = new Service(SERVICE_DISCOVERY);
        client = createHandler(nullptr, NO_HANDLER);
        replies = new MessageCollector();
        notes = new MessageCollector();
    }
    // The handlers are released before the base class takes down what they are registered with.
    void TearDown() override
    {
        client = nullptr;
        service = nullptr;
        RoutingTest::TearDown();
    }
    // Sends a request along 0, service and runs the loop until it is answered.
    nv::message ask(uint32_t command, nv::message m = nv::message())
    {
        const uint32_t path[] = {0, service->getHandler()->getID(), NO_HANDLER};
        size_t before = replies->got.size();
        client->requestCommand(command, path, m, replies, 0);
        EXPECT_EQ(before, replies->got.size()); // never inside the call
        // Runs the timers with delay 0, which is where the service handles the request and the
        // reply reaches the collector.
        host.fireAll(0);
        EXPECT_EQ(before + 1, replies->got.size());
        return replies->got.empty() ? nv::message() : replies->got.back();
    }

    Reference<Service> service;
    Reference<IHandler> client;
    Reference<MessageCollector> replies;
    Reference<MessageCollector> notes;
};

// Creates the other services beside the one from SetUp and checks that none takes its id. With the
// client at 0 and services at 1 to 5, the next automatic id is 6.
TEST_F(ServiceTest, FixedIdsAreTaken)
{
    std::vector<Reference<Service>> all;
    for (uint32_t id = SERVICE_ID_FIRST; id <= SERVICE_ID_LAST; ++id)
        if (id != SERVICE_DISCOVERY)
            all.push_back(Reference<Service>(new Service(id)));
    for (auto& s : all)
        EXPECT_NE(SERVICE_DISCOVERY, s->getHandler()->getID());
    EXPECT_EQ(uint32_t(SERVICE_DISCOVERY), service->getHandler()->getID());
    Reference<IHandler> free(createHandler(nullptr, NO_HANDLER));
    EXPECT_EQ(6u, free->getID()); // the client took 0; 1 to 5 are the services
}

// A page holds at most 19 objects, and GETALLID in the reply is the id to start the next page
// from. The pages are 1 to 19, 20 to 38 and 39 to 45. The last has no GETALLID, which tells the
// client to stop, even though hidden object 46 follows.
TEST_F(ServiceTest, GetAllAnswersInPagesOf19)
{
    for (int i = 0; i < 45; ++i)
        service->addObject(object(i));
    service->addObject(object(99, true));
    nv::message first = ask(CMD_GETALL);
    EXPECT_EQ(19u, pageIds(first).size());
    EXPECT_EQ(20u, first.getU32(GETALLID, 0));
    nv::message m;
    m.setU32(GETALLID, 20);
    nv::message second = ask(CMD_GETALL, m);
    EXPECT_EQ(20u, pageIds(second)[0]);
    EXPECT_EQ(19u, pageIds(second).size());
    EXPECT_EQ(39u, second.getU32(GETALLID, 0));
    m.setU32(GETALLID, 39);
    nv::message third = ask(CMD_GETALL, m);
    EXPECT_EQ(7u, pageIds(third).size());
    EXPECT_FALSE(third.hasU32(GETALLID));
    EXPECT_EQ(2u, third.getU32(SYS_TYPE | nv::FIELD_U32, 0));
}

// Hidden objects do not use up room on a page. Ids 2 to 5, 7 to 10, 12 to 15 and 17 to 20 make 16,
// and 22, 23 and 24 complete the 19, so the next page starts at 25.
TEST_F(ServiceTest, HiddenObjectsAreNeitherListedNorCounted)
{
    for (int i = 0; i < 25; ++i)
        service->addObject(object(i, i % 5 == 0)); // ids 1, 6, 11, 16, 21 hidden
    nv::message first = ask(CMD_GETALL);
    std::vector<uint32_t> got = pageIds(first);
    ASSERT_EQ(19u, got.size());
    for (uint32_t id : got)
        EXPECT_NE(1u, id % 5);
    EXPECT_EQ(25u, first.getU32(GETALLID, 0));
}

// A start id has to belong to an existing object. One removed between two pages gives an error,
// not a list from the next id on.
TEST_F(ServiceTest, GetAllFromAMissingObjectIsAnUnknownId)
{
    uint32_t id = service->addObject(object(1));
    EXPECT_TRUE(service->removeObject(id));
    nv::message m;
    m.setU32(GETALLID, id);
    nv::message r = ask(CMD_GETALL, m);
    uint32_t code = 0;
    EXPECT_TRUE(isError(r, &code, nullptr));
    EXPECT_EQ(uint32_t(ERROR_UNKNOWNID), code);
}

TEST_F(ServiceTest, PoliciesAndDefaults)
{
    nv::message p = ask(CMD_GETPOLICIES);
    vector<nv::byte_vector> entries = p.getMessageArray(OBJS);
    ASSERT_EQ(6u, entries.size());
    const uint32_t order[] = {CMD_GETALL, CMD_ADDOBJ, CMD_SETOBJ, CMD_REMOVEOBJ, CMD_MOVEOBJ, CMD_GETOBJ};
    for (int i = 0; i < 6; ++i) {
        nv::message e(entries[i]);
        EXPECT_EQ(order[i], e.getU32(ID, 0));
        // The default of 7 makes a missing field fail the check; with 0 it would pass unnoticed.
        EXPECT_EQ(0u, e.getU32(0x08000001, 7));
        EXPECT_TRUE(e.getBool(0x00000002, false));
    }
    for (uint32_t command :
         {uint32_t(CMD_ADDOBJ), uint32_t(CMD_SETOBJ), uint32_t(CMD_REMOVEOBJ), uint32_t(CMD_MOVEOBJ), 0x42u}) {
        uint32_t code = 0;
        EXPECT_TRUE(isError(ask(command), &code, nullptr));
        EXPECT_EQ(uint32_t(ERROR_NOTIMP), code);
    }
    // CMD_GET on an empty service is still answered, just without an object's fields. With objects
    // present it returns the first one, so the 6 added second does not show.
    EXPECT_FALSE(ask(CMD_GET).hasU32(0x08000001));
    service->addObject(object(5));
    service->addObject(object(6));
    EXPECT_EQ(5u, ask(CMD_GET).getU32(0x08000001, 0));
}

TEST_F(ServiceTest, SubscribersHearAddsChangesAndRemovals)
{
    const uint32_t path[] = {0, SERVICE_DISCOVERY, NO_HANDLER};
    nv::message s;
    EXPECT_TRUE(client->subscribe(notes, path, s));
    host.fireAll(0);
    EXPECT_EQ(1, service->first);
    EXPECT_EQ(1u, service->subscriberCount());

    uint32_t id = service->addObject(object(7));
    service->setObject(id, object(8));
    EXPECT_TRUE(service->removeObject(id));
    // Removing the same object again reports false and sends nothing, so the list holds four
    // notifications: the add, the change, the removal and the one from notifyAll().
    EXPECT_FALSE(service->removeObject(id));
    service->notifyAll();
    ASSERT_EQ(4u, notes->got.size());
    EXPECT_EQ(7u, nv::message(notes->got[0].getMessageArray(OBJS)[0]).getU32(0x08000001, 0));
    EXPECT_EQ(8u, nv::message(notes->got[1].getMessageArray(OBJS)[0]).getU32(0x08000001, 0));
    nv::message dead(notes->got[2].getMessageArray(OBJS)[0]);
    EXPECT_EQ(id, dead.getU32(ID, 0));
    EXPECT_EQ(1u, dead.getU32(STD_DEAD | nv::FIELD_U32, 0));
    // The notice of a removal holds just the id and the dead mark, none of the object's own
    // fields.
    EXPECT_EQ(2u, dead.fieldCount());
    EXPECT_EQ(0u, notes->got[3].messageArraySize(OBJS));

    nv::message u;
    EXPECT_TRUE(client->unsubscribe(notes, path, u));
    host.fireAll(0);
    EXPECT_EQ(1, service->last);
    service->addObject(object(9));
    EXPECT_EQ(4u, notes->got.size());
}

// The service is told of its first subscriber when the count leaves 0 and of its last when it
// returns to 0. The second subscriber and the first one to leave cause no call.
TEST_F(ServiceTest, FirstAndLastSubscriberAreCalledOnce)
{
    Reference<IHandler> other(createHandler(nullptr, NO_HANDLER));
    Reference<MessageCollector> otherNotes(new MessageCollector());
    const uint32_t path[] = {0, SERVICE_DISCOVERY, NO_HANDLER};
    nv::message a, b, c, d, stranger;
    client->subscribe(notes, path, a);
    other->subscribe(otherNotes, path, b);
    host.fireAll(0);
    EXPECT_EQ(1, service->first);
    EXPECT_EQ(2u, service->subscriberCount());
    // An unsubscription from a route that never subscribed changes nothing.
    Reference<IHandler> third(createHandler(nullptr, NO_HANDLER));
    // Sent as a bare command so that it reaches the service although this handler holds no
    // subscription.
    third->sendCommand(CMD_UNSUBSCRIBE, path, stranger);
    host.fireAll(0);
    EXPECT_EQ(2u, service->subscriberCount());
    client->unsubscribe(notes, path, c);
    other->unsubscribe(otherNotes, path, d);
    host.fireAll(0);
    EXPECT_EQ(1, service->last);
    EXPECT_EQ(1, service->first);
}

// A freed id is not reused at once: with 2 removed, the next object still gets 4. Handler ids
// behave differently and go back to the lowest free one.
TEST_F(ServiceTest, ObjectIdsMovePastTheLastGiven)
{
    EXPECT_EQ(1u, service->addObject(object(1)));
    EXPECT_EQ(2u, service->addObject(object(2)));
    EXPECT_EQ(3u, service->addObject(object(3)));
    service->removeObject(2);
    EXPECT_EQ(4u, service->addObject(object(4)));
    service->setNextId(0xFFFFFFFEu);
    EXPECT_EQ(0xFFFFFFFEu, service->addObject(object(5)));
    // Past 0xFFFFFFFE the ids go on at 1; 1 is taken, 2 was freed.
    EXPECT_EQ(2u, service->addObject(object(6)));
    // The ids 3 and 4 are still in use, so the search goes on from 2 to 5.
    EXPECT_EQ(5u, service->addObject(object(7)));
}

TEST_F(ServiceTest, RequestsAreAnsweredInOrderEachFromItsOwnTimer)
{
    const uint32_t path[] = {0, SERVICE_DISCOVERY, NO_HANDLER};
    nv::message a, b;
    client->requestCommand(CMD_GETPOLICIES, path, a, replies, 0);
    client->requestCommand(CMD_GET, path, b, replies, 0);
    EXPECT_EQ(2, host.count(0));
    // Fires just the first timer. One reply shows that each request has a timer of its own, and
    // its six policy entries show that the earlier request was answered first.
    host.fire(host.timers.begin()->first);
    ASSERT_EQ(1u, replies->got.size());
    EXPECT_EQ(6u, replies->got[0].messageArraySize(OBJS));
    host.fireAll(0);
    ASSERT_EQ(2u, replies->got.size());
    EXPECT_EQ(2u, replies->got[1].getU32(SYS_REQID | nv::FIELD_U32, 0));
}

} // namespace
