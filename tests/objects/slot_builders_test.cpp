// Types built in code through the slot builders lay out, pack and show
// records exactly as the same types read from descriptor text.
#include <string>

#include <gtest/gtest.h>

#include "foundation/message.h"
#include "foundation/message_fields.h"
#include "gen/slots/slot_builders.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "tests/objects/test_type.h"
#include "tests/support/std_text.h"
#include "tests/objects/held_record.h"

namespace {

// Every slot of the built type, with its descriptor twin.
const char* const DESCRIBED = "{path:[9], c:["
                              "{type:'string', name:'name', id:'s1'},"
                              "{type:'secret', name:'key', id:'s2'},"
                              "{type:'version', name:'release', id:'s3'},"
                              "{type:'multilinestring', name:'note', id:'s4'},"
                              "{type:'stringarray', name:'names', id:'S5'},"
                              "{type:'number', name:'mtu', id:'u6', scale:10},"
                              "{type:'integer', name:'delta', id:'u7'},"
                              "{type:'bytes', name:'size', id:'u8'},"
                              "{type:'bitrate', name:'speed', id:'u9'},"
                              "{type:'bignumber', name:'total', id:'qa'},"
                              "{type:'bigbytes', name:'moved', id:'qb'},"
                              "{type:'bool', name:'on', id:'bc'},"
                              "{type:'flag', name:'running', hint:'R', id:'bd'},"
                              "{type:'numflag', name:'origin', id:'ue', c:{'1':['static','S'], '2':['learned','L']}},"
                              "{type:'opt', name:'limit', c:{type:'number', id:'uf'}},"
                              "{type:'fixedpoint', name:'ratio', id:'u10', scale:100},"
                              "{type:'numbar', name:'load', id:'u11'},"
                              "{type:'enable'}, {type:'dynamic'}, {type:'invalid'}, {type:'comment'}]}";

// The list carries no count: PATH_END closes it. It must hold the same path as the descriptor's
// path:[9].
const uint32_t BUILT_PATH[] = {9, PATH_END};

// Slots are added in the order of DESCRIBED because the test compares offsets, and a slot's offset
// depends on those before it. The digits of a descriptor id are hexadecimal, so 'u10' becomes
// u32_id(0x10), and 'qa' becomes u64_id(0xa). A slot added here needs its twin at the same place
// in the text.
void build(CType& type)
{
    // These four are prepared ahead of the chain because they need more than a name and an id:
    // entries, an inner slot, a scale, or an id set in a separate step.
    SNumFlag& origin = snumFlag().id(nv::u32_id(0xe));
    origin.setName("origin");
    origin.add(1, "static", 'S').add(2, "learned", 'L');
    SOpt& limit = sopt("limit");
    limit.slot(&snumber(nullptr).id(nv::u32_id(0xf)));
    SFixedPoint& ratio = sfixedPoint("ratio").id(nv::u32_id(0x10));
    ratio.scale = 100;
    SNumBar& load = snumBar("load");
    load.id(nv::u32_id(0x11));
    // For "mtu" the second argument of id() is the scale, matching scale:10 in the text: 150 in a
    // message is 1500 in the record.
    type.add(sstring("name").id(nv::string_id(1)))
        .add(ssecret("key").id(nv::string_id(2)))
        .add(sversion("release").id(nv::string_id(3)))
        .add(smultilineString("note").id(nv::string_id(4)))
        .add(sstringArray("names").id(nv::string_array_id(5)))
        .add(snumber("mtu").id(nv::u32_id(6), 10))
        .add(sinteger("delta").id(nv::u32_id(7)))
        .add(sbytes("size").id(nv::u32_id(8)))
        .add(sbitrate("speed").id(nv::u32_id(9)))
        .add(sbigNumber("total").id(nv::u64_id(0xa)))
        .add(sbigBytes("moved").id(nv::u64_id(0xb)))
        .add(sbool("on").id(nv::bool_id(0xc)))
        .add(sflag("running", 'R').id(nv::bool_id(0xd)))
        .add(origin)
        .add(limit)
        .add(ratio)
        .add(load)
        .add(senable(nullptr))
        .add(sdynamic())
        .add(sinvalid())
        .add(scomment());
    type.setPath(BUILT_PATH);
}

// One value for each id that build() uses, plus the STD_ ids, which belong to the trailing
// category slots that neither form gives an id.
nv::message everyField()
{
    nv::message m;
    m.set(nv::string_id(1), string("ether1"));
    m.set(nv::string_id(2), string("s3cret"));
    m.set(nv::string_id(3), string("7.1.5"));
    m.set(nv::string_id(4), string("two\nlines"));
    vector<string> names;
    names.add(string("a"));
    names.add(string("b"));
    m.set(nv::string_array_id(5), names);
    m.set(nv::u32_id(6), 150);
    // This is the 32-bit pattern of -2, so the signed "delta" slot has a negative number to show.
    m.set(nv::u32_id(7), 0xFFFFFFFEu);
    m.set(nv::u32_id(8), 2048);
    m.set(nv::u32_id(9), 100000000);
    // This value and the next exceed 32 bits (5000000000 is above 4294967295), so a slot that kept
    // half of one would show and pack a different number.
    m.set(nv::u64_id(0xa), 0x123456789ull);
    m.set(nv::u64_id(0xb), 5000000000ull);
    m.set(nv::bool_id(0xc), true);
    m.set(nv::bool_id(0xd), true);
    m.set(nv::u32_id(0xe), 2);
    m.set(nv::u32_id(0xf), 77);
    m.set(nv::u32_id(0x10), 12345);
    m.set(nv::u32_id(0x11), 64);
    m.set(nv::bool_id(STD_DISABLED), true);
    m.set(nv::bool_id(STD_DYNAMIC), false);
    m.set(nv::bool_id(STD_INACTIVE), true);
    m.set(nv::string_id(STD_DESCR), string("uplink"));
    return m;
}

TEST(SlotBuilders, BuiltTypeMatchesTheDescribedOne)
{
    Descriptor d(DESCRIBED);
    CType described;
    // The order is fixed: read or build the slots, realize the type, and then ask for its packer,
    // record size and records.
    described.read(d.root());
    ASSERT_TRUE(described.realize());
    CType built;
    build(built);
    ASSERT_TRUE(built.realize());
    ASSERT_NE(nullptr, built.getPacker());
    EXPECT_EQ(described.getRecordSize(), built.getRecordSize());

    const char* const names[] = {"name",  "key",   "release", "note",    "names",  "mtu",   "delta", "size", "speed",
                                 "total", "moved", "on",      "running", "origin", "limit", "ratio", "load"};
    Held fromText(described.newRecord());
    Held fromCode(built.newRecord());
    // The new records are packed before anything is unpacked into them, so this compares the
    // defaults that the two types construct. After the unpack below those values are gone.
    nv::message freshText, freshCode;
    described.getPacker()->pack(freshText, fromText.object);
    built.getPacker()->pack(freshCode, fromCode.object);
    EXPECT_TRUE(freshText.equals(freshCode)) << "new records";

    const nv::message in = everyField();
    described.getPacker()->unpack(in, fromText.object);
    built.getPacker()->unpack(in, fromCode.object);
    // The 17 named slots are compared pairwise, each slot showing its own type's record. The four
    // category slots are not in the list; they are covered by the packed messages.
    for (const char* name : names) {
        Slot* a = described.slot(name);
        Slot* b = built.slot(name);
        ASSERT_NE(nullptr, a) << name;
        ASSERT_NE(nullptr, b) << name;
        EXPECT_EQ(a->offset, b->offset) << name;
        EXPECT_EQ(text(a->toString(fromText.object)), text(b->toString(fromCode.object))) << name;
    }
    // Fixed texts are checked as well, since two types that are wrong in the same way would still
    // agree. With scale 100 the stored 12345 reads 123.45.
    EXPECT_EQ("7.1.5", text(built.slot("release")->toString(fromCode.object)));
    EXPECT_EQ("123.45", text(built.slot("ratio")->toString(fromCode.object)));
    EXPECT_EQ(1500u, *reinterpret_cast<uint32_t*>(fromCode.object->bytes() + built.slot("mtu")->offset));
    nv::message outText, outCode;
    described.getPacker()->pack(outText, fromText.object);
    built.getPacker()->pack(outCode, fromCode.object);
    EXPECT_TRUE(outText.equals(outCode));
    // Packing undoes the scale: 1500 in the record goes out as 150. Id 0xf belongs to the number
    // inside "limit", so its 77 shows that the inner slot's field is packed too.
    EXPECT_EQ(150u, outCode.get(nv::u32_id(6), 0));
    EXPECT_EQ(77u, outCode.get(nv::u32_id(0xf), 0));
    EXPECT_EQ("uplink", text(outCode.get(nv::string_id(STD_DESCR), string())));
}

// The builders copy the name: the caller's text may go right away; a null
// name leaves the slot nameless and a category keeps its own.
TEST(SlotBuilders, NamesAreCopiedOrKept)
{
    char scratch[] = "volatile";
    CType type;
    type.add(sstring(scratch).id(nv::string_id(1))).add(sactive(nullptr)).add(sdynamic());
    // Changing the caller's buffer after the add would turn the name into "Xolatile" if the slot
    // merely pointed at it, and the lookup below would fail.
    scratch[0] = 'X';
    EXPECT_NE(nullptr, type.slot("volatile"));
    EXPECT_NE(nullptr, type.slot("active"));
    EXPECT_NE(nullptr, type.slot("dynamic"));
    Slot& bare = snumber(nullptr);
    EXPECT_EQ(nullptr, bare.name);
    // This slot was never added to a type, so the test deletes it itself.
    delete &bare;
}

} // namespace
