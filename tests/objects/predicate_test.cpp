// The predicate kinds of descriptor nodes, against set device facts and
// values, and the refusal of predicates that cannot be built.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/container/container_registry.h"
#include "api/container/object_map.h"
#include "gen/predicate/composite_predicates.h"
#include "gen/predicate/device_facts.h"
#include "gen/predicate/predicate.h"
#include "gen/type/descriptor_error.h"
#include "tests/objects/test_type.h"
#include "tests/support/log_capture.h"

namespace {

// Builds predicates from descriptor text and checks what they answer. Device kinds read global
// facts, so tests that use them call setFacts first. Value kinds read the memory behind the
// pointer given to test, while the object and slot kinds look something up and pass its address to
// their sub-predicate. A node that cannot be used still yields a predicate, one that answers
// false, and the captured log and the refusal count show that it was refused.
void* makeTestObject(const nv::message&) { return static_cast<IObject*>(new PlaceholderObject()); }

// The device of the device cases.
void setFacts()
{
    boardName = string("QX-Core-5");
    boardArch = string("arm64");
    boardFamily = string("qcore");
    daughter = string("QX-DB4");
    // The words below are appended, so those of an earlier call must go first or the bit numbers
    // would shift.
    boardFeatures.clear();
    // The first word holds bits 0 to 31; the next one starts at bit 32, so its top bit is 32 + 31
    // = 63.
    boardFeatures.add(0x00000005u); // bits 0 and 2
    boardFeatures.add(0x80000000u); // bit 63
    // Bit 1 alone is set, which is the one the "snapform" cases ask for.
    sfCaps = 0x2u;
    hasPwd = true;
    clearAddonNames();
    addAddonName(string("routing"));
}

std::unique_ptr<Predicate> read(const char* text)
{
    // The descriptor is destroyed on return while the predicate lives on, so whatever test needs
    // later must not depend on the nodes.
    Descriptor d(text);
    // An ASSERT cannot stand in a function that returns a value. Text that does not parse goes on
    // with a null root, for which createPredicate returns null, and the callers check for that.
    EXPECT_NE(d.root(), nullptr) << text;
    return std::unique_ptr<Predicate>(createPredicate(d.root()));
}

// A node and its answer; no value is needed because these kinds look at the global facts.
struct DeviceCase {
    const char* node;
    bool expected;
};

TEST(Predicates, DeviceKindsAgainstSetFacts)
{
    setFacts();
    // Near misses show how each kind compares: case counts, and a leading part is not enough. Of
    // the large bit numbers, 4294967296 would become bit 0, which is set, if it were cut to 32
    // bits, so false shows that it is not. A "snapform" bit of 33 does answer as bit 1 does. An
    // empty "or" is false, since none of its members holds.
    const DeviceCase cases[] = {
        {R"({"type":"arch","value":"arm64"})", true},
        {R"({"type":"arch","value":"ARM64"})", false},
        {R"({"type":"daughterboard","value":"QX-DB4"})", true},
        {R"({"type":"daughterboard","value":"QX-DB"})", false},
        {R"({"type":"addon","value":"routing"})", true},
        {R"({"type":"addon","value":"rout"})", false},
        {R"({"type":"board","value":"qcore"})", true},
        {R"({"type":"board","value":"QX-Core-5"})", true},
        {R"({"type":"board","value":"QX-Core"})", false},
        // With "re", the board name alone is matched (not the family).
        {R"({"type":"board","value":"^QX-C","re":1})", true},
        {R"({"type":"board","value":"^qcore$","re":1})", false},
        // An expression that does not compile compares plainly.
        {R"({"type":"board","value":"qcore(","re":1})", false},
        {R"({"type":"syscap","value":0})", true},
        {R"({"type":"syscap","value":1})", false},
        {R"({"type":"syscap","value":2})", true},
        {R"({"type":"syscap","value":63})", true},
        // Bits beyond the stored words are not set.
        {R"({"type":"syscap","value":64})", false},
        {R"({"type":"syscap","value":4294967296})", false},
        {R"({"type":"snapform","bit":1})", true},
        {R"({"type":"snapform","bit":33})", true},
        {R"({"type":"snapform","bit":0})", false},
        {R"({"type":"haspwd"})", true},
        {R"({"type":"zorvel"})", true},
        {R"({"type":"not","pred":{"type":"haspwd"}})", false},
        {R"({"type":"or","pred":[]})", false},
        {R"({"type":"or","pred":[{"type":"arch","value":"x86"},{"type":"arch","value":"arm64"}]})", true},
    };
    for (const DeviceCase& c : cases) {
        std::unique_ptr<Predicate> p = read(c.node);
        ASSERT_NE(p, nullptr) << c.node;
        EXPECT_EQ(p->test(nullptr), c.expected) << c.node;
        // An expression is compiled at the first test only, and kept.
        EXPECT_EQ(p->test(nullptr), c.expected) << c.node << ", tested again";
    }
    // Expressions are compiled once per text for the program's life, in a
    // table of fixed room: more texts than it holds still answer right (the
    // matching ones last, past the room).
    for (int dots = 23; dots >= 0; --dots)
        for (const char* head : {"^QX", "^QY"}) {
            // Each head gets 23 down to 0 dots, which makes 48 different texts. The short ones,
            // which can match, come after the long ones.
            const std::string text = head + std::string(static_cast<size_t>(dots), '.');
            const std::string node = R"({"type":"board","re":1,"value":")" + text + R"("})";
            std::unique_ptr<Predicate> p = read(node.c_str());
            ASSERT_NE(p, nullptr) << text;
            // The name has nine characters and each dot needs one: "^QX" with seven dots takes
            // exactly nine and matches, with eight it needs ten and fails. "^QY" fails at any
            // length.
            const bool expected = head[2] == 'X' && 2 + dots <= 9; // "QX-Core-5"
            EXPECT_EQ(expected, p->test(nullptr)) << text;
            EXPECT_EQ(expected, p->test(nullptr)) << text << ", tested again";
        }
    // With no words stored even bit 0 counts as not set, though it was set above.
    boardFeatures.clear();
    EXPECT_FALSE(read(R"({"type":"syscap","value":0})")->test(nullptr));
    hasPwd = false;
    EXPECT_FALSE(read(R"({"type":"haspwd"})")->test(nullptr));
}

// Each case passes the address of one member, not of the whole struct. The pointer has no type, so
// the member must be of the sort that the predicate kind reads.
struct Value {
    uint32_t number;
    unsigned char flag;
    string text;
    vector<unsigned int> list;
};

struct ValueCase {
    const char* node;
    bool expected;
};

TEST(Predicates, ValueKindsAgainstAValue)
{
    Value v;
    // This is 4660 in decimal, the form the descriptor texts use. Under the mask 4080, which is
    // 0xFF0, it leaves 0x230, or 560.
    v.number = 0x1234;
    v.flag = 1;
    v.text = string("ether1");
    v.list.add(7);
    v.list.add(9);
    // For "bool" any number but zero means true, so 7 agrees with a flag of 1. The "bitmap" value
    // 561 has a bit outside the mask and can never be equal. The case with mask 0 and value 0
    // would hold for every number, so its false comes from the missing value alone.
    struct {
        const char* node;
        const void* at;
        bool expected;
    } cases[] = {
        {R"({"type":"bool","value":1})", &v.flag, true},
        {R"({"type":"bool","value":7})", &v.flag, true},
        {R"({"type":"bool","value":0})", &v.flag, false},
        {R"({"type":"bool"})", &v.flag, false},
        {R"({"type":"number","value":[1,4660]})", &v.number, true},
        {R"({"type":"number","value":[1,2]})", &v.number, false},
        // Without "value", and beyond 32 bits (not its low bits): never.
        {R"({"type":"number"})", &v.number, false},
        {R"({"type":"number","value":[4294972916]})", &v.number, false},
        {R"({"type":"numarrayany","value":9})", &v.list, true},
        {R"({"type":"numarrayany","value":8})", &v.list, false},
        {R"({"type":"bitmap","mask":4080,"value":560})", &v.number, true},
        {R"({"type":"bitmap","mask":4080,"value":561})", &v.number, false},
        {R"({"type":"string","value":"ether1"})", &v.text, true},
        {R"({"type":"string","value":"Ether1"})", &v.text, false},
        {R"({"type":"string","value":"ether"})", &v.text, false},
        {R"({"type":"not","pred":{"type":"string","value":"ether"}})", &v.text, true},
        // Value kinds are never true without a value.
        {R"({"type":"bitmap","mask":0,"value":0})", nullptr, false},
        {R"({"type":"not","pred":{"type":"number","value":[4660]}})", &v.number, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Predicate> p = read(c.node);
        ASSERT_NE(p, nullptr) << c.node;
        // The address must stay valid during the call; all of them point into v, which outlives
        // the loop.
        EXPECT_EQ(p->test(c.at), c.expected) << c.node;
    }
}

// A kind reads its members wherever they stand, and of a key given twice the
// later one counts, even when it is of a kind the member cannot be.
TEST(Predicates, MembersCountWhereverTheyStandAndTheLaterOneWins)
{
    // Kinds that read the device facts are mixed in among the value kinds below.
    setFacts();
    Value v;
    v.number = 0x1234;
    v.flag = 1;
    v.text = string("ether1");
    // A later member replaces the earlier one completely. After "value":1 the text "1" leaves
    // "bool" without a number, and the first value does not come back. A mask repeated as 0 leaves
    // 0, which is not 560. With "re" last set to 0, "^QX-C" is compared as plain text and fails.
    // When "type" is repeated, the predicate is of the last kind named.
    struct {
        const char* node;
        const void* at;
        bool expected;
    } cases[] = {
        {R"({"value":1,"type":"bool"})", &v.flag, true},
        {R"({"type":"bool","value":0,"value":1})", &v.flag, true},
        {R"({"type":"bool","value":1,"value":0})", &v.flag, false},
        {R"({"type":"bool","value":1,"value":"1"})", &v.flag, false},
        {R"({"type":"arch","value":"x86","type":"bool","value":1})", &v.flag, true},
        {R"({"type":"bool","value":1,"type":"arch","value":"arm64"})", nullptr, true},
        {R"({"value":[4660],"type":"number"})", &v.number, true},
        {R"({"type":"number","value":[4660],"value":[1]})", &v.number, false},
        {R"({"type":"number","value":[1],"value":[4660]})", &v.number, true},
        {R"({"mask":4080,"value":560,"type":"bitmap"})", &v.number, true},
        {R"({"type":"bitmap","mask":0,"value":560,"mask":4080})", &v.number, true},
        {R"({"type":"bitmap","mask":4080,"value":560,"mask":0})", &v.number, false},
        {R"({"type":"string","value":"ether","value":"ether1"})", &v.text, true},
        {R"({"type":"board","value":"^QX-C","re":0,"re":1})", nullptr, true},
        {R"({"type":"board","re":1,"value":"^QX-C","re":0})", nullptr, false},
        {R"({"type":"snapform","bit":0,"bit":1})", nullptr, true},
        {R"({"type":"syscap","value":1,"value":2})", nullptr, true},
        {R"({"type":"not","pred":{"type":"zorvel"},"pred":{"type":"arch","value":"x86"}})", nullptr, true},
        {R"({"pred":{"type":"arch","value":"arm64"},"type":"not"})", nullptr, false},
        {R"({"type":"or","pred":[{"type":"arch","value":"arm64"}],"pred":[{"type":"arch","value":"x86"}]})", nullptr,
         false},
        // Members of other kinds' keys change nothing.
        {R"({"type":"bool","mask":0,"bit":0,"re":1,"path":[1],"slot":"a","pred":{"type":"x"},"value":1})", &v.flag,
         true},
    };
    for (const auto& c : cases) {
        // Set up before the node is read, so that it catches lines from building as well as from
        // testing.
        LogCapture log;
        std::unique_ptr<Predicate> p = read(c.node);
        ASSERT_NE(p, nullptr) << c.node;
        EXPECT_EQ(p->test(c.at), c.expected) << c.node;
        // A replaced member, or one that belongs to another kind, is passed over without a log
        // line.
        EXPECT_EQ(log.text(), "") << c.node;
    }
    // The later member of the wrong kind refuses the kind that needs it.
    const struct {
        // In each of these the first member would have done: "arch" is given a usable text and
        // then a number, and is refused for having no text.
        const char* node;
        const char* line;
    } refused[] = {
        {R"({"type":"arch","value":"arm64","value":3})", "incomplete pred arch: no value text\n"},
        {R"({"type":"addon","value":"routing","value":[1]})", "incomplete pred addon: no value text\n"},
        {R"({"type":"or","pred":[{"type":"zorvel"}],"pred":{"type":"zorvel"}})", "incomplete pred or: no pred array\n"},
        {R"({"type":"object","path":[1,2],"pred":{"type":"zorvel"},"path":3})", "incomplete pred object: no path\n"},
        {R"({"type":"zorvel","type":"cheese"})", "unknown pred type cheese\n"},
        {R"({"type":"zorvel","type":1})", "unknown pred type \n"},
    };
    for (const auto& c : refused) {
        LogCapture log;
        std::unique_ptr<Predicate> p = read(c.node);
        // Refusal is not a null pointer: callers get an object they can test, and it answers
        // false.
        ASSERT_NE(p, nullptr) << c.node;
        EXPECT_FALSE(p->test(nullptr)) << c.node;
        EXPECT_TRUE(log.contains(c.line)) << c.node << " logged: " << log.text();
    }
}

// Unknown and incomplete predicates are refused with their line and count
// as false, also under "not" and "or": never as a predicate that holds.
TEST(Predicates, UnusableNodesAreRefusedAndFalse)
{
    setFacts();
    const struct {
        // Under "not" a refused part must not turn into true: plain negation of the unknown
        // "nothing" would give just that. An "or" is false as a whole when one part is unusable,
        // even though the part before it holds.
        const char* node;
        // A part of the log that must appear; other lines may stand around it.
        const char* line;
    } cases[] = {
        {R"({"type":"String","value":"a"})", "unknown pred type String\nASSERT in gen/predicate:"},
        {R"({"value":"a"})", "unknown pred type \nASSERT in gen/predicate:"},
        {R"({"type":7})", "unknown pred type \nASSERT in gen/predicate:"},
        // Texts a byte away from a kind: cut short, run on, changed past the
        // eighth byte, empty.
        {R"({"type":"numarrayan"})", "unknown pred type numarrayan\n"},
        {R"({"type":"slots","slot":"a","pred":{"type":"zorvel"}})", "unknown pred type slots\n"},
        {R"({"type":"daughterboarx","value":"a"})", "unknown pred type daughterboarx\n"},
        {R"({"type":"no","pred":{"type":"zorvel"}})", "unknown pred type no\n"},
        {R"({"type":""})", "unknown pred type \nASSERT in gen/predicate:"},
        {R"({"type":"not"})", "incomplete pred not: no pred\n"},
        {R"({"type":"not","pred":{"type":"nothing"}})", "unknown pred type nothing\n"},
        {R"({"type":"or","pred":{"type":"zorvel"}})", "incomplete pred or: no pred array\n"},
        {R"({"type":"or","pred":[{"type":"zorvel"},{"type":"what"}]})", "unknown pred type what\n"},
        {R"({"type":"object","path":[1,2]})", "incomplete pred object: no pred\n"},
        {R"({"type":"object","path":[1,2,3,4,5,6,7],"pred":{"type":"zorvel"}})",
         "incomplete pred object: path longer than a map holds\n"},
        {R"({"type":"slot","slot":"a"})", "incomplete pred slot: no pred\n"},
        {R"({"type":"string"})", "incomplete pred string: no value text\n"},
        {R"({"type":"arch","value":3})", "incomplete pred arch: no value text\n"},
        {R"({"type":"not","pred":{"type":"not","pred":{"type":"not"}}})", "incomplete pred not: no pred\n"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // Read before the node is, since building it is what raises the count.
        unsigned int before = refusedDescriptorCount();
        std::unique_ptr<Predicate> p = read(c.node);
        ASSERT_NE(p, nullptr) << c.node;
        EXPECT_FALSE(p->test(nullptr)) << c.node;
        uint32_t value = 0;
        // A refused predicate must not start to answer once it is given a value, so it is asked
        // with one too.
        EXPECT_FALSE(p->test(&value)) << c.node;
        // Just a rise is required, not an exact number.
        EXPECT_GT(refusedDescriptorCount(), before) << c.node;
        EXPECT_TRUE(log.contains(c.line)) << c.node << " logged: " << log.text();
    }
    // No node at all is the one case here that gives a null pointer instead of a predicate that
    // answers false.
    EXPECT_EQ(createPredicate(nullptr), nullptr);
}

TEST(Predicates, DeepNestingIsRefused)
{
    std::string text;
    // A hundred negations are an even number, so around a predicate that holds they would come out
    // true if they were built. The false below therefore shows the refusal.
    for (int i = 0; i < 100; ++i)
        text += R"({"type":"not","pred":)";
    text += R"({"type":"zorvel"})";
    text += std::string(100, '}');
    LogCapture log;
    EXPECT_FALSE(read(text.c_str())->test(nullptr));
    EXPECT_TRUE(log.contains("pred nested too deep"));
}

// Records what the sub-predicate of a composite was asked about.
class Seen : public Predicate {
public:
    // Keeps a reference to the test's own list, which must outlive the predicate; the test can
    // read it while a composite holds the predicate.
    explicit Seen(std::vector<const void*>& seen) : seen(seen) {}
    bool test(const void* value) override
    {
        seen.push_back(value);
        // The answer is always true, so a false from the composite is the composite's own.
        return true;
    }
    std::vector<const void*>& seen;
};

TEST(Predicates, ObjectFindsTheObjectOfTheMapAtThePath)
{
    static const uint32_t path[] = {61, 4, PATH_END};
    // Creating the map also registers it under the path, which is how the predicate finds it; the
    // assertion on getObjectMap below makes sure of that.
    Reference<ObjectMap> map(createObjectMap(makeTestObject, path, false, 0));
    // The object must exist before the predicate asks, because an id the map does not hold answers
    // false.
    IObject* held = map->getOrCreateObject(7);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(getObjectMap(path), map.get());
    ASSERT_EQ(map->findObject(7), held);
    std::vector<const void*> seen;
    Predicate* p = pobject(path, new Seen(seen));
    // The "object" kind takes a pointer to an id as its value, not a pointer to an object.
    uint32_t id = 7;
    EXPECT_TRUE(p->test(&id));
    ASSERT_EQ(seen.size(), 1u);
    // The sub-predicate is handed the object found, not the id that was asked for.
    EXPECT_EQ(seen[0], held);
    // An id the map does not hold is false without asking the sub-predicate.
    id = 8;
    EXPECT_FALSE(p->test(&id));
    EXPECT_EQ(seen.size(), 1u);
    delete p;
    // Gives up the test's reference; with the map gone, its path leads nowhere.
    map = nullptr;
    // The map is gone: nothing is found, nothing kept points at it.
    std::unique_ptr<Predicate> read1 = read(R"({"type":"object","path":[61,4],"pred":{"type":"zorvel"}})");
    // The same id was found while the map lived, and "zorvel" holds for anything, so false can
    // come from the failed lookup alone.
    id = 7;
    EXPECT_FALSE(read1->test(&id));
}

// A type of the "slot" predicate: one slot "a" at offset 40.
struct FakeType {};
Slot* lookupInFake(CType* type, const char* name)
{
    // Static, because its address is returned and used after the call ends.
    static NumSlot a("a");
    a.offset = 40;
    // The type is checked for null and not read, so any other pointer will do as a type.
    return type && strcmp(name, "a") == 0 ? &a : nullptr;
}

// An object that has a type, which the "slot" kind needs to look up a slot by name.
class TypedObject : public PlaceholderObject {
public:
    // The cast is harmless with lookupInFake installed, since that function never reads through
    // the pointer.
    CType* getCType() override { return reinterpret_cast<CType*>(&fake); }
    FakeType fake;
};

TEST(Predicates, SlotTestsTheNamedSlotOfTheObjectOnce)
{
    // The lookup is global, so the previous one is kept and put back at the end for the tests that
    // follow.
    TypeSlotLookup previous = setTypeSlotLookup(lookupInFake);
    TypedObject object;
    std::vector<const void*> seen;
    std::unique_ptr<Predicate> p(pslot("a", new Seen(seen)));
    EXPECT_TRUE(p->test(&object));
    ASSERT_EQ(seen.size(), 1u);
    // The sub-predicate gets the slot's place in the object, its start plus the offset of 40. Seen
    // records the address without reading what is there.
    EXPECT_EQ(seen[0], reinterpret_cast<unsigned char*>(&object) + 40);
    // A slot the type lacks: false, with one line however often it is asked.
    LogCapture log;
    std::unique_ptr<Predicate> missing = read(R"({"type":"slot","slot":"b","pred":{"type":"zorvel"}})");
    EXPECT_FALSE(missing->test(&object));
    EXPECT_FALSE(missing->test(&object));
    // Two tests were made and the log must equal this one line exactly, so a second line would
    // fail here.
    EXPECT_EQ(log.text(), "SlotRef b: slot not found\n");
    // With no object the answer is false, although Seen would have said true.
    EXPECT_FALSE(p->test(nullptr));
    setTypeSlotLookup(previous);
}

} // namespace
