/*
 * Checks discovery from raw bytes to notifications without opening a socket. The first tests call
 * parseDiscoveryReply and then buildNeighbour, in that order, since the neighbour is built from
 * the parsed reply plus a source address. The service tests put a Scanner behind a subscribed
 * client handler, pass it answers through hear(), and read the outcome from its object list, its
 * counters and two message collectors. Subscriptions and commands need the host's zero-delay
 * timers fired before their effect is checked, while the notification for an answer is there when
 * hear() returns.
 */
#include <gtest/gtest.h>

#include "api/connection/ilooper.h"
#include "net/discovery/discovery_service.h"
#include "tests/net_discovery/answer_builder.h"
#include "tests/net_discovery/scanner.h"
#include "tests/support/routing_test.h"

namespace {

// Key of the object array in a notification; an entry holds the neighbour's id and fields, or the
// dead mark once it is forgotten.
const uint32_t OBJS = STD_OBJS | nv::FIELD_MESSAGE_ARRAY;

TEST(DiscoveryReply, ValidityTable)
{
    // An answer is valid when whole elements follow the 4-byte head and end exactly at the last
    // byte; the head alone will do. In "value past the end" the length says 6 but 5 bytes remain,
    // and a single byte left over also spoils the answer. Unknown types and empty values are fine.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool valid;
    } cases[] = {
        {"empty", {}, false},
        {"short head", {0, 0, 0}, false},
        {"head only", {0, 0, 0, 0}, true},
        {"partial element head", {0, 0, 0, 0, 0, 1, 0}, false},
        {"value past the end", {0, 0, 0, 0, 0, 1, 0, 6, 1, 2, 3, 4, 5}, false},
        {"exact", answer({element(1, kMac)}), true},
        {"trailing byte",
         [] {
             auto a = answer({element(1, kMac)});
             a.push_back(0);
             return a;
         }(),
         false},
        {"unknown type skipped", answer({element(1, kMac), textElement(0x1234, std::string("x"))}), true},
        {"empty value", answer({textElement(5, std::string())}), true},
        {"length 0xFFFF", {0, 0, 0, 0, 0, 5, 0xFF, 0xFF, 'a'}, false},
    };
    for (const Case& c : cases) {
        DiscoveryReply r;
        // For the empty case data() may be null, so the parser has to judge the length before it
        // reads. The text after the check names the failing row.
        EXPECT_EQ(c.valid, parseDiscoveryReply(c.bytes.data(), c.bytes.size(), r)) << c.what;
    }
}

TEST(DiscoveryReply, LaterElementReplacesEarlier)
{
    // Type 5 comes twice and the second value must win. Type 13 has no bytes at all, which still
    // counts as present and so differs from type 1, which was not sent.
    auto a = answer(
        {textElement(5, std::string("old")), textElement(5, std::string("new")), textElement(13, std::string())});
    DiscoveryReply r;
    ASSERT_TRUE(parseDiscoveryReply(a.data(), a.size(), r));
    ASSERT_TRUE(r.elements[5].present);
    // The text travels without a terminating zero, so the string is built from pointer and length.
    EXPECT_EQ("new", std::string(reinterpret_cast<const char*>(r.elements[5].data), r.elements[5].length));
    EXPECT_TRUE(r.elements[13].present);
    EXPECT_FALSE(r.elements[1].present);
}

// Parses and builds in one go for tests that expect both to succeed. It returns a value, so it can
// use EXPECT but not ASSERT: after a failure the caller still gets a message, perhaps an
// incomplete one.
nv::message neighbourOf(const std::vector<unsigned char>& bytes, const NeighbourSource& source)
{
    DiscoveryReply r;
    EXPECT_TRUE(parseDiscoveryReply(bytes.data(), bytes.size(), r));
    nv::message n;
    EXPECT_TRUE(buildNeighbour(r, source, n));
    return n;
}

// Sender used by the IPv4 tests and, by default, by hear().
const unsigned char kRouter[4] = {192, 168, 88, 1};

TEST(Neighbour, FieldsFromAnIpv4Answer)
{
    auto a = answer({element(1, kMac), textElement(5, std::string("R1")), element(10, {0x10, 0, 0, 0})});
    nv::message n = neighbourOf(a, ipv4Source(kRouter));
    nv::byte_vector mac = n.getRaw(NEIGHBOUR_MAC, nv::byte_vector());
    EXPECT_EQ(kMac, std::vector<unsigned char>(mac.begin(), mac.end()));
    nv::addr6 addr = n.getAddr6(NEIGHBOUR_ADDRESS);
    const unsigned char mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 192, 168, 88, 1};
    EXPECT_EQ(0, memcmp(mapped, addr.bytes, 16));
    // The defaults here and below differ from the expected values, so a missing field fails the
    // check instead of passing as an empty text or a zero.
    EXPECT_STREQ("R1", n.getString(NEIGHBOUR_IDENTITY, string("?")).c_str());
    EXPECT_EQ(16u, n.getU32(NEIGHBOUR_UPTIME, 0));
    EXPECT_EQ(0u, n.getU32(NEIGHBOUR_TYPE, 9));
    EXPECT_EQ(0u, n.getU32(NEIGHBOUR_INTERFACE, 9));
    // The answer carries no elements 7, 12 or 13. Version and board must still come out as empty
    // texts, and presence as false.
    EXPECT_TRUE(n.hasField(NEIGHBOUR_VERSION));
    EXPECT_STREQ("", n.getString(NEIGHBOUR_VERSION, string("?")).c_str());
    EXPECT_STREQ("", n.getString(NEIGHBOUR_BOARD, string("?")).c_str());
    EXPECT_FALSE(n.getBool(NEIGHBOUR_PRESENCE, true));
}

TEST(Neighbour, UptimeIsLittleEndianAndOnlyFromFourBytes)
{
    // The first byte is the lowest: 01 02 03 04 gives 0x04030201. A value of 2 or 8 bytes leaves
    // the uptime out, yet the neighbour is still built, as neighbourOf() checks.
    struct Case {
        std::vector<unsigned char> value;
        bool present;
        uint32_t uptime;
    } cases[] = {
        {{0x10, 0, 0, 0}, true, 16},
        {{0x01, 0x02, 0x03, 0x04}, true, 0x04030201},
        {{0xFF, 0xFF, 0xFF, 0xFF}, true, 0xFFFFFFFF},
        {{1, 0, 0, 0, 0, 0, 0, 0}, false, 0},
        {{1, 0}, false, 0},
    };
    for (const Case& c : cases) {
        nv::message n = neighbourOf(answer({element(1, kMac), element(10, c.value)}), ipv4Source(kRouter));
        EXPECT_EQ(c.present, n.hasU32(NEIGHBOUR_UPTIME));
        if (c.present) {
            EXPECT_EQ(c.uptime, n.getU32(NEIGHBOUR_UPTIME, 0));
        }
    }
}

TEST(Neighbour, TextFieldsAndIpv6Source)
{
    auto a = answer({element(1, kMac), textElement(7, std::string("7.16")), textElement(12, std::string("RB5009")),
                     textElement(13, std::string("\x01"))});
    // Starts from all zeros and sets three bytes, which makes the link-local address fe80::1.
    NeighbourSource s = {};
    s.address.bytes[0] = 0xfe;
    s.address.bytes[1] = 0x80;
    s.address.bytes[15] = 1;
    s.scope = 12;
    s.ipv6 = true;
    nv::message n = neighbourOf(a, s);
    EXPECT_STREQ("7.16", n.getString(NEIGHBOUR_VERSION, string()).c_str());
    EXPECT_STREQ("RB5009", n.getString(NEIGHBOUR_BOARD, string()).c_str());
    EXPECT_TRUE(n.getBool(NEIGHBOUR_PRESENCE, false));
    // The type is 1 for an IPv6 source and 0 for an IPv4 one; the interface number is the source's
    // scope, 12 here.
    EXPECT_EQ(1u, n.getU32(NEIGHBOUR_TYPE, 0));
    EXPECT_EQ(12u, n.getU32(NEIGHBOUR_INTERFACE, 0));
}

TEST(Neighbour, MacMustBeSixBytes)
{
    // Lengths of 4 and 7 parse well, because the parser does not judge what a value means; it is
    // buildNeighbour that insists on exactly six bytes.
    for (auto mac : {std::vector<unsigned char>{1, 2, 3, 4}, std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7}}) {
        auto a = answer({element(1, mac)});
        DiscoveryReply r;
        ASSERT_TRUE(parseDiscoveryReply(a.data(), a.size(), r));
        nv::message n;
        EXPECT_FALSE(buildNeighbour(r, ipv4Source(kRouter), n));
    }
    // The same refusal applies when the MAC element is missing altogether.
    auto none = answer({textElement(5, std::string("R1"))});
    DiscoveryReply r;
    ASSERT_TRUE(parseDiscoveryReply(none.data(), none.size(), r));
    nv::message n;
    EXPECT_FALSE(buildNeighbour(r, ipv4Source(kRouter), n));
}

// Holds a service and one subscribed client on the fake host, with notes for notifications and
// replies for answers to commands.
class DiscoveryServiceTest : public RoutingTest {
protected:
    void SetUp() override
    {
        // The service comes first, so that the path 0, 3 has a handler to reach when the client
        // subscribes. After fireAll(0) the subscription has arrived and the scanning has been
        // started once.
        service = new Scanner();
        client = createHandler(nullptr, NO_HANDLER);
        notes = new MessageCollector();
        replies = new MessageCollector();
        const uint32_t path[] = {0, 3, NO_HANDLER};
        nv::message m;
        client->subscribe(notes, path, m);
        host.fireAll(0);
    }
    void TearDown() override
    {
        // Client and service are released before the base teardown, while the host they work on
        // still exists.
        client = nullptr;
        service = nullptr;
        RoutingTest::TearDown();
    }
    // Stands in for the socket: hands the bytes straight to takeAnswer with an IPv4 source made
    // from the given address.
    DiscoveryService::AnswerResult hear(const std::vector<unsigned char>& bytes, const unsigned char* from = kRouter)
    {
        return service->takeAnswer(bytes.data(), bytes.size(), ipv4Source(from));
    }
    Reference<Scanner> service;
    Reference<IHandler> client;
    Reference<MessageCollector> notes;
    Reference<MessageCollector> replies;
};

TEST_F(DiscoveryServiceTest, SubscriptionsStartAndStopTheScanning)
{
    // The path used by the clients ends in this id; another number would leave their subscriptions
    // without a target.
    EXPECT_EQ(3u, service->getHandler()->getID());
    EXPECT_EQ(1, service->starts);
    const uint32_t path[] = {0, 3, NO_HANDLER};
    nv::message m;
    client->unsubscribe(notes, path, m);
    host.fireAll(0);
    EXPECT_EQ(1, service->stops);
}

TEST_F(DiscoveryServiceTest, RepeatedAnswerKeepsTheObjectAndNotifiesOnce)
{
    auto a = answer({element(1, kMac), textElement(5, std::string("R1"))});
    EXPECT_EQ(DiscoveryService::ANSWER_TAKEN, hear(a));
    ASSERT_EQ(1u, notes->got.size());
    uint32_t id = nv::message(notes->got[0].getMessageArray(OBJS)[0]).getU32(STD_ID | nv::FIELD_U32, 0);
    // Same MAC and same sender but a new name: the object keeps its id, takes the new text and is
    // announced once more.
    auto renamed = answer({element(1, kMac), textElement(5, std::string("R2"))});
    EXPECT_EQ(DiscoveryService::ANSWER_TAKEN, hear(renamed));
    ASSERT_EQ(2u, notes->got.size());
    nv::message again(notes->got[1].getMessageArray(OBJS)[0]);
    EXPECT_EQ(id, again.getU32(STD_ID | nv::FIELD_U32, 0));
    EXPECT_STREQ("R2", again.getString(NEIGHBOUR_IDENTITY, string()).c_str());
    EXPECT_EQ(1u, service->getObjects().size());

    // The sender's address is part of what tells neighbours apart, so the same MAC heard from
    // another address becomes a second object.
    const unsigned char other[4] = {10, 0, 0, 1};
    EXPECT_EQ(DiscoveryService::ANSWER_TAKEN, hear(a, other));
    EXPECT_EQ(2u, service->getObjects().size());
}

TEST_F(DiscoveryServiceTest, BadAnswersAreSkippedOrEndThePass)
{
    auto past = answer({element(1, kMac)});
    past[7] = 9; // the MAC's length now runs past the end
    EXPECT_EQ(DiscoveryService::ANSWER_SKIPPED, hear(past));
    // Bytes that do not parse give ANSWER_SKIPPED; an answer that parses but has a 4-byte MAC
    // gives ANSWER_NO_MAC. Neither leaves an object or a notification behind.
    EXPECT_EQ(DiscoveryService::ANSWER_NO_MAC, hear(answer({element(1, {1, 2, 3, 4})})));
    EXPECT_TRUE(notes->got.empty());
    EXPECT_TRUE(service->getObjects().empty());
}

TEST_F(DiscoveryServiceTest, RefreshForgetsEveryNeighbourAndAnswersEmpty)
{
    const unsigned char second[4] = {10, 0, 0, 2};
    hear(answer({element(1, kMac)}));
    hear(answer({element(1, kMac)}), second);
    // Drops the two notifications about new neighbours, so that the two counted below can come
    // only from the refresh.
    notes->got.clear();
    const uint32_t path[] = {0, 3, NO_HANDLER};
    nv::message m;
    client->requestCommand(DiscoveryService::CMD_REFRESH, path, m, replies, 0);
    host.fireAll(0);
    ASSERT_EQ(1u, replies->got.size());
    EXPECT_FALSE(isError(replies->got[0], nullptr, nullptr));
    EXPECT_EQ(1, service->refreshes);
    EXPECT_TRUE(service->getObjects().empty());
    // One notification per forgotten neighbour, its object marked dead, on top of the reply to the
    // command itself.
    ASSERT_EQ(2u, notes->got.size());
    for (auto& note : notes->got)
        EXPECT_EQ(1u, nv::message(note.getMessageArray(OBJS)[0]).getU32(STD_DEAD | nv::FIELD_U32, 0));

    nv::message other;
    // A command the service does not know is answered with the not-implemented error. The refresh
    // reply is still in the list, hence back().
    client->requestCommand(2, path, other, replies, 0);
    host.fireAll(0);
    uint32_t code = 0;
    EXPECT_TRUE(isError(replies->got.back(), &code, nullptr));
    EXPECT_EQ(uint32_t(ERROR_NOTIMP), code);
}

} // namespace
