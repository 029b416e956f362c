// Number and rate slots read from descriptor nodes: node to record to
// packed message to text, construction and defaults, and rates of change
// with a clock the test moves.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/message.h"
#include "foundation/message_fields.h"
#include "gen/slots/change_rate_slots.h"
#include "gen/slots/flag_slots.h"
#include "gen/slots/number_slots.h"
#include "gen/slots/slot_factory.h"
#include "gen/slots/text_slots.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "tests/objects/test_type.h"
#include "kwt/model/flag.h"
#include "tests/support/log_capture.h"

namespace {

std::string text(const string& s) { return std::string(s.data(), s.length()); }

// A type with a path (so with a packer) read from a descriptor's slot list.
struct Typed {
    explicit Typed(const char* slots) : d((std::string("{path:[9], c:[") + slots + "]}").c_str())
    {
        type.read(d.root());
        realized = type.realize();
        record = type.newRecord();
        record->addRef();
    }
    ~Typed() { record->release(); }
    Slot* slot(const char* name) { return type.slot(name); }
    template <class T> T& value(const char* name)
    {
        return *reinterpret_cast<T*>(record->bytes() + slot(name)->offset);
    }
    Descriptor d;
    CType type;
    bool realized;
    GenericObject* record;
};

TEST(NumberSlots, FromNodeToRecordToMessageToText)
{
    struct Case {
        const char* node;
        uint32_t wire;  // the u32 field 1 (or bool field 1 for "b")
        uint32_t value; // in the record after unpacking
        uint32_t packed;
        const char* shown;
    };
    const Case cases[] = {
        {"{type:'number', name:'n', id:'u1'}", 42, 42, 42, "42"},
        {"{type:'number', name:'n', id:'u1', scale:10}", 5, 50, 5, "50"},
        {"{type:'number', name:'n', id:'u1', scale:0}", 5, 5, 5, "5"},
        {"{type:'number', name:'n', id:'u1', radix:16}", 255, 255, 255, "ff"},
        {"{type:'integer', name:'n', id:'u1'}", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, "-1"},
        {"{type:'number', name:'n', id:'u1', id:'u2'}", 7, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        nv::message in;
        in.set(nv::u32_id(1), c.wire);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.value, t.value<uint32_t>("n")) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        const uint32_t key = std::string(c.node).find("'u2'") == std::string::npos ? 1 : 2;
        EXPECT_EQ(c.packed, out.get(nv::u32_id(key), 0)) << c.node;
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record))) << c.node;
    }
}

TEST(NumberSlots, DefaultsAndConstruction)
{
    struct Case {
        const char* node;
        uint32_t initial;
        uint32_t optval;
    };
    const Case cases[] = {
        {"{type:'number', name:'n', id:'u1', min:5}", 5, 5},
        {"{type:'number', name:'n', id:'u1', def:7}", 7, 7},
        {"{type:'number', name:'n', id:'u1', optval:3, def:7}", 7, 3},
        {"{type:'number', name:'n', id:'u1', def:'x'}", 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"{type:'number', name:'n', id:'u1'}", 0, 0},
        {"{type:'integer', name:'n', id:'u1'}", 0, 0},
        {"{type:'bytes', name:'n', id:'u1', min:2}", 2, 2},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        EXPECT_EQ(c.initial, t.value<uint32_t>("n")) << c.node;
        EXPECT_EQ(c.optval, static_cast<SNumber*>(t.slot("n"))->optval) << c.node;
    }
}

TEST(NumberSlots, WideValuesKeepTheirHighWords)
{
    Typed t("{type:'bignumber', name:'big', id:'q1'}, {type:'bigbytes', name:'arr', id:'Q2'}");
    ASSERT_TRUE(t.realized);
    nv::message in;
    in.set(nv::u64_id(1), 0x100000000ull);
    vector<uint64_t> array;
    array.add(0x123456789ull);
    in.setU64Array(nv::u64_array_id(2).key(), array);
    t.type.getPacker()->unpack(in, t.record);
    EXPECT_EQ(0x100000000ull, t.value<uint64_t>("big"));
    EXPECT_EQ(0x123456789ull, t.value<uint64_t>("arr"));
    EXPECT_EQ("4294967296", text(t.slot("big")->toString(t.record)));
    EXPECT_EQ(0u, t.slot("big")->offset % alignof(uint64_t));
}

TEST(NumberSlots, AnIdOfTheWrongLetterLeavesTheSlotUnboundAndRefused)
{
    LogCapture log;
    Typed t("{type:'number', name:'n', id:'s1'}, {type:'bignumber', name:'b', id:'u1'}");
    ASSERT_TRUE(t.realized);
    EXPECT_EQ(nullptr, t.slot("n"));
    EXPECT_EQ(nullptr, t.slot("b"));
    EXPECT_TRUE(log.contains("slot <n> has no id"));
    EXPECT_TRUE(log.contains("slot <b> has no id"));
}

TEST(RateSlots, ScaledRateNeverWraps)
{
    const uint64_t all = ~0ull;
    struct Case {
        uint64_t delta, scale;
        uint32_t elapsed;
        uint64_t limit, rate;
    };
    const Case cases[] = {
        {1000, 8000, 1000, all, 8000},
        {3, 1000, 2000, all, 1},
        {all, 8000, 1000, all, all},
        {1ull << 61, 8000, 1000, all, all},
        {1ull << 40, 8000, 1000, all, (1ull << 40) * 8},
        {0xFFFFFFFFull, 1000, 1000, 0xFFFFFFFFull, 0xFFFFFFFFull},
        {999, 1000, 0xFFFFFFFFu, all, 0},
        {all, 1000, 0xFFFFFFFFu, all, 4294967297000ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rate, scaledRate(c.delta, c.scale, c.elapsed, c.limit)) << c.delta << " " << c.elapsed;
}

uint32_t clockNow = 0;
uint32_t testClock() { return clockNow; }

TEST(RateSlots, RatesFollowTheCounterBetweenUnpacks)
{
    RateClock previous = setRateClock(testClock);
    Typed t("{type:'bigbytes', name:'bytes', id:'q1'}, {type:'bigbitchangerate', name:'rate', value:'bytes'},"
            " {type:'number', name:'count', id:'u2'}, {type:'changerate', name:'perSecond', value:'count', scale:3}");
    ASSERT_TRUE(t.realized);
    ASSERT_NE(nullptr, t.slot("rate"));
    EXPECT_TRUE(t.slot("rate")->isReadOnly());
    struct Step {
        uint32_t at;
        uint64_t bytes;
        uint32_t count;
        uint64_t rate;
        uint32_t perSecond;
    };
    const Step steps[] = {
        {1000, 0, 0, 0, 0},         // first sight: only kept
        {2000, 1000, 10, 8000, 30}, // 1000 bytes in 1 s: 8000 bits/s; 10 a second x 3
        {2500, 5000, 50, 8000, 30}, // under 901 ms: unchanged
        {3000, 500, 60, 8000, 150}, // the byte counter was reset: its rate stays
        {4000, 500 + (1ull << 62), 60 + 0x7FFFFFFFu, ~0ull, 0xFFFFFFFFu}, // saturate, never wrap
    };
    for (const Step& s : steps) {
        clockNow = s.at;
        nv::message in;
        in.set(nv::u64_id(1), s.bytes);
        in.set(nv::u32_id(2), s.count);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(s.rate, t.value<uint64_t>("rate")) << s.at;
        EXPECT_EQ(s.perSecond, t.value<uint32_t>("perSecond")) << s.at;
    }
    setRateClock(previous);
}

TEST(RateSlots, ARateNeedsACounterOfItsWidth)
{
    struct Case {
        const char* slots;
        bool kept;
    };
    const Case cases[] = {
        {"{type:'number', name:'c', id:'u1'}, {type:'changerate', name:'r', value:'c'}", true},
        {"{type:'number', name:'c', id:'u1'}, {type:'bigchangerate', name:'r', value:'c'}", false},
        {"{type:'bigbytes', name:'c', id:'q1'}, {type:'changerate', name:'r', value:'c'}", false},
        {"{type:'changerate', name:'r', value:'missing'}", false},
        {"{type:'changerate', name:'r'}", false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Typed t(c.slots);
        ASSERT_TRUE(t.realized) << c.slots;
        EXPECT_EQ(c.kept, t.slot("r") != nullptr) << c.slots;
        EXPECT_EQ(!c.kept, log.contains("for the rate <r>")) << c.slots;
    }
}

TEST(TextSlots, FromNodeToRecordToMessageToText)
{
    struct Case {
        const char* node;
        const char* initial;
        const char* wire;
        const char* shown;
        uint32_t cols;
    };
    const Case cases[] = {
        {"{type:'string', name:'s', id:'s1'}", "", "ether1", "ether1", 0},
        {"{type:'string', name:'s', id:'s1', def:'x', cols:12, big:1}", "x", "y", "y", 12},
        {"{type:'string', name:'s', id:'s1', cols:4, big:1}", "", "", "", 10},
        {"{type:'string', name:'s', id:'s1', cols:30, verybig:1}", "", "", "", 20},
        {"{type:'string', name:'s', id:'s1', verybig:1, cols:7}", "", "", "", 7},
        {"{type:'string', name:'s', id:'s1', def:5}", "", "a b", "a b", 0},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        EXPECT_EQ(c.initial, text(t.value<string>("s"))) << c.node;
        EXPECT_EQ(c.cols, static_cast<SString*>(t.slot("s"))->getFieldWidth()) << c.node;
        nv::message in;
        in.set(nv::string_id(1), string(c.wire));
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.shown, text(t.slot("s")->toString(t.record))) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        EXPECT_EQ(c.wire, text(out.get(nv::string_id(1), string()))) << c.node;
    }
}

TEST(TextSlots, TheCommentIsTheAliasOnTheDescriptionField)
{
    Typed t("{type:'string', name:'name', id:'s1'}, {type:'comment', name:'comment', tag:9}");
    ASSERT_TRUE(t.realized);
    EXPECT_EQ(t.slot("comment"), t.type.getAliasSlot());
    nv::message in;
    in.set(nv::string_id(STD_DESCR), string("uplink"));
    t.type.getPacker()->unpack(in, t.record);
    t.record->setID(3);
    EXPECT_EQ("uplink", text(t.record->getAlias()));
}

// A flag that keeps what it was made with.
class NamedFlag : public IFlag {
public:
    NamedFlag(char l, const string& n) : letter(l), name(n) {}
    int paint(IDC*, const Point&) override { return 0; }
    string getName() override { return name; }
    Color getColor() override { return Color(); }
    char getLetter() override { return letter; }
    string getText() override { return name; }
    int getValue() override { return 0; }
    char letter;
    string name;
};

IFlag* namedFlag(char letter, const string& name, const Color&, int) { return new NamedFlag(letter, name); }

TEST(FlagSlots, BoolsFromTheirFields)
{
    struct Case {
        const char* node;
        bool wireBool;
        uint32_t wireNumber;
        bool value;
    };
    const Case cases[] = {
        {"{type:'bool', name:'b', id:'b1'}", true, 0, true},
        {"{type:'bool', name:'b', id:'b1', inv:1}", true, 0, false},
        {"{type:'bool', name:'b', id:'u2', bit:4}", false, 0x10, true},
        {"{type:'bool', name:'b', id:'u2', bit:4}", false, 0x08, false},
        {"{type:'bool', name:'b', id:'u2', bit:4, inv:1}", false, 0x10, false},
        {"{type:'bool', name:'b', id:'u2'}", false, 1, true},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        ASSERT_NE(nullptr, t.slot("b")) << c.node;
        nv::message in;
        in.set(nv::bool_id(1), c.wireBool);
        in.set(nv::u32_id(2), c.wireNumber);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.value, t.value<bool>("b")) << c.node;
    }
    Typed def("{type:'bool', name:'b', id:'b1', def:1}");
    EXPECT_TRUE(def.value<bool>("b")) << "constructed with its default";
}

TEST(FlagSlots, CategoriesGiveRowFlagsColoursAndReadOnly)
{
    FlagMaker previous = setFlagMaker(namedFlag);
    // Dynamic rows show no enabled flag: the dynamic flag goes first.
    Typed t("{type:'dynamic'}, {type:'enable'}, {type:'invalid'}, {type:'preset'}");
    ASSERT_TRUE(t.realized);
    struct Case {
        bool disabled, inactive, dynamic, preset;
        const char* flags;
        Color colour;
        bool readOnly;
    };
    const Color plain = windowTextColor();
    const Case cases[] = {
        {false, false, false, false, "enabled,", plain, false},
        {true, false, false, false, "disabled", Color(128, 128, 128), false},
        {false, true, false, false, "enabled,invalid", Color(255, 0, 0), false},
        {true, true, false, false, "disabled", Color(128, 128, 128), false},
        {false, false, true, false, "dynamic,", plain, true},
        {false, true, true, true, "dynamic,invalid,default", Color(255, 0, 0), true},
        {false, false, false, true, "enabled,,default", Color(64, 64, 192), false},
    };
    for (const Case& c : cases) {
        nv::message in;
        in.set(nv::bool_id(STD_DISABLED), c.disabled);
        in.set(nv::bool_id(STD_INACTIVE), c.inactive);
        in.set(nv::bool_id(STD_DYNAMIC), c.dynamic);
        in.set(nv::bool_id(STD_PRESET), c.preset);
        t.type.getPacker()->unpack(in, t.record);
        vector<IFlag*> flags;
        t.record->getFlags(flags);
        std::string names;
        for (uint32_t i = 0; i < flags.size(); ++i)
            names += (i ? "," : "") + text(flags[i]->getName());
        EXPECT_EQ(c.flags, names) << c.flags;
        EXPECT_EQ(c.colour.value, t.record->getColor().value) << c.flags;
        EXPECT_EQ(c.readOnly, t.type.objectReadOnly(t.record)) << c.flags;
    }
    nv::message out;
    t.type.getPacker()->pack(out, t.record);
    EXPECT_TRUE(out.has(nv::bool_id(STD_DISABLED))) << "enable is sent " << out.fieldCount();
    EXPECT_FALSE(out.has(nv::bool_id(STD_INACTIVE))) << "invalid is only read";
    setFlagMaker(previous);
}

} // namespace
