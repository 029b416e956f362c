// Number and rate slots read from descriptor nodes: node to record to
// packed message to text, construction and defaults, and rates of change
// with a clock the test moves.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/message.h"
#include "foundation/message_fields.h"
#include "gen/slots/address_slots.h"
#include "gen/slots/bar_number_slots.h"
#include "gen/slots/change_rate_slots.h"
#include "gen/slots/enum_slot.h"
#include "gen/slots/file_slot.h"
#include "gen/slots/flag_slots.h"
#include "gen/slots/hyperlink_slot.h"
#include "gen/slots/lookup_reader.h"
#include "gen/slots/lookup_table.h"
#include "gen/slots/multi_address_slots.h"
#include "gen/slots/multi_bits_slots.h"
#include "gen/slots/multi_record_slot.h"
#include "gen/slots/grid_multi_number_slot.h"
#include "gen/slots/multi_slots.h"
#include "gen/slots/number_table_slot.h"
#include "gen/slots/multi_tuple_slot.h"
#include "gen/slots/number_slots.h"
#include "gen/slots/range_slots.h"
#include "gen/slots/set_slot.h"
#include "api/container/object_map.h"
#include "api/container/session_services.h"
#include "gen/slots/slot_factory.h"
#include "gen/slots/text_list_slots.h"
#include "gen/slots/wrapper_slots.h"
#include "gen/slots/text_slots.h"
#include "gen/slots/time_slots.h"
#include "gen/slots/tristate_slot.h"
#include "gen/slots/tuple_slot.h"
#include "gen/slots/union_slot.h"
#include "views/device_clock.h"
#include "views/device_tables.h"
#include "kwt/model/static_enum.h"
#include "gen/type/cmap.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "tests/objects/recording_table_pane.h"
#include "tests/objects/test_type.h"
#include "kwt/model/flag.h"
#include "gen/slots/slot_ui.h"
#include "views/skin.h"
#include "tests/support/log_capture.h"
#include "tests/support/std_text.h"
#include "tests/objects/typed_record.h"
#include "views/hide_passwords.h"
#include "views/filter_factories.h"
#include "api/packer/fields.h"
#include "api/packer/unset_list.h"
#ifdef _WIN32
#include "kwt/window/iwindow.h"
#endif

namespace {

// Secrets shown or hidden as the test says.
struct ShownSecrets : HidePasswordsSwitch {
    // Read afresh at each call, so a loop can flip "on" between passes and the switch already
    // installed answers differently at once.
    bool hidden() override { return on; }
    // There is no event source, so a change of "on" is announced to nobody: texts and views made
    // before the change have to be asked for again.
    EventSource* notifier() override { return nullptr; }
    // True means masked, the opposite of what the struct's name suggests. A test that wants texts
    // in the clear sets it to false while this object is the installed switch.
    bool on = true;
};

// The packer keeps the slots' fields aside for its unpacks: a field that
// a slot binds after the first unpack is the one the next unpack uses.
TEST(NumberSlots, AnUnpackUsesTheFieldBoundAfterTheLastOne)
{
    // One slot bound to u32 field 1, with the record that both unpacks below write into.
    Typed t("{type:'number', name:'n', id:'u1'}");
    ASSERT_TRUE(t.realized);
    // Both fields travel in the one message with different values, 5 in field 1 and 7 in field 2.
    // The number found in the record then tells which field the packer used, and the message
    // itself needs no change between the two unpacks.
    nv::message in;
    in.setU32(nv::FIELD_U32 | 1, 5);
    in.setU32(nv::FIELD_U32 | 2, 7);
    // The first unpack is needed for the test to mean anything: it gives the packer its chance to
    // keep the slot's field aside before the slot is bound to another one.
    t.type.getPacker()->unpack(in, t.record);
    EXPECT_EQ(5u, t.value<uint32_t>("n"));
    // A slot's field reads its value where the packer points it: at the
    // slot's offset, so the member starts there.
    member whole = t.slot("n")->getMbr();
    // The field made from this member works from the slot's own place, not from the record's
    // start, hence the move by the slot's offset. Without it the new field would count that offset
    // twice.
    member m = whole.rebase(t.slot("n")->offset);
    // Binds the same slot to field 2 after the packer has already been used. A packer that went on
    // with its kept field would read 5 again.
    t.slot("n")->field(fldNumber(m, nv::u32_id(2)));
    // Both members are destroyed before the next unpack, so the field bound above has to work
    // without them from here on.
    destroy(m);
    destroy(whole);
    // Same packer, same message and same record as before; only the slot's field differs, so the
    // value has to move from 5 to 7.
    t.type.getPacker()->unpack(in, t.record);
    EXPECT_EQ(7u, t.value<uint32_t>("n"));
}

// Takes each node through unpack, pack and toString and checks every stage by itself. With
// scale:10 a 5 on the wire becomes 50 in the record, goes back out as 5 and is shown as "50": the
// scale belongs to the way between message and record, not to the text.
TEST(NumberSlots, FromNodeToRecordToMessageToText)
{
    struct Case {
        const char* node;
        uint32_t wire;  // the u32 field 1 (or bool field 1 for "b")
        uint32_t value; // in the record after unpacking
        uint32_t packed;
        const char* shown;
    };
    // A scale of 0 acts like no scale, so nothing is divided by zero. The radix changes only the
    // text (255 shows as "ff"). An integer keeps the same 32 bits as a number and differs in its
    // text: 0xFFFFFFFF shows as "-1". Of two ids the last one counts, so that slot never sees the
    // 7 sent in field 1.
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
        // The value is sent in field 1 for every row, also for the one whose last id is u2. That
        // row has to ignore it and keep the 0 of a new record.
        in.set(nv::u32_id(1), c.wire);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.value, t.value<uint32_t>("n")) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // The row with two ids packs into field 2, the others into field 1, so the key to look
        // under is taken from the node's own text.
        const uint32_t key = std::string(c.node).find("'u2'") == std::string::npos ? 1 : 2;
        EXPECT_EQ(c.packed, out.get(nv::u32_id(key), 0)) << c.node;
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record))) << c.node;
    }
}

// The number bar is read-only and binds its field unscaled whatever the
// id's letter; the fixed point packs what it shows, scaled.
TEST(BarNumberSlots, FromNodeToRecordToMessageToText)
{
    // Unlike the plain numbers above, these kinds keep the wire value in the record as it came and
    // use the scale for the text alone. The value and wire columns are therefore equal in each
    // row, while the text differs.
    struct Case {
        const char* node;
        uint32_t wire; // the u32 field 1
        uint32_t value;
        // False where the slot is read-only and leaves its field out of the message altogether,
        // which is not the same as sending a 0.
        bool packed;
        const char* shown;
    };
    // For the bars, 123 with scale 10 shows as "12.3", and the one with "or:0" is sent back like
    // an editable slot. For the fixed points, 0xFFFFFF9C is -100, which scale 100 shows as
    // "-1.00". The trimzeros key trims although its value is 0, so 1200 gives "12" and not
    // "12.00". A scale of 0 still shows one decimal, "5.0".
    const Case cases[] = {
        {"{type:'numbar', name:'n', id:'u1'}", 42, 42, false, "42"},
        {"{type:'numbar', name:'n', id:'u1', scale:10}", 123, 123, false, "12.3"},
        {"{type:'numbar', name:'n', id:'q1', scale:10}", 7, 7, false, "0.7"},
        {"{type:'numbar', name:'n', id:'u1', or:0}", 0xFFFFFFFFu, 0xFFFFFFFFu, true, "-1"},
        {"{type:'fixedpoint', name:'n', id:'u1', scale:100}", 12345, 12345, true, "123.45"},
        {"{type:'fixedpoint', name:'n', id:'u1', scale:100}", 0xFFFFFF9Cu, 0xFFFFFF9Cu, true, "-1.00"},
        {"{type:'fixedpoint', name:'n', id:'u1', scale:100, trimzeros:0}", 1200, 1200, true, "12"},
        {"{type:'fixedpoint', name:'n', id:'u1', scale:0}", 5, 5, true, "5.0"},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        nv::message in;
        in.set(nv::u32_id(1), c.wire);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.value, t.value<uint32_t>("n")) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // Asks for the field's presence, because reading it with a fallback of 0 could not tell a
        // field left out from one sent as 0.
        EXPECT_EQ(c.packed, out.has(nv::u32_id(1))) << c.node;
        // The value is compared only where the field is sent; for the read-only rows the absence
        // checked above is all there is to say.
        if (c.packed) {
            EXPECT_EQ(c.value, out.get(nv::u32_id(1), 0)) << c.node;
        }
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record))) << c.node;
    }
}

// Covers what the round trip above leaves out: how the bounds act on a new record's value and on
// typed text, and how a bar's list of levels, labels and colours is read when its entries are
// incomplete.
TEST(BarNumberSlots, KeysDefaultsAndLevels)
{
    Typed low("{type:'fixedpoint', name:'n', id:'u1', def:1, low:5}");
    ASSERT_TRUE(low.realized);
    EXPECT_EQ(5u, low.value<uint32_t>("n")) << "a default below low starts at low";
    // The node carries -10 as the unsigned 4294967286. Compared as unsigned, the default 0 would
    // lie below the bound and be raised to it; compared as signed it stays 0.
    Typed negative("{type:'fixedpoint', name:'n', id:'u1', low:4294967286}"); // -10
    ASSERT_TRUE(negative.realized);
    EXPECT_EQ(0u, negative.value<uint32_t>("n")) << "signed: 0 is above -10";
    // The bounds count in stored units, not in shown ones. With scale 10 and high:100, the text
    // "10" stands for 100 and just fits, while "10.1" stands for 101 and is refused.
    Typed bounded("{type:'fixedpoint', name:'n', id:'u1', scale:10, low:0, high:100}");
    ASSERT_TRUE(bounded.realized);
    EXPECT_FALSE(bounded.slot("n")->convertor()->validate(string("10.1")));
    EXPECT_TRUE(bounded.slot("n")->convertor()->validate(string("10")));

    // Three entries, each lacking something else: the first is complete, the second has a level of
    // 4294967293 (-3), no label and a colour name instead of a "#" value, the third has only a
    // label and that is a number.
    Typed bar("{type:'numbar', name:'n', id:'u1', max:50, offset:5,"
              " colors:[{level:10, label:'low', color:'#102030'}, {level:4294967293, color:'red'}, {label:7}]}");
    ASSERT_TRUE(bar.realized);
    // The cast rests on the node's type, which is 'numbar'; the bar's own members are not part of
    // the general slot.
    SNumBar* slot = static_cast<SNumBar*>(bar.slot("n"));
    EXPECT_TRUE(slot->isReadOnly());
    EXPECT_EQ(50u, slot->barMax);
    EXPECT_EQ(50u, slot->max) << "max bounds the number too";
    EXPECT_EQ(5u, slot->barOffset);
    // Incomplete entries still count, so levels, labels and colours stay in step and one index
    // names the same entry in all three.
    ASSERT_EQ(3u, slot->levels.size());
    EXPECT_EQ(10, slot->levels[0]);
    EXPECT_EQ(-3, slot->levels[1]);
    // An entry without a level gets 0 rather than being dropped.
    EXPECT_EQ(0, slot->levels[2]);
    EXPECT_EQ("low", text(slot->labels[0]));
    EXPECT_EQ("", text(slot->labels[2])) << "a label that is not text is empty";
    EXPECT_TRUE(slot->colours[0] == Color(0x10, 0x20, 0x30));
    EXPECT_TRUE(slot->colours[1] == Color(0, 0, 0)) << "a colour without '#' is black";
    EXPECT_TRUE(slot->colours[2] == Color(0, 0, 0));
    // Without "max" the bar runs to 100. This is checked on a slot of its own, since the bar above
    // was given 50.
    Typed plain("{type:'numbar', name:'n', id:'u1'}");
    EXPECT_EQ(100u, static_cast<SNumBar*>(plain.slot("n"))->barMax);
}

// A bounded fixed point draws its value as a bar between offset and
// maximum; without "max" it is a text column.
TEST(BarNumberSlots, FixedPointColumnIsABarWhenBounded)
{
    // Both slots are the same kind with the same scale, so "max" on the second one is what
    // separates a bar from a text column. Its offset is given as well, to be found in the recipe.
    Typed t("{type:'fixedpoint', name:'plain', id:'u1', scale:10},"
            " {type:'fixedpoint', name:'bar', id:'u2', scale:10, offset:5, max:1000}");
    ASSERT_TRUE(t.realized);
    struct Case {
        const char* slot;
        // Only the part that does not depend on the record's layout is written out. The bar's
        // from=5 and to=1000 are the raw key values, with scale=10 passed on beside them.
        const char* recipe; // after the offset
    } cases[] = {{"plain", " left=0"}, {"bar", " left=0 scale=10 from=5 to=1000"}};
    for (const Case& c : cases) {
        // The log goes on growing through the run, so its size is noted first and the new column
        // is then looked up at exactly that index, whatever earlier tests left there.
        const uint32_t before = standInLog().size();
        Reference<IColumnData> column(t.slot(c.slot)->createColumn());
        EXPECT_NE(nullptr, column.get()) << c.slot;
#ifndef _WIN32
        // Fatal, because the entry at this index is read next and must exist.
        ASSERT_LT(before, standInLog().size()) << c.slot;
        const std::string kind = std::string(c.slot) == "bar" ? "colNumber" : "colText";
        // The offset is taken from the slot instead of being written as a number, because it
        // depends on the layout the type chose for this build.
        EXPECT_EQ(kind + " offset=" + std::to_string(t.slot(c.slot)->offset) + c.recipe,
                  text(standInLog()[before].recipe))
            << c.slot;
#else
        (void)before;
#endif
    }
}

// ---- address slots ---------------------------------------------------------

nv::addr6 addr6Of(std::initializer_list<unsigned char> leading, unsigned char last)
{
    // Builds an address from its first bytes and its last one, with zeros between. The leading
    // bytes {0xfe, 0x80} with last 1 give fe 80, thirteen zero bytes and 01. At most 16 leading
    // bytes fit, and a sixteenth would be overwritten by the last one.
    nv::addr6 a;
    // The array starts out undefined. Without the zeros the bytes between the two ends would be
    // chance values, and comparing whole addresses would fail.
    memset(a.bytes, 0, sizeof a.bytes);
    size_t i = 0;
    for (unsigned char b : leading)
        a.bytes[i++] = b;
    // Written after the loop, so that the last byte holds whatever the list covered.
    a.bytes[15] = last;
    return a;
}

// Keeps the order of the list, so the first byte written in a case is the first byte of the raw
// field. It serves for hardware addresses as well as for their masks.
nv::byte_vector bytesOf(std::initializer_list<unsigned char> list)
{
    nv::byte_vector v;
    for (unsigned char b : list)
        v.add(b);
    return v;
}

// IPv4 values travel as u32 in network byte order: 10.0.0.1 is 0x0100000a.
// Each case: the device's message, its text, and the same message back from
// the record and from the text parsed into a new record.
TEST(AddressSlots, FromMessageToRecordToTextAndBack)
{
    // Each row fills a message by a small function rather than by one number, because the kinds
    // use one or two fields and three different field types: u32, addr6 and raw.
    struct Case {
        const char* node;
        void (*fill)(nv::message&);
        const char* shown;
        // Rows that give only the first three members get true, so the text has to parse back
        // unless a row says otherwise.
        bool parses = true; // address and port is shown only
    };
    // On a little-endian machine 0x00FFFFFF lies in memory as ff ff ff 00, a mask of 24 bits, and
    // shows as "24". With range:1 the second field of a network is not a mask but the last address
    // of a range, so the text joins two addresses by "-" instead of writing a prefix length.
    const Case cases[] = {
        {"{type:'ipaddr', name:'n', id:'u1'}", [](nv::message& m) { m.set(nv::u32_id(1), 0x0100000au); }, "10.0.0.1"},
        {"{type:'netmask', name:'n', id:'u1'}", [](nv::message& m) { m.set(nv::u32_id(1), 0x00FFFFFFu); }, "24"},
        {"{type:'ipaddrandport', name:'n', id:'u1', portid:'u2'}",
         [](nv::message& m) {
             m.set(nv::u32_id(1), 0x0100000au);
             m.set(nv::u32_id(2), 8080);
         },
         "10.0.0.1:8080", false},
        {"{type:'network', name:'n', id:'u1', maskid:'u2'}",
         [](nv::message& m) {
             m.set(nv::u32_id(1), 0x0000000au);
             m.set(nv::u32_id(2), 0x00FFFFFFu);
         },
         "10.0.0.0/24"},
        {"{type:'network', name:'n', id:'u1', maskid:'u2', range:1}",
         [](nv::message& m) {
             m.set(nv::u32_id(1), 0x0100000au);
             m.set(nv::u32_id(2), 0x0900000au);
         },
         "10.0.0.1-10.0.0.9"},
        {"{type:'ip6addr', name:'n', id:'a1'}",
         [](nv::message& m) {
             m.set(nv::addr6_id(1), addr6Of({0x20, 0x01, 0x0d, 0xb8}, 1));
         },
         "2001:db8::1"},
        {"{type:'network6', name:'n', id:'a1', maskid:'u2'}",
         [](nv::message& m) {
             m.set(nv::addr6_id(1), addr6Of({0x20, 0x01, 0x0d, 0xb8}, 0));
             m.set(nv::u32_id(2), 64);
         },
         "2001:db8::/64"},
        {"{type:'macaddr', name:'n', id:'r1'}",
         [](nv::message& m) {
             m.set(nv::raw_id(1), bytesOf({0x00, 0x0c, 0x42, 0x01, 0x02, 0xab}));
         },
         "00:0C:42:01:02:AB"},
        {"{type:'macnetwork', name:'n', id:'r1', maskid:'r2'}",
         [](nv::message& m) {
             m.set(nv::raw_id(1), bytesOf({0x00, 0x0c, 0x42, 0, 0, 0}));
             m.set(nv::raw_id(2), bytesOf({0xff, 0xff, 0xff, 0, 0, 0}));
         },
         "00:0C:42:00:00:00/FF:FF:FF:00:00:00"},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        nv::message in;
        c.fill(in);
        t.type.getPacker()->unpack(in, t.record);
        const std::string shown = text(t.slot("n")->toString(t.record));
        // The text is kept in a variable because it is used twice more below: validated, and then
        // parsed into a second record.
        EXPECT_EQ(c.shown, shown) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // Whole messages are compared, so a field sent too many is caught as well as a wrong or
        // missing one.
        EXPECT_TRUE(out.equals(in)) << c.node;

        if (!c.parses)
            continue;
        // Parsing goes into a new record and not into the one already unpacked, where the right
        // value would be present even if parse did nothing.
        GenericObject* fresh = t.type.newRecord();
        // Holds the record for the rest of the pass, so it needs no release of its own on any way
        // out.
        Reference<IObject> held(fresh);
        IConvertor* conv = t.slot("n")->convertor();
        EXPECT_TRUE(conv->validate(string(shown.c_str()))) << c.node;
        // A convertor works on the value alone and knows nothing of the record, so the slot's
        // offset has to be added here.
        conv->parse(fresh->bytes() + t.slot("n")->offset, string(shown.c_str()));
        nv::message parsed;
        t.type.getPacker()->pack(parsed, fresh);
        // Closes the circle: the message made from the parsed text must equal the one the device
        // sent, byte order included.
        EXPECT_TRUE(parsed.equals(in)) << c.node << " from " << shown;
    }
}

// No message is involved: the text is read from a record straight after it was made, so it shows
// what the default keys alone put there.
TEST(AddressSlots, NewRecordDefaults)
{
    struct Case {
        const char* node;
        const char* shown;
    };
    // The decimal 16777226 is 0x0100000A, whose bytes in memory are 0a 00 00 01 on a little-endian
    // machine. For a hardware address "def" gives one byte that fills all six: 17 is 0x11 and
    // shows as six times 11.
    const Case cases[] = {
        {"{type:'ipaddr', name:'n', id:'u1', def:16777226}", "10.0.0.1"},
        {"{type:'ipaddrandport', name:'n', id:'u1', portid:'u2', def:16777226, defport:22}", "10.0.0.1:22"},
        {"{type:'network6', name:'n', id:'a1', maskid:'u2', deflen:64}", "::/64"},
        {"{type:'macaddr', name:'n', id:'r1', def:0}", "00:00:00:00:00:00"},
        {"{type:'macaddr', name:'n', id:'r1', def:17}", "11:11:11:11:11:11"},
        {"{type:'macnetwork', name:'n', id:'r1', maskid:'r2'}", "00:00:00:00:00:00"}, // a full mask is not shown
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record))) << c.node;
    }

    // A random default is locally administered (02) and differs per record.
    Typed random("{type:'macaddr', name:'n', id:'r1', randomdef:1}");
    ASSERT_NE(nullptr, random.slot("n"));
    // The second record comes from the same type, so a random default drawn once for the type, and
    // not for each record, would give two equal texts and fail below.
    GenericObject* other = random.type.newRecord();
    Reference<IObject> held(other);
    const std::string first = text(random.slot("n")->toString(random.record));
    const std::string second = text(random.slot("n")->toString(other));
    // The first byte is fixed, so only the other five may vary; the comparison of the two whole
    // texts rests on those.
    EXPECT_EQ("02:", first.substr(0, 3));
    EXPECT_EQ("02:", second.substr(0, 3));
    EXPECT_NE(first, second);
}

// rand() spans 0..RAND_MAX, whatever the C library's RAND_MAX is.
TEST(AddressSlots, RandomMacBytesSpanTheByte)
{
    // The byte is scaled from the whole range and not cut from the low bits. Where RAND_MAX is
    // 32767, 16383 is the last number of the lower half and gives 127, and 16384 the first of the
    // upper half and gives 128. Taking the low byte would give 255 and 0 for the two.
    EXPECT_EQ(0, randomMacByte(0));
    EXPECT_EQ(255, randomMacByte(RAND_MAX));
    // The unsigned arithmetic finds the middle of the range from RAND_MAX itself, so the check
    // holds for a 15-bit and for a 31-bit rand() alike.
    EXPECT_EQ(128, randomMacByte(static_cast<int>(RAND_MAX / 2u + 1u)));
    EXPECT_EQ(127, randomMacByte(static_cast<int>(RAND_MAX / 2u)));
}

// The port of an address and port is a filter category of its own.
TEST(AddressSlots, AddressAndPortOffersThePortCategory)
{
    // Notes what the slot offers, in order: ordinary columns and named filter categories go into
    // the same list, so the order between the two kinds is checked as well.
    struct Pane : RecordingTablePane {
        void addColumn(IColumnData*, const string& label, uint32_t, const string&, bool, FilterFactory*, bool) override
        {
            calls.push_back("column " + text(label));
        }
        void addNamedColumn(const string& name, FilterFactory* filter) override
        {
            calls.push_back("category " + text(name));
            // Keeps the category's filter factory, from which the test makes its own predicate
            // once the slot has finished.
            port = filter;
        }
        std::vector<std::string> calls;
        Reference<FilterFactory> port;
    } pane;
    Typed t("{type:'ipaddrandport', name:'peer', id:'u1', portid:'u2'}");
    ASSERT_NE(nullptr, t.slot("peer"));
    Skin skin;
    t.slot("peer")->addColumn(&skin, &pane);
    // One slot gives two entries. The category's name is the slot's label with "/Port" behind it,
    // so two such slots in one table would stay apart.
    EXPECT_EQ((std::vector<std::string>{"column peer", "category peer/Port"}), pane.calls);
    ASSERT_TRUE(pane.port);
    // In the pair the first number is the address and the second the port. Writing the port
    // straight into the record leaves the packer out of it.
    t.value<NumberPair>("peer").second = 443;
    // The filter value arrives as text, as a user would type it, and is compared with the number
    // in the record.
    Reference<FilterPredicate> is443(pane.port->makePredicate(FILTER_IS, string("443")));
    ASSERT_TRUE(is443);
    EXPECT_TRUE(is443->test(t.record));
    // The predicate made before is asked again after the record changed, so it must read the port
    // at each test instead of remembering it.
    t.value<NumberPair>("peer").second = 80;
    EXPECT_FALSE(is443->test(t.record));
}

// The general address: its parts travel in a nested message ("id") or in
// the object's own message, and read and write the same text.
TEST(AddressSlots, GeneralAddressFromMessageToTextAndBack)
{
    // The parts keep their keys whether they are nested or not: the IPv4 key is used inside
    // message field 5 by the first rows and directly in the object's message by the last one.
    const uint32_t KEY_IPV4 = 0x08FEFF20, KEY_IPV6 = 0x18FEFF21, KEY_PREFIX = 0x08FEFF25, KEY_HOST = 0x20FEFF26;
    struct Case {
        const char* node;
        void (*fill)(nv::message&);
        const char* shown;
    };
    // Only the parts an address has are sent, and the text follows from them: an IPv4 part alone
    // gives the address, a prefix part beside it adds "/24", and a host part gives the name as it
    // stands. The rows with "id" wrap the parts in field 5, those without put them in the object's
    // own message.
    const Case cases[] = {
        {"{type:'addr', name:'n', id:'m5', allow:'46'}",
         [](nv::message& m) {
             nv::message parts;
             parts.setU32(KEY_IPV4, 0x0100000au);
             m.set(nv::message_id(5), parts);
         },
         "10.0.0.1"},
        {"{type:'addr', name:'n', id:'m5', allow:'46/'}",
         [](nv::message& m) {
             nv::message parts;
             parts.setU32(KEY_IPV4, 0x0000000au);
             parts.setU32(KEY_PREFIX, 24);
             m.set(nv::message_id(5), parts);
         },
         "10.0.0.0/24"},
        {"{type:'addr', name:'n', id:'m5', allow:'46'}",
         [](nv::message& m) {
             nv::message parts;
             parts.setAddr6(KEY_IPV6, addr6Of({0x20, 0x01, 0x0d, 0xb8}, 1));
             m.set(nv::message_id(5), parts);
         },
         "2001:db8::1"},
        {"{type:'addr', name:'n', allow:'4D'}", [](nv::message& m) { m.setString(KEY_HOST, string("router.lan")); },
         "router.lan"},
        {"{type:'addr', name:'n', allow:'4D'}", [](nv::message& m) { m.setU32(KEY_IPV4, 0x0200a8c0u); }, "192.168.0.2"},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        nv::message in;
        c.fill(in);
        t.type.getPacker()->unpack(in, t.record);
        const std::string shown = text(t.slot("n")->toString(t.record));
        EXPECT_EQ(c.shown, shown) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // The address may not add empty parts for the forms it does not hold; a prefix or host key
        // too many would make the messages differ.
        EXPECT_TRUE(out.equals(in)) << c.node;

        // A copy owns its own texts; parsing the text gives the same message.
        GenericObject* fresh = t.type.newRecord();
        Reference<IObject> held(fresh);
        // Unlike parse, copy is given the start of each record and adds the slot's offset itself.
        t.slot("n")->copy(fresh->bytes(), t.record->bytes());
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(fresh))) << c.node;
        // A third record, so that the parse starts from an empty address and not from the copy
        // that already holds the right one.
        GenericObject* parsed = t.type.newRecord();
        Reference<IObject> heldParsed(parsed);
        IConvertor* conv = t.slot("n")->convertor();
        EXPECT_TRUE(conv->validate(string(shown.c_str()))) << c.node;
        conv->parse(parsed->bytes() + t.slot("n")->offset, string(shown.c_str()));
        nv::message back;
        t.type.getPacker()->pack(back, parsed);
        EXPECT_TRUE(back.equals(in)) << c.node << " from " << shown;
    }

    // A new record sends nothing of its own.
    Typed empty("{type:'addr', name:'n', id:'m5', allow:'4'}");
    // An address that was never set has no part to send, although the slot has a field bound.
    ASSERT_NE(nullptr, empty.slot("n"));
    EXPECT_EQ("", text(empty.slot("n")->toString(empty.record)));
    nv::message none;
    empty.type.getPacker()->pack(none, empty.record);
    // The fallback is an empty message, so the check is met both when field 5 is missing and when
    // it is there without any part in it.
    EXPECT_TRUE(none.get(nv::message_id(5), nv::message()).equals(nv::message()));
}

// "allow" letters give the accepted forms; any other letter refuses the
// slot, never the program.
TEST(AddressSlots, AllowLettersAndTheirRefusal)
{
    // The letters are first tried on the bare function, row by row, and then through a whole slot,
    // where an unknown letter has to leave its trace in the log.
    struct Case {
        const char* letters;
        bool known;
        uint32_t bits;
    };
    // Each letter stands for one bit: the nine letters of the third row give the nine bits of
    // 0x1FF. A letter that comes twice adds nothing, so "6/6" gives just two bits, 0x12. One
    // unknown letter is enough to refuse the rest, as "4x" shows.
    const Case cases[] = {
        {"", true, 0},       {"4", true, 0x1}, {"46vt/iRDm", true, 0x1FF},
        {"6/6", true, 0x12}, {"4x", false, 0}, {"d", false, 0}, // letters are case-sensitive: "D" is the host name
    };
    for (const Case& c : cases) {
        // A value none of the rows can produce, so that an output written before the refusal would
        // be noticed.
        uint32_t bits = 0xDEAD;
        EXPECT_EQ(c.known, addressAllowBits(c.letters, &bits)) << c.letters;
        if (c.known) {
            EXPECT_EQ(c.bits, bits) << c.letters;
        } else {
            EXPECT_EQ(0xDEADu, bits) << c.letters << ": unchanged";
        }
    }

    // Captures from before the type is read, because the refusal is logged while the node is being
    // read.
    LogCapture log;
    Typed t("{type:'addr', name:'n', id:'m5', allow:'4q'}");
    // The good letter "4" before the bad one does not save the slot: it is left out as a whole.
    EXPECT_EQ(nullptr, t.slot("n"));
    EXPECT_TRUE(log.contains("ERROR: unknown flag in saddress allow")) << log.text();
    EXPECT_TRUE(log.contains("ASSERT in gen/slots:")) << log.text();
}

// The device's interfaces by id: what the zoned address names.
IEnum* interfacesOnly(const unsigned int* path, Predicate*)
{
    // Static, so the entries stay in place after the function has returned. The entry with the
    // null name ends the table.
    static const MapEntry interfaces[] = {{3, "ether1"}, {7, "bridge"}, {0, nullptr}};
    // A path is a row of numbers ended by 0xFFFFFFFF, and only {20, 0} names this table. The
    // comparisons stop at the first difference, so a shorter path is not read past its end mark.
    // Any other path gets no enumeration at all.
    return path[0] == 20 && path[1] == 0 && path[2] == 0xFFFFFFFFu ? createEnum(interfaces) : nullptr;
}

// An IPv6 address with "ifaceid" carries the interface it is reached
// through, shown by name after a "%".
TEST(AddressSlots, ZonedAddressNamesItsInterface)
{
    // The lookup is global to the program, so the one found here is put back at the end of the
    // test.
    DeviceTableLookup previous = setDeviceTableLookup(interfacesOnly);
    struct Case {
        const char* node;
        unsigned char last;
        uint32_t ifaceId;
        const char* shown;
    };
    // The order of "id" and "ifaceid" in the node makes no difference, as the last row shows. The
    // interface travels as a plain number in field 2, and only the text turns 3 into "ether1" and
    // 7 into "bridge".
    const Case cases[] = {
        {"{type:'ip6addr', name:'n', id:'a1', ifaceid:'u2'}", 1, 3, "fe80::1%ether1"},
        {"{type:'ip6addr', name:'n', id:'a1', ifaceid:'u2'}", 9, 7, "fe80::9%bridge"},
        {"{type:'ip6addr', name:'n', ifaceid:'u2', id:'a1', zeroinvalid:1}", 2, 3, "fe80::2%ether1"},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        EXPECT_EQ(15u, static_cast<ATextSlot*>(t.slot("n"))->getFieldWidth()) << c.node;
        nv::message in;
        // The address and the interface go into two fields of different types, addr6 field 1 and
        // u32 field 2, and both must come back from the record unchanged.
        in.set(nv::addr6_id(1), addr6Of({0xfe, 0x80}, c.last));
        in.set(nv::u32_id(2), c.ifaceId);
        t.type.getPacker()->unpack(in, t.record);
        const std::string shown = text(t.slot("n")->toString(t.record));
        EXPECT_EQ(c.shown, shown) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        EXPECT_TRUE(out.equals(in)) << c.node;

        GenericObject* fresh = t.type.newRecord();
        Reference<IObject> held(fresh);
        EXPECT_EQ(0xfe, t.value<Network6>("n").address.bytes[0]) << c.node;
        // The zoned address is held in the same structure as a network; its prefix member carries
        // the interface's id here and not a prefix length.
        EXPECT_EQ(c.ifaceId, t.value<Network6>("n").prefix) << c.node;
        IConvertor* conv = t.slot("n")->convertor();
        EXPECT_TRUE(conv->validate(string(shown.c_str()))) << c.node;
        // Reading the text back needs the table too: the name after the "%" has to be turned into
        // the id again, "ether1" into 3, before the message can equal the one sent.
        conv->parse(fresh->bytes() + t.slot("n")->offset, string(shown.c_str()));
        nv::message parsed;
        t.type.getPacker()->pack(parsed, fresh);
        EXPECT_TRUE(parsed.equals(in)) << c.node << " from " << shown;
    }

    // A new record: no address, no interface.
    Typed t("{type:'ip6addr', name:'n', id:'a1', ifaceid:'u2'}");
    ASSERT_NE(nullptr, t.slot("n"));
    // Checked on the members and not on the text, so that both halves are known to start at zero.
    const Network6& fresh = t.value<Network6>("n");
    EXPECT_EQ(0u, fresh.prefix);
    EXPECT_EQ(addr6Of({}, 0), fresh.address);
    // The cases above depend on this test's interfaces; later tests must not find them.
    setDeviceTableLookup(previous);
}

// ---- time slots ----------------------------------------------------------------

// A device clock the test sets: date 20000 days in, 12:34:56.
class FixedDeviceClock : public DeviceClock {
public:
    // 12:34:56 counted in seconds: 12 x 3600 + 34 x 60 + 56 = 45296.
    uint64_t clock() override { return 45296; }
    // Whole days in seconds, 1728000000, which still fits the 32-bit values the slots keep.
    uint64_t date() override { return 20000ull * 86400; }
    int32_t gmtOffset() override { return 0; }
    // The sum of the other two, so the time of day and the date can never disagree with the full
    // time.
    uint64_t now() override { return date() + clock(); }
    uint64_t bootTime() override { return 0; }
};

// A date and time may travel as two fields, whole days and seconds into
// the day; with one field that field carries the whole value.
TEST(TimeSlots, DateAndTimeSplitsIntoDateAndTimeFields)
{
    // The record holds one number in both forms. With "timeid" it is the sum of the two fields,
    // and packing takes it apart again at the day: 90061 becomes 86400 and 3661.
    struct Case {
        const char* node;
        bool date, time; // fields present in the device's message
        uint32_t dateValue, timeValue;
        uint32_t value;      // in the record after unpacking
        // Uses the same value for "absent" as the fallback given to get() below, so a field that
        // is missing and one sent as 0 are told apart.
        uint32_t packedDate; // 0xFFFFFFFF: not packed
        uint32_t packedTime;
        bool present; // what the packer says of the device's message
    };
    const uint32_t NONE = 0xFFFFFFFFu;
    // With only the time field sent, the date counts as 0 and the value is 3661; with neither
    // sent, the default stands. Packing writes both fields in each split case, so a default of 7
    // goes out as date 0 and time 7.
    const Case cases[] = {
        {"{type:'dateandtime', name:'n', id:'u1', timeid:'u2'}", true, true, 86400, 3661, 90061, 86400, 3661, true},
        {"{type:'dateandtime', name:'n', id:'u1', timeid:'u2'}", false, true, 0, 3661, 3661, 0, 3661, false},
        {"{type:'dateandtime', name:'n', id:'u1', timeid:'u2', def:7}", false, false, 0, 0, 7, 0, 7, false},
        {"{type:'dateandtime', name:'n', id:'u1'}", true, false, 90061, 0, 90061, 90061, NONE, true},
        {"{type:'dateandtime', name:'n', id:'u1', def:9}", false, false, 0, 0, 9, 9, NONE, false},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        // Starts empty and gets only the fields the row names, so that a missing date and a date
        // of 0 are different messages.
        nv::message in;
        if (c.date)
            in.set(nv::u32_id(1), c.dateValue);
        if (c.time)
            in.set(nv::u32_id(2), c.timeValue);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.value, t.value<uint32_t>("n")) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        EXPECT_EQ(c.packedDate, out.get(nv::u32_id(1), NONE)) << c.node;
        EXPECT_EQ(c.packedTime, out.get(nv::u32_id(2), NONE)) << c.node;
        // The date field decides: a message with just the time does not count as carrying the
        // value, although the unpack above did take the time from it.
        EXPECT_EQ(c.present, t.slot("n")->getField()->has(in)) << c.node;
    }

    // Unsetting names both fields for the device to clear.
    Typed split("{type:'dateandtime', name:'n', id:'u1', timeid:'u2'}");
    nv::message msg;
    ASSERT_NE(nullptr, split.slot("n"));
    split.slot("n")->getField()->pack(msg, &split.value<uint32_t>("n"));
    split.slot("n")->getField()->unset(msg);
    EXPECT_FALSE(msg.has(nv::u32_id(1)));
    EXPECT_FALSE(msg.has(nv::u32_id(2)));
    // The field list for the device must name the two keys; with one of them only, half of the old
    // value would stay there.
    EXPECT_EQ(2u, msg.getU32Array(SYS_UNSET_KEY).size());
}

// First the values a new record gets from each kind's default keys, then whether each kind can
// read back the text it writes.
TEST(TimeSlots, NewRecordsAndTexts)
{
    // The clock has to be installed before a record is made, since the "today" and "now" defaults
    // are taken from it at that time.
    FixedDeviceClock deviceClock;
    DeviceClock* previous = setDeviceClock(&deviceClock);
    struct Case {
        const char* node;
        uint32_t initial;
    };
    // An age starts at 0xFFFFFFFF, with or without a field, so that 0 stays free as a real age.
    // For "todaydef" the key's value counts: 1 gives the clock's date and 0 gives 0. For a clock
    // time the mere presence of "def" means the present time: def:5 gives 45296, not 5.
    const Case cases[] = {
        {"{type:'age', name:'n', id:'u1'}", 0xFFFFFFFFu},
        {"{type:'age', name:'n'}", 0xFFFFFFFFu},
        {"{type:'interval', name:'n', id:'u1', def:30}", 30},
        {"{type:'interval', name:'n', id:'u1', scale:0}", 0},
        {"{type:'date', name:'n', id:'u1'}", 0},
        {"{type:'dateandtime', name:'n', id:'u1', todaydef:1}", 20000u * 86400},
        {"{type:'clockdate', name:'n', id:'u1', todaydef:1}", 20000u * 86400},
        {"{type:'clockdate', name:'n', id:'u1', todaydef:0}", 0},
        {"{type:'clocktime', name:'n', id:'u1'}", 0},
        {"{type:'clocktime', name:'n', id:'u1', nowdef:1}", 45296},
        {"{type:'clocktime', name:'n', id:'u1', def:5}", 45296},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        EXPECT_EQ(c.initial, t.value<uint32_t>("n")) << c.node;
        IConvertor* conv = t.slot("n")->convertor();
        ASSERT_NE(nullptr, conv) << c.node;
        // Every value reads back from its own text.
        const string shown = conv->format(&t.value<uint32_t>("n"));
        uint32_t back = 0;
        // Some texts may be for display only. A text that the convertor itself does not accept is
        // left out of the check instead of being forced through parse.
        if (conv->validate(shown)) {
            conv->parse(&back, shown);
            // Compares texts and not numbers, so a value whose text leaves out some detail still
            // passes as long as the shown part comes back.
            EXPECT_EQ(shown, conv->format(&back)) << c.node;
        }
    }
    // An interval of 3725 seconds, an hour, two minutes and five seconds. The record must keep the
    // number as sent; of the text it is asked only that there is one.
    Typed interval("{type:'interval', name:'n', id:'u1'}");
    nv::message in;
    in.set(nv::u32_id(1), 3725);
    interval.type.getPacker()->unpack(in, interval.record);
    EXPECT_EQ(3725u, interval.value<uint32_t>("n"));
    EXPECT_FALSE(text(interval.slot("n")->toString(interval.record)).empty());
    // The clock lives on this function's stack, so the old one must be back in place before the
    // function ends.
    setDeviceClock(previous);
}

// ---- enumerations ----------------------------------------------------------

#define LEVELS "values:{type:'static', map:{'0':'none','1':'low','2':'high'}}"

// Named values show their names; an unnamed one "unknown", or, with an
// other-value slot, that slot's text.
TEST(EnumSlots, FromMessageToRecordToTextAndBack)
{
    // A wire value need not have a name: it stays in the record, is packed back unchanged and only
    // its text differs, "unknown" or the text of the other-value slot.
    struct Case {
        const char* node;
        uint32_t wire;
        const char* shown;
        uint32_t initial; // in a new record
    };
    // A new record takes the enum's own "def" first, then the "def" of the other-value slot, then
    // 0: the rows give 2 where both are set and 5000 where only the inner one is. Without "values"
    // each number counts as an other value, and the inner slot's postfix then gives "7ms".
    const Case cases[] = {
        {"{type:'enm', name:'n', id:'u1', " LEVELS "}", 2, "high", 0},
        {"{type:'enm', name:'n', id:'u1', def:1, " LEVELS "}", 0, "none", 1},
        {"{type:'enm', name:'n', id:'u1', " LEVELS "}", 9, "unknown", 0},
        {"{type:'enm', name:'n', id:'u1', " LEVELS ", c:[{type:'number', def:5000}]}", 9, "9", 5000},
        {"{type:'enm', name:'n', id:'u1', def:2, " LEVELS ", c:[{type:'number', def:5000}]}", 1, "low", 2},
        {"{type:'enm', name:'n', id:'u1'}", 7, "7", 0},
        {"{type:'enm', name:'n', id:'u1', c:[{type:'number', postfix:'ms'}]}", 7, "7ms", 0},
        {"{type:'enm', name:'n', id:'u1', " LEVELS ", c:[{type:'number', postfix:'ms'}]}", 7, "7ms", 0},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        EXPECT_EQ(c.initial, t.value<uint32_t>("n")) << c.node;
        nv::message in;
        in.set(nv::u32_id(1), c.wire);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record))) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // A number without a name has to survive the trip as well, or saving an object would
        // silently change a setting this table does not know.
        EXPECT_TRUE(out.equals(in)) << c.node;
        // Starts at a value that none of the rows sends, so a parse that writes nothing is
        // noticed.
        uint32_t parsed = 0xFFFFFFFFu;
        IConvertor* conv = t.slot("n")->convertor();
        // The text need not be one that can be typed. Where the convertor refuses it, there is
        // nothing to read back.
        if (conv->validate(string(c.shown))) {
            conv->parse(&parsed, string(c.shown));
            EXPECT_EQ(c.wire, parsed) << c.node;
        }
    }
}

// An enum without values shows its number read-only and says so once.
TEST(EnumSlots, MissingValuesShowTheNumberReadOnly)
{
    // Made before the log is captured, so that what follows holds only what creating the views has
    // to say.
    Typed bare("{type:'enm', name:'n', id:'u1'}");
    ASSERT_NE(nullptr, bare.slot("n"));
    LogCapture log;
    Skin skin;
    Reference<IView> first(bare.slot("n")->createView(&skin, bare.record, false));
    // The second view of the same slot is what shows the "once": the message may not come again
    // for each form opened.
    Reference<IView> second(bare.slot("n")->createView(&skin, bare.record, false));
    EXPECT_TRUE(first && second);
    // The whole log is compared, not searched, so a repeated line or any other message fails too.
    EXPECT_EQ("senum(\"n\") does not have values\n", log.text());
#ifndef _WIN32
    // Looks at the last view made, the second one: it still shows the plain text although it no
    // longer explains why.
    EXPECT_EQ("convertorView label=n width=5 lines=1", text(standInLog()[standInLog().size() - 1].recipe));
#endif
}

// Which editor an enum gets depends on its keys and on the form. Each row changes as little as
// possible against the first one, so the part of the recipe that differs belongs to the key that
// was added.
TEST(EnumSlots, ViewsFollowTheKeys)
{
    struct Case {
        const char* node;
        bool formReadOnly;
        const char* recipe;
    };
    // The keys sortbyvalue and noautofix each switch one part of the plain enum editor. An
    // other-value slot needs a combo box, since a list of names alone could not take a number that
    // has none. A read-only form gets the text and no editor.
    const Case cases[] = {
        {"{type:'enm', name:'n', id:'u1', " LEVELS "}", false, "enumView label=n sorted=1 keep=0"},
        {"{type:'enm', name:'n', id:'u1', sortbyvalue:1, noautofix:1, " LEVELS "}", false,
         "enumView label=n sorted=0 keep=1"},
        {"{type:'enm', name:'n', id:'u1', radio:1, " LEVELS "}", false, "radioView label=n framed=1"},
        {"{type:'enm', name:'n', id:'u1', radio:1, compact:1, " LEVELS "}", false, "radioView label=n framed=0"},
        {"{type:'enm', name:'n', id:'u1', opt:1, " LEVELS "}", false, "wrappedView label=n"},
        {"{type:'enm', name:'n', id:'u1', " LEVELS ", c:[{type:'number'}]}", false,
         "comboView label=n width=0 sorted=1 strict=0 values"},
        {"{type:'enm', name:'n', id:'u1', " LEVELS "}", true, "convertorView label=n width=5 lines=1"},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        Skin skin;
        Reference<IView> view(t.slot("n")->createView(&skin, t.record, c.formReadOnly));
        EXPECT_NE(nullptr, view.get()) << c.node;
#ifndef _WIN32
        // The outermost view is the last one made, so for the "opt" row the recipe is that of the
        // wrapper and not of the editor inside it.
        EXPECT_EQ(c.recipe, text(standInLog()[standInLog().size() - 1].recipe)) << c.node;
#endif
    }
}

// ---- sets ------------------------------------------------------------------------

#define BITS "values:{type:'static', map:{'0':'read','1':'write','2':'test'}}"

// Value bits and the mask of the bits they speak for; with "id" alone the
// mask is not sent and reads as all bits.
TEST(SetSlots, ValueAndMaskFromMessageToRecordToText)
{
    // The slot keeps two numbers, the bits and the mask. The text is made from the bits that are
    // on: 0x5 is bits 0 and 2, which shows as "read test".
    struct Case {
        const char* node;
        bool sendMask;
        uint32_t value, mask;
        const char* shown;
        uint32_t packedMask; // 0xFFFFFFFF when not packed
    };
    // The second row has no "maskid": no mask is sent, none may be packed, and the text must be
    // complete all the same, which it would not be if the missing mask were taken as 0.
    const Case cases[] = {
        {"{type:'set', name:'n', id:'u1', maskid:'u2', " BITS "}", true, 0x5, 0x7, "read test", 0x7},
        {"{type:'set', name:'n', id:'u1', " BITS "}", false, 0x3, 0, "read write", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        nv::message in;
        in.set(nv::u32_id(1), c.value);
        if (c.sendMask)
            in.set(nv::u32_id(2), c.mask);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.value, t.value<NumberPair>("n").first) << c.node;
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record))) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        EXPECT_EQ(c.value, out.get(nv::u32_id(1), 0)) << c.node;
        // The fallback 0xFFFFFFFF means the mask field was left out of the message.
        EXPECT_EQ(c.packedMask, out.get(nv::u32_id(2), 0xFFFFFFFFu)) << c.node;
    }
}

// A default fills both halves of the pair: the bits from the key and the mask as their complement,
// so def:2 gives the mask ~2. Without a default both are 0.
TEST(SetSlots, DefaultsAndColumns)
{
    const uint32_t policyBefore = getLoginPolicy();
    // A value of the test's own, so that a record made with "policydef" can be told from one that
    // starts at 0. The policy is global and is put back at the end.
    setLoginPolicy(0xC0);
    struct Case {
        const char* node;
        uint32_t value, mask, columns;
    };
    // The boxes stand in two columns unless a key says otherwise: "compact" gives 0 and "columns"
    // its own number. The policy row combines two keys that do not touch each other, one for the
    // value and one for the layout.
    const Case cases[] = {
        {"{type:'set', name:'n', id:'u1', def:2, " BITS "}", 2, ~2u, 2},
        {"{type:'set', name:'n', id:'u1', policydef:1, compact:1, " BITS "}", 0xC0, ~0xC0u, 0},
        {"{type:'set', name:'n', id:'u1', columns:3, " BITS "}", 0, 0, 3},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        EXPECT_EQ(c.value, t.value<NumberPair>("n").first) << c.node;
        EXPECT_EQ(c.mask, t.value<NumberPair>("n").second) << c.node;
        EXPECT_EQ(c.columns, static_cast<SSet*>(t.slot("n"))->columns) << c.node;
#ifndef _WIN32
        Skin skin;
        Reference<IView> view(t.slot("n")->createView(&skin, t.record, false));
        // The column count is taken from the row again, so the number the slot holds and the one
        // its view is given are checked against the same value.
        EXPECT_EQ("smallSetView label=n columns=" + std::to_string(c.columns) + " band=0",
                  text(standInLog()[standInLog().size() - 1].recipe));
#endif
    }
    // Later tests that use the login policy must find the value that was there before this one.
    setLoginPolicy(policyBefore);
}

// ---- ranges and lists -------------------------------------------------------------

// A range travels as two u32 fields: message -> record -> text, then a typed
// text -> record -> message.
TEST(RangeSlots, PairsFromMessageToTextAndBack)
{
    // Two texts per row: the one shown for the device's values, and another one typed over it.
    // They differ on purpose, so the message packed at the end cannot be the one that came in.
    struct Case {
        const char* node;
        uint32_t low, high; // fields 1 and 2
        const char* shown;
        const char* typed;
        uint32_t packedLow, packedHigh;
    };
    // Equal ends show as a single number, and a single number typed sets both ends, so "9" packs
    // as 9 and 9. A community with the low word 0xFFFFFF01 has a name of its own. Integer ranges
    // are signed and use "..", as a "-" between the ends would be mistaken for a sign: 0xFFFFFFFB
    // to 7 is "-5..7".
    const Case cases[] = {
        {"{type:'numberrange', name:'n', id:'u1', highid:'u2'}", 10, 20, "10-20", "5-7", 5, 7},
        {"{type:'numberrange', name:'n', id:'u1', highid:'u2'}", 8, 8, "8", "9", 9, 9},
        {"{type:'community', name:'n', id:'u1', highid:'u2'}", 0xFFFFFF01u, 0, "no export", "65000:7", 65000, 7},
        {"{type:'community', name:'n', id:'u1', highid:'u2'}", 100, 200, "100:200", "1:2", 1, 2},
        {"{type:'integerrange', name:'n', id:'u1', idhigh:'u2'}", 0xFFFFFFFBu, 7, "-5..7", "-3..4", 0xFFFFFFFDu, 4},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        nv::message in;
        in.set(nv::u32_id(1), c.low);
        in.set(nv::u32_id(2), c.high);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.low, t.value<NumberPair>("n").first) << c.node;
        // The first member is the low end and the second the high end, in each of the three kinds.
        EXPECT_EQ(c.high, t.value<NumberPair>("n").second) << c.node;
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record))) << c.node;
        IConvertor* conv = t.slot("n")->convertor();
        EXPECT_TRUE(conv->validate(string(c.typed))) << c.node;
        // Writes over the pair that was unpacked, as an editor does, so nothing of the old values
        // may be left in either end.
        conv->parse(&t.value<NumberPair>("n"), string(c.typed));
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // The fallback is a pattern that no row packs; a field left out would show up as that
        // pattern and not pass for a 0.
        EXPECT_EQ(c.packedLow, out.get(nv::u32_id(1), 0xEEEEEEEEu)) << c.node;
        EXPECT_EQ(c.packedHigh, out.get(nv::u32_id(2), 0xEEEEEEEEu)) << c.node;
    }
}

// New records start at (deflow, defhigh); a range needs both ids under its
// own class's keys, and only its own bound keys count.
TEST(RangeSlots, DefaultsAndKeys)
{
    // A new range starts at (1, 0), low above high, unless the keys say something else. Zeros
    // given by the keys are a real default and differ from having no keys at all.
    struct Case {
        const char* node;
        uint32_t low, high; // in a new record
    };
    const Case cases[] = {
        {"{type:'numberrange', name:'n', id:'u1', highid:'u2'}", 1, 0},
        {"{type:'numberrange', name:'n', id:'u1', highid:'u2', deflow:0, defhigh:0}", 0, 0},
        {"{type:'numberrange', name:'n', id:'u1', highid:'u2', deflow:5, defhigh:9}", 5, 9},
        {"{type:'community', name:'n', id:'u1', highid:'u2', deflow:0, defhigh:3}", 0, 3},
        {"{type:'integerrange', name:'n', id:'u1', idhigh:'u2'}", 1, 0},
    };
    for (const Case& c : cases) {
        // A second slot is added to every node, so the test can see that reading a range leaves
        // the rest of the type alone.
        Typed t((std::string(c.node) + ", {type:'number', name:'m', id:'u9'}").c_str());
        EXPECT_NE(nullptr, t.slot("m")) << c.node << ": the type keeps its other slots";
        if (!t.slot("n")) {
            // Reports and goes on with the next row, since a fatal check here would hide the
            // results of all the rows after it.
            ADD_FAILURE() << c.node << " was refused";
            continue;
        }
        EXPECT_EQ(c.low, t.value<NumberPair>("n").first) << c.node;
        EXPECT_EQ(c.high, t.value<NumberPair>("n").second) << c.node;
    }

    // The second half is about typed texts only: no record changes, the convertor is just asked
    // whether it would accept them.
    struct Bounds {
        const char* node;
        const char* typed;
        bool valid;
    };
    // Integer ranges take their bounds from low and high and pay no heed to min and max, so
    // "-50..50" passes beside min:0, max:10. The other kinds use min and max. Each end or list
    // element is checked by itself: "2,11" fails on its second number, and "0..11" on its upper
    // end although the lower one is fine.
    const Bounds bounds[] = {
        {"{type:'integerrange', name:'n', id:'u1', idhigh:'u2', low:4294967286, high:10}", "-10..10", true},
        {"{type:'integerrange', name:'n', id:'u1', idhigh:'u2', low:4294967286, high:10}", "-11..10", false},
        {"{type:'integerrange', name:'n', id:'u1', idhigh:'u2', low:4294967286, high:10}", "0..11", false},
        {"{type:'integerrange', name:'n', id:'u1', idhigh:'u2', min:0, max:10}", "-50..50", true},
        {"{type:'numberrange', name:'n', id:'u1', highid:'u2', min:2, max:10}", "2-10", true},
        {"{type:'numberrange', name:'n', id:'u1', highid:'u2', min:2, max:10}", "1-10", false},
        {"{type:'numberrange', name:'n', id:'u1', highid:'u2', min:2, max:10}", "3-11", false},
        {"{type:'numberlist', name:'n', id:'U1', min:2, max:10}", "2,10", true},
        {"{type:'numberlist', name:'n', id:'U1', min:2, max:10}", "2,11", false},
        {"{type:'numberrangelist', name:'n', id:'U1', max:10}", "1-10,4", true},
        {"{type:'numberrangelist', name:'n', id:'U1', max:10}", "1-11", false},
    };
    for (const Bounds& b : bounds) {
        Typed t(b.node);
        ASSERT_NE(nullptr, t.slot("n")) << b.node;
        EXPECT_EQ(b.valid, t.slot("n")->convertor()->validate(string(b.typed))) << b.node << " " << b.typed;
    }
}

// Lists travel as one u32 array; a range list pairs its elements and drops
// an odd last one.
TEST(ListSlots, FromMessageToTextAndBack)
{
    // The wire and packed columns differ, because the list is typed over between unpack and pack;
    // what goes out must be the typed list alone, without remains of the longer one that came in.
    struct Case {
        const char* node;
        std::vector<uint32_t> wire;
        const char* shown;
        const char* typed;
        std::vector<uint32_t> packed;
    };
    // In the first range list, the five words 1 5 7 7 9 make the pairs 1-5 and 7-7, shown as
    // "1-5,7", and the 9 has no partner. A lone 4 makes no pair, so the text is empty. The radix
    // holds for typing too: "a" reads as 10.
    const Case cases[] = {
        {"{type:'numberlist', name:'n', id:'U1'}", {1, 2, 3}, "1,2,3", "4,5", {4, 5}},
        {"{type:'numberlist', name:'n', id:'U1', radix:16}", {255, 16}, "ff,10", "a", {10}},
        {"{type:'numberlist', name:'n', id:'U1'}", {}, "", "7", {7}},
        {"{type:'numberrangelist', name:'n', id:'U1'}", {1, 5, 7, 7, 9}, "1-5,7", "2-3,8", {2, 3, 8, 8}},
        {"{type:'numberrangelist', name:'n', id:'U1'}", {4}, "", "1-2", {1, 2}},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        nv::message in;
        // The array is looked up once, before the loop, and filled through this reference; the row
        // without any words runs through the same path with no pass of the loop.
        vector<uint32_t>& array = in.mutableU32Array(nv::u32_array_id(1).key());
        for (uint32_t v : c.wire)
            array.add(v);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record))) << c.node;
        void* value = t.record->bytes() + t.slot("n")->offset;
        // Not validated first, as each typed text here is a good one; the point is what parse
        // leaves in the list.
        t.slot("n")->convertor()->parse(value, string(c.typed));
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // Fatal, since the array is read straight after and has to be there for that.
        ASSERT_TRUE(out.hasArray(nv::u32_array_id(1).key())) << c.node;
        const vector<uint32_t>& packed = out.u32Array(nv::u32_array_id(1).key());
        EXPECT_EQ(c.packed, std::vector<uint32_t>(packed.begin(), packed.end())) << c.node;
    }
}

// The "def" list fills every new record; copies are lists of their own.
TEST(ListSlots, DefaultListsAndCopies)
{
    // The element 'x' is no number and is passed over without ending the list, so the 3 behind it
    // still counts. The second slot has no "def" and starts empty.
    Typed t("{type:'numberlist', name:'n', id:'U1', def:[1, 2, 'x', 3]},"
            " {type:'numberrangelist', name:'r', id:'U2'}");
    ASSERT_TRUE(t.realized);
    EXPECT_EQ("1,2,3", text(t.slot("n")->toString(t.record))) << "only number elements count";
    EXPECT_EQ("", text(t.slot("r")->toString(t.record)));
    // Gives the range list a content of its own, because its default is empty and a copy of
    // nothing would prove nothing.
    t.slot("r")->convertor()->parse(t.record->bytes() + t.slot("r")->offset, string("3-4"));

    // The second record is made after the first one was changed; its number list has to come from
    // the type's default.
    GenericObject* other = t.type.newRecord();
    other->addRef();
    EXPECT_EQ("1,2,3", text(t.slot("n")->toString(other)));
    t.slot("n")->copy(other, t.record);
    t.slot("r")->copy(other, t.record);
    // Empties the source after the copy. Had the two records shared their storage, the texts of
    // the second one would be gone as well.
    t.value<vector<uint32_t>>("n").clear();
    // A range list is kept as separate lists; emptying its starts is enough to leave the source
    // without ranges.
    t.value<RangeList>("r").starts.clear();
    EXPECT_EQ("1,2,3", text(t.slot("n")->toString(other)));
    EXPECT_EQ("3-4", text(t.slot("r")->toString(other)));
    other->release();
}

// ---- links and the file marker -------------------------------------------------

// The objects of the map a link points into, by id.
IEnum* linkedObjects(const unsigned int* path, Predicate*)
{
    // Static for the same reason as the interfaces above, and ended in the same way. The numbers
    // are the ids a link would carry on the wire.
    static const MapEntry objects[] = {{5, "alpha"}, {9, "beta"}, {0, nullptr}};
    // Answers for the path {30, 0} alone, the one the nodes below give, so a slot that asked for
    // another map would get no names.
    return path[0] == 30 && path[1] == 0 && path[2] == 0xFFFFFFFFu ? createEnum(objects) : nullptr;
}

// A link is the id of an object of the other map, shown by its name; new
// records link to nothing, and the id goes back to the device unchanged.
TEST(LinkSlots, HyperlinkNamesTheObjectOfTheOtherMap)
{
    // Installed before any slot is read and put back after the last view, as the names are looked
    // up through it.
    DeviceTableLookup previous = setDeviceTableLookup(linkedObjects);
    struct Case {
        uint32_t wire;
        const char* shown;
        bool hasValue;
    };
    // The last two rows show the same text and mean different things: 7 is a link to an object the
    // map does not hold, so it has a value, while 0xFFFFFFFF is no link at all.
    const Case cases[] = {{5, "alpha", true}, {9, "beta", true}, {7, "unknown", true}, {0xFFFFFFFFu, "unknown", false}};
    for (const Case& c : cases) {
        Typed t("{type:'hyperlink', name:'n', id:'u1', path:[30, 0]}");
        ASSERT_NE(nullptr, t.slot("n"));
        EXPECT_EQ(0xFFFFFFFFu, t.value<uint32_t>("n")) << "a new record links to nothing";
        nv::message in;
        in.set(nv::u32_id(1), c.wire);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record))) << c.wire;
        // This is where the two "unknown" cases part, and it is the only check in the loop that
        // can tell them apart without looking at the number itself.
        EXPECT_EQ(c.hasValue, t.slot("n")->convertor()->hasValue(&t.value<uint32_t>("n"))) << c.wire;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // The id of an object that cannot be named is sent back as it came; so is the value for no
        // link.
        EXPECT_EQ(c.wire, out.get(nv::u32_id(1), 0)) << c.wire;
        GenericObject* other = t.type.newRecord();
        t.slot("n")->copy(other, t.record);
        EXPECT_EQ(c.wire, *reinterpret_cast<uint32_t*>(other->bytes() + t.slot("n")->offset)) << c.wire;
        other->release();
    }

    // The two skin flags and the form's state are varied one at a time against the first row,
    // which shows the view.
    struct ViewCase {
        const char* node;
        bool formReadOnly, hidden, shown;
        const char* recipe; // empty: no view
    };
    // A read-only form gets the same view as an editable one. A hidden entry takes the view away,
    // and so does "hidebydefault", until the skin's entry asks for it with "show".
    const ViewCase views[] = {
        {"{type:'hyperlink', name:'n', id:'u1', path:[30, 0]}", false, false, false, "hyperlinkView label=n objects"},
        {"{type:'hyperlink', name:'n', id:'u1', path:[30, 0]}", true, false, false, "hyperlinkView label=n objects"},
        {"{type:'hyperlink', name:'n', id:'u1', path:[30, 0]}", false, true, false, ""},
        {"{type:'hyperlink', name:'n', id:'u1', path:[30, 0], hidebydefault:1}", false, false, false, ""},
        {"{type:'hyperlink', name:'n', id:'u1', path:[30, 0], hidebydefault:1}", false, false, true,
         "hyperlinkView label=n objects"},
    };
    for (const ViewCase& v : views) {
        Typed t(v.node);
        ASSERT_NE(nullptr, t.slot("n")) << v.node;
        Skin skin;
        // The entry is found by the slot's name, so it must be called "n" like the slot in the
        // nodes.
        Skin* entry = skin.addChild(string("n"));
        entry->hidden = v.hidden;
        entry->show = v.shown;
        Reference<IView> view(t.slot("n")->createView(&skin, t.record, v.formReadOnly));
        EXPECT_EQ(*v.recipe != 0, view.get() != nullptr) << v.node;
#ifndef _WIN32
        // Rows without a view leave nothing new in the log; its last entry would be that of the
        // row before, so it is read only when a view was made.
        if (view) {
            EXPECT_EQ(v.recipe, text(standInLog()[standInLog().size() - 1].recipe)) << v.node;
        }
#endif
    }
    setDeviceTableLookup(previous);
}

// A lookup's table follows the other map one object at a time: each step
// gives what the keys show then, and whether the map must be read again
// (the test then rebuilds it from its own list of the map, in map order).
TEST(LinkSlots, LookupTableFollowsObjectByObject)
{
    // One row is one message about the other map. "known" is the table's own answer: false means
    // it cannot tell what the key shows now, and whoever keeps the map has to fill it again.
    struct Step {
        char op; // 'a' add, 'c' change, 'r' remove
        uint32_t id;
        const char* key;
        const char* value;
        bool known;        // false: the caller rebuilds
        const char* shown; // "key=value;" of the keys a, b, c that show
    };
    const Step steps[] = {
        {'a', 1, "a", "one", true, "a=one;"},
        {'a', 2, "b", "two", true, "a=one;b=two;"},
        {'a', 3, "a", "three", true, "a=one;b=two;"},  // a duplicate: the first wins
        {'c', 3, "a", "drei", true, "a=one;b=two;"},   // the second holder's value is not shown
        {'c', 1, "a", "eins", true, "a=eins;b=two;"},  // the first holder's value is
        {'c', 2, "c", "zwei", true, "a=eins;c=zwei;"}, // a sole holder moves to another key
        {'r', 3, "", "", true, "a=eins;c=zwei;"},      // a second holder leaves
        {'a', 4, "a", "vier", true, "a=eins;c=zwei;"},
        {'r', 1, "", "", false, "a=vier;c=zwei;"},              // the first of two leaves: rebuilt
        {'r', 9, "", "", true, "a=vier;c=zwei;"},               // an object never seen
        {'c', 5, "b", "fuenf", true, "a=vier;b=fuenf;c=zwei;"}, // a change of an unseen object adds it
        {'c', 4, "b", "vier", true, "b=fuenf;c=zwei;"},         // leaves a, second under b
    };
    struct Row {
        uint32_t id;
        std::string key, value;
    };
    // Plays the part of the other map: the table has no list to fall back on, so the test keeps
    // one and rebuilds from it.
    std::vector<Row> map; // in map order
    LookupTable table;
    for (const Step& s : steps) {
        bool known = true;
        // Looked up before the table is touched; the list itself is changed further down, once the
        // table has given its answer.
        auto at = std::find_if(map.begin(), map.end(), [&](const Row& r) { return r.id == s.id; });
        if (s.op == 'a') {
            table.add(s.id, string(s.key), string(s.value));
            map.push_back({s.id, s.key, s.value});
        } else if (s.op == 'c') {
            // A change is also the way in for an object not yet seen, which is why the list below
            // may have to grow here.
            known = table.change(s.id, string(s.key), string(s.value));
            if (at != map.end())
                *at = {s.id, s.key, s.value};
            else
                map.push_back({s.id, s.key, s.value});
        } else {
            known = table.remove(s.id);
            if (at != map.end())
                map.erase(at);
        }
        EXPECT_EQ(s.known, known) << s.op << s.id;
        // A key with two holders loses its first one when object 1 is removed while 1 and 4 hold
        // "a". The table then cannot name the next value; after the rebuild 4 is first and "a"
        // shows "vier". The order in which the list is walked decides who is first.
        if (!known) {
            table.clear();
            for (const Row& r : map)
                table.add(r.id, string(r.key.c_str()), string(r.value.c_str()));
        }
        // Built from three lookups in a fixed order and with missing keys left out, so one text
        // says both which keys are there and what they show.
        std::string shown;
        for (const char* key : {"a", "b", "c"})
            if (const string* v = table.find(string(key)))
                shown += std::string(key) + "=" + text(*v) + ";";
        EXPECT_EQ(s.shown, shown) << s.op << s.id;
    }
    // Objects are counted, not keys: 2, 4 and 5 are left after the last step, while the keys are
    // just "b" and "c".
    EXPECT_EQ(3u, table.objects());
    EXPECT_TRUE(table.sharesKeys()) << "5 and 4 hold b";
}

// Random storms against a plain model of the rule: a key shows the value of
// the holder that took it first (a rebuild takes them in map order). Keys
// come and go and records are reused with texts of other lengths, so a
// record that keeps a stale text or chain shows in some step. Changes come
// both with texts the table may take and with texts their caller keeps.
TEST(LinkSlots, LookupTableShowsWhatAPlainModelShowsThroughRandomStorms)
{
    // The empty key is one of them and must work like any other. The lengths run from none to far
    // more than the rest, so records that are used again meet shorter and longer texts.
    const char* keys[] = {"", "a", "bb", "ccc", "a-much-longer-key-text", "e"};
    // Each seed starts with an empty table and list. The seeds are fixed and the generator gives
    // the same numbers everywhere, so the seed and step in a failure message are enough to repeat
    // it.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        struct Row {
            uint32_t id;
            std::string key, value;
            // Map order alone does not say who shows: an object changed to another key joins the
            // holders of that key last, however early it stands in the list.
            uint64_t joined; // when it took its key
        };
        std::vector<Row> map; // in map order
        // Counts events, not time. Each joining gets a number of its own, so no two holders of a
        // key can tie.
        uint64_t clock = 0;
        LookupTable table;
        // Gives every row a new number in map order, the same order in which the table takes them,
        // so the model and the table agree again on who came first.
        auto rebuild = [&] {
            table.clear();
            for (Row& r : map) {
                r.joined = ++clock;
                table.add(r.id, string(r.key.c_str()), string(r.value.c_str()));
            }
        };
        uint32_t rebuilds = 0;
        for (uint32_t step = 0; step < 600; ++step) {
            // Fourteen objects share six keys, so once the map has filled up there must be keys
            // with several holders.
            const uint32_t id = 1 + random() % 14;
            auto at = std::find_if(map.begin(), map.end(), [&](const Row& r) { return r.id == id; });
            bool known = true;
            // About one step in five removes, often an object that is not there; the rest add or
            // change. The map therefore tends to stay well filled.
            if (random() % 5 == 0) {
                known = table.remove(id);
                if (at != map.end())
                    map.erase(at);
            } else {
                const std::string key = keys[random() % 6];
                // The step's number at the end makes each value unique within a seed, so a value
                // left from an earlier step cannot pass for the present one. The run of up to 19
                // letters in front varies the length.
                const std::string value = std::string(random() % 20, 'v') + std::to_string(step);
                // Odd and even steps take different ways into the same method: named constants,
                // which must stay whole, and temporaries, whose texts may be taken over.
                if (step % 2) {
                    // Texts the caller keeps: copied, never taken.
                    const string keptKey(key.c_str()), keptValue(value.c_str());
                    known = table.change(id, keptKey, keptValue);
                    // Fatal like the checks below: after the first difference the model and the
                    // table no longer describe the same thing, and each later step would only
                    // repeat the failure.
                    ASSERT_EQ(key, text(keptKey)) << seed << "/" << step;
                    ASSERT_EQ(value, text(keptValue)) << seed << "/" << step;
                } else {
                    known = table.change(id, string(key.c_str()), string(value.c_str()));
                }
                if (at == map.end()) {
                    map.push_back({id, key, value, ++clock});
                } else {
                    // A new value under the same key keeps the object's place among the holders.
                    // Only a change of key sends it to the end, so the number is drawn anew just
                    // in that case.
                    if (at->key != key)
                        at->joined = ++clock;
                    at->key = key;
                    at->value = value;
                }
            }
            // The list already holds this step's change when the table is filled from it, so the
            // rebuild includes the new text and leaves out a removed object.
            if (!known) {
                ++rebuilds;
                rebuild();
            }
            ASSERT_EQ(map.size(), table.objects()) << seed << "/" << step;
            // Counts the keys that have at least one holder, for the comparison with the table's
            // own count after the loop.
            uint32_t held = 0;
            for (const char* key : keys) {
                // The model's rule spelled out: of all rows with this key, the one with the lowest
                // joining number shows. It is a plain search, slow but with no state that could go
                // stale.
                const Row* first = nullptr;
                for (const Row& r : map)
                    if (r.key == key && (!first || r.joined < first->joined))
                        first = &r;
                held += first ? 1 : 0;
                const string* shown = table.find(string(key));
                // Comes before the text is compared, so that a key the table does not know is
                // reported and not followed through a null pointer.
                ASSERT_EQ(first != nullptr, shown != nullptr) << seed << "/" << step << " key " << key;
                if (first) {
                    ASSERT_EQ(first->value, text(*shown)) << seed << "/" << step << " key " << key;
                }
            }
            // A key whose last holder left must be gone from the table, not just empty; a leftover
            // would make this count too high.
            ASSERT_EQ(held, table.keys()) << seed << "/" << step;
        }
        // Guards the test itself: if no first holder had ever left a shared key, the rebuild would
        // have gone untested without anyone noticing.
        EXPECT_GT(rebuilds, 0u) << "some first holders of shared keys left";
    }
}

// A lookup needs its path and all three slot names; it claims no record
// space and is read-only whatever the node says.
// The lookup's reader files in its table what the other map's slots show,
// through texts it keeps from one change to the next: a table fed with each
// slot's toString agrees after every step. Objects of two types, with the
// key and value in other places and of other kinds, come in turn; the
// second type's value is a secret, which the reader takes as toString gives
// it while secrets are shown.
TEST(LinkSlots, LookupReaderFilesWhatTheSlotsShow)
{
    // The key and the value are written as texts for both types; where a slot is a number, the
    // text is turned into one before it is sent.
    struct Step {
        uint32_t id;
        bool second; // an object of the second type
        const char* key;
        const char* value;
    };
    // Each key is joined, left or taken over by an object of either type. Number 4294967293 is -3
    // as a 32-bit integer, so the text "-3" comes once from a number and once from a string and
    // must be the same key.
    const Step steps[] = {
        {1, false, "a", "7"},
        {2, true, "4294967293", "k1"}, // the integer -3
        {3, false, "a", "9"},          // a second holder of "a"
        {4, true, "5", "a longer secret text"},
        {1, false, "a", "123456789"},
        {2, true, "5", "k2"},   // joins 4's key
        {3, false, "-3", "10"}, // a text key equal to an integer's text
        {4, true, "7", "s"},    // the first holder of 5 leaves: rebuilt
        {1, false, "b", "1"},
    };
    // Both types are filed twice, with the secrets shown and hidden. A reader that took the
    // secret's stored text directly would agree with toString in the first pass only.
    ShownSecrets secrets;
    HidePasswordsSwitch* previous = setHidePasswordsSwitch(&secrets);
    for (bool hidden : {false, true}) {
        secrets.on = hidden;
        // The two types differ in the order of the slots and in their kinds: here the key is a
        // text and the value a number, in the second type the key is an integer and the value a
        // secret, with another slot between them. A place remembered from one type is wrong in the
        // other.
        Typed first("{type:'string', name:'key', id:'s1'}, {type:'number', name:'value', id:'u2'}");
        Typed second("{type:'secret', name:'value', id:'s3'}, {type:'number', name:'pad', id:'u4'},"
                     " {type:'integer', name:'key', id:'u5'}");
        ASSERT_TRUE(first.realized && second.realized);
        // The records are plain pointers in this list. Each gets its own reference when it is
        // added and gives it back after the pass.
        std::vector<std::pair<uint32_t, GenericObject*>> map; // in map order
        LookupReader reader("key", "value");
        // One table is fed by the reader, the other with the texts the slots give. The second is
        // the measure for the first.
        LookupTable kept, fresh;
        for (const Step& s : steps) {
            auto at = std::find_if(map.begin(), map.end(),
                                   [&](const std::pair<uint32_t, GenericObject*>& r) { return r.first == s.id; });
            if (at == map.end()) {
                map.push_back({s.id, (s.second ? second : first).type.newRecord()});
                map.back().second->addRef();
                // Adding to the vector may move its contents, so the iterator found before is no
                // longer good and is taken again from the end.
                at = map.end() - 1;
            }
            nv::message m;
            if (s.second) {
                m.set(nv::string_id(3), string(s.value));
                // The unsigned conversion takes 4294967293 whole; the slot then reads the same
                // bits as -3.
                m.set(nv::u32_id(5), static_cast<uint32_t>(strtoul(s.key, nullptr, 10)));
            } else {
                m.set(nv::string_id(1), string(s.key));
                m.set(nv::u32_id(2), static_cast<uint32_t>(strtoul(s.value, nullptr, 10)));
            }
            IObject* object = at->second;
            (s.second ? second : first).type.getPacker()->unpack(m, object);
            const bool known = fresh.change(s.id, slotText(object, "key"), slotText(object, "value"));
            // The answer is compared as well as the content: both tables must ask for a rebuild at
            // the same step.
            EXPECT_EQ(known, reader.change(kept, s.id, object)) << s.id << s.key;
            if (!known) {
                // Both tables are filled again from the same list in the same order, so the first
                // holders are the same in each and the comparison can go on.
                kept.clear();
                fresh.clear();
                for (const auto& r : map) {
                    reader.change(kept, r.first, r.second);
                    fresh.change(r.first, slotText(r.second, "key"), slotText(r.second, "value"));
                }
            }
            for (const char* key : {"a", "b", "-3", "5", "7"}) {
                const string* k = kept.find(string(key));
                const string* f = fresh.find(string(key));
                // Fatal, because with only one of the two found there would be nothing to compare
                // in the next lines.
                ASSERT_EQ(f == nullptr, k == nullptr) << key << " after " << s.id << s.key;
                if (f) {
                    EXPECT_EQ(text(*f), text(*k)) << key << " after " << s.id << s.key;
                }
            }
        }
        // Catches a key the reader's table has kept and that is not among the five looked up
        // above.
        EXPECT_EQ(fresh.keys(), kept.keys());
        for (const auto& r : map)
            r.second->release();
    }
    // The switch is a local object, so it must be taken out of use before the test returns.
    setHidePasswordsSwitch(previous);
}

// The node has all four keys a lookup needs and asks for "or:0", which elsewhere makes a slot
// editable; here it changes nothing. The slot binds no field, takes the offset 0 and has an empty
// text while there is no map to look in.
TEST(LinkSlots, LookupKeysMakeAReadOnlySlotWithoutAField)
{
    const char* node = "{type:'lookup', name:'n', path:[30, 0], src:'a', dst:'b', val:'c', or:0}";
    // The second slot shows that the type is whole, and it gives the record some real content
    // beside a slot that takes no room.
    Typed t((std::string(node) + ", {type:'number', name:'m', id:'u2'}").c_str());
    EXPECT_NE(nullptr, t.slot("m"));
    Slot* s = t.slot("n");
    ASSERT_NE(nullptr, s);
    EXPECT_TRUE(s->isReadOnly());
    // Offset 0 means no place of its own in the record, so nothing may be read or written through
    // it.
    EXPECT_EQ(0u, s->offset);
    EXPECT_EQ("", text(s->toString(t.record))) << "no map under the path: no text";
}

// The file marker adds no column: it hands the table to the file list.
TEST(LinkSlots, FileMarkerHandsTheTableToTheFileList)
{
    // Both ways of adding something to a table raise the same counter, so a marker that offered a
    // filter category instead of a column would be noticed too.
    struct CountingPane : RecordingTablePane {
        void addColumn(IColumnData*, const string&, uint32_t, const string&, bool, FilterFactory*, bool) override
        {
            ++columns;
        }
        void addNamedColumn(const string&, FilterFactory*) override { ++columns; }
        int columns = 0;
    } pane;
    Typed t("{type:'file', name:'f'}, {type:'number', name:'m', id:'u2'}");
    ASSERT_TRUE(t.realized);
    ASSERT_NE(nullptr, t.slot("f"));
    LogCapture log;
    Skin skin;
    t.slot("f")->addColumn(&skin, &pane);
    EXPECT_EQ(0, pane.columns);
    // Handing the table over leaves a line in the log, and that is how the test sees that
    // something did happen.
    EXPECT_TRUE(log.contains("file list")) << log.text();
    // The same pane is then given an ordinary slot. The counter goes to 1, so the 0 before it came
    // from the marker and not from a pane that does not count.
    t.slot("m")->addColumn(&skin, &pane);
    EXPECT_EQ(1, pane.columns);
}

// ---- multi-value lists -------------------------------------------------------------

nv::addr6 addr6Ending(unsigned char last)
{
    // The four bytes named here start the address and the language sets the rest to zero, so only
    // the last byte tells two results apart: 1 gives 2001:db8::1.
    nv::addr6 a = {{0x20, 0x01, 0x0d, 0xb8}};
    a.bytes[15] = last;
    return a;
}

// A list of element records: each element is one nested message in which
// the element's own slots pack their fields.
nv::byte_vector elementMessage(uint32_t number, const char* name)
{
    // Returns the message in the flat form in which it lies in an array of messages. A null name
    // leaves field 2 out altogether, which is not the same as an empty text.
    nv::message m;
    m.setU32(nv::u32_id(1).key(), number);
    if (name)
        m.set(nv::string_id(2), string(name));
    return m.flatten();
}

// A list travels as one array field: message -> record -> the joined text,
// then elements added through the slot's accessor (as the list editor
// does) -> message.
TEST(MultiSlots, ListsFromMessageToTextAndBack)
{
    // The editor's part is played by a function per row, because each kind of list takes another
    // type of element through the same untyped accessor.
    struct Case {
        const char* node;
        void (*put)(nv::message&);
        const char* shown;
        // The first pointer is the accessor of the slot, the second the list itself; the element
        // is passed by address inside the function and its type must be the one the list holds.
        void (*add)(IAccessor*, void*); // the editor adds one element
        const char* edited;
    };
    // Where a list has two fields, its elements are made from both. For bits they are the numbers
    // of the bits: 0x5 shows as "0, 2", and adding 4 makes bit 4 an element too. For tristates the
    // first field holds what is included and the second what is excluded, 0x1 and 0x4 giving "0,
    // !2".
    const Case cases[] = {
        {"{type:'multinumber', name:'n', id:'U1', c:[{type:'number'}]}",
         [](nv::message& m) {
             m.mutableU32Array(nv::u32_array_id(1).key()).add(7), m.mutableU32Array(nv::u32_array_id(1).key()).add(9);
         },
         "7, 9",
         [](IAccessor* a, void* l) {
             uint32_t v = 12;
             a->add(l, &v);
         },
         "7, 9, 12"},
        {"{type:'multiipaddr', name:'n', id:'U1', c:[{type:'ipaddr'}]}",
         [](nv::message& m) { m.mutableU32Array(nv::u32_array_id(1).key()).add(0x0100000A); }, "10.0.0.1",
         [](IAccessor* a, void* l) {
             uint32_t v = 0x0200A8C0;
             a->add(l, &v);
         },
         "10.0.0.1, 192.168.0.2"},
        {"{type:'multibignumber', name:'n', id:'Q1', c:[{type:'bignumber'}]}",
         [](nv::message& m) { m.mutableU64Array(nv::u64_array_id(1).key()).add(5000000000ull); }, "5000000000",
         [](IAccessor* a, void* l) {
             uint64_t v = 1;
             a->add(l, &v);
         },
         "5000000000, 1"},
        {"{type:'multistring', name:'n', id:'S1', c:[{type:'string'}]}",
         [](nv::message& m) { m.mutableStringArray(nv::string_array_id(1).key()).add(string("a")); }, "a",
         [](IAccessor* a, void* l) {
             string v("bc");
             a->add(l, &v);
         },
         "a, bc"},
        {"{type:'multinumberrange', name:'n', id:'U1', c:[{type:'numberrange'}]}",
         [](nv::message& m) {
             // Five words for pairs: 1-5 and 8-8, and the 9 without a partner is dropped.
             for (uint32_t v : {1u, 5u, 8u, 8u, 9u})
                 m.mutableU32Array(nv::u32_array_id(1).key()).add(v);
         },
         "1-5, 8",
         [](IAccessor* a, void* l) {
             NumberPair v = {20, 30};
             a->add(l, &v);
         },
         "1-5, 8, 20-30"},
        {"{type:'multiip6addr', name:'n', id:'A1', c:[{type:'ip6addr'}]}",
         [](nv::message& m) { m.mutableAddr6Array(nv::addr6_array_id(1).key()).add(addr6Ending(1)); }, "2001:db8::1",
         [](IAccessor* a, void* l) {
             nv::addr6 v = addr6Ending(0x22);
             a->add(l, &v);
         },
         "2001:db8::1, 2001:db8::22"},
        // Networks with "id" alone: address and mask pairs in one array.
        {"{type:'multinetwork', name:'n', id:'U1', c:[{type:'network'}]}",
         [](nv::message& m) {
             // The third word is an address whose mask is missing. In the form with one array it
             // makes no element, so the text shows one network.
             for (uint32_t v : {0x0000000Au, 0x00FFFFFFu, 0x0000A8C0u})
                 m.mutableU32Array(nv::u32_array_id(1).key()).add(v);
         },
         "10.0.0.0/24",
         [](IAccessor* a, void* l) {
             // The mask 0x0000FFFF is ff ff 00 00 in memory, 16 bits, and shows as "/16".
             NumberPair v = {0x0001A8C0, 0x0000FFFF};
             a->add(l, &v);
         },
         "10.0.0.0/24, 192.168.1.0/16"},
        {"{type:'multinetwork', name:'n', id:'U1', maskid:'U2', c:[{type:'network'}]}",
         [](nv::message& m) {
             m.mutableU32Array(nv::u32_array_id(1).key()).add(0x0000000A);
             m.mutableU32Array(nv::u32_array_id(2).key()).add(0x000000FF);
         },
         "10.0.0.0/8",
         [](IAccessor* a, void* l) {
             // A full mask stands for a single address, so no prefix length is shown for this
             // element.
             NumberPair v = {0x0101A8C0, 0xFFFFFFFF};
             a->add(l, &v);
         },
         "10.0.0.0/8, 192.168.1.1"},
        {"{type:'multinetwork6', name:'n', id:'A1', maskid:'U2', c:[{type:'network6'}]}",
         [](nv::message& m) {
             m.mutableAddr6Array(nv::addr6_array_id(1).key()).add(addr6Ending(0));
             m.mutableU32Array(nv::u32_array_id(2).key()).add(64);
         },
         "2001:db8::/64",
         [](IAccessor* a, void* l) {
             Network6 v = {addr6Ending(0), 32};
             a->add(l, &v);
         },
         "2001:db8::/64, 2001:db8::/32"},
        {"{type:'multimacnetwork', name:'n', id:'R1', maskid:'R2', c:[{type:'macnetwork'}]}",
         [](nv::message& m) {
             m.mutableRawArray(nv::raw_array_id(1).key()).add(bytesOf({0, 0x11, 0x22, 0x33, 0x44, 0x55}));
             m.mutableRawArray(nv::raw_array_id(2).key()).add(bytesOf({0xFF, 0xFF, 0xFF, 0, 0, 0}));
         },
         "00:11:22:33:44:55/FF:FF:FF:00:00:00",
         [](IAccessor* a, void* l) {
             RawPair v;
             v.first = bytesOf({2, 0, 0, 0, 0, 1});
             // All six bytes set, the full mask, which the text leaves out, unlike the
             // FF:FF:FF:00:00:00 of the element before it.
             v.second = bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
             a->add(l, &v);
         },
         "00:11:22:33:44:55/FF:FF:FF:00:00:00, 02:00:00:00:00:01"},
        // Bits: the on-bits of the first word, each shown by the element.
        {"{type:'multibits', name:'n', id:'u1', maskid:'u2', c:[{type:'number'}]}",
         [](nv::message& m) {
             m.setU32(nv::u32_id(1).key(), 0x5u);
             m.setU32(nv::u32_id(2).key(), 0x7u);
         },
         "0, 2",
         [](IAccessor* a, void* l) {
             uint32_t v = 4;
             a->add(l, &v);
         },
         "0, 2, 4"},
        // Tristate bits: included bits, then a "!" for each excluded one.
        {"{type:'multitristate', name:'n', id:'u1', maskid:'u2', c:[{type:'tristate'}]}",
         [](nv::message& m) {
             m.setU32(nv::u32_id(1).key(), 0x1u);
             m.setU32(nv::u32_id(2).key(), 0x4u);
         },
         "0, !2",
         [](IAccessor* a, void* l) {
             // The first number is the bit and the second its state: 1 means "not", so this adds
             // the excluded bit 3, shown as "!3".
             TristateValue v = {3, 1};
             a->add(l, &v);
         },
         "0, !2, !3"},
        {"{type:'multitristatearray', name:'n', id:'U1', oid:'U2', c:[{type:'tristate'}]}",
         [](nv::message& m) {
             m.mutableU32Array(nv::u32_array_id(1).key()).add(7);
             m.mutableU32Array(nv::u32_array_id(2).key()).add(9);
         },
         "7, !9",
         [](IAccessor* a, void* l) {
             // State 0 puts the 8 among the included numbers. It therefore shows before the "!9"
             // that was there first, since the text lists all included ones before the excluded
             // ones.
             TristateValue v = {8, 0};
             a->add(l, &v);
         },
         "7, 8, !9"},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        Slot* s = t.slot("n");
        ASSERT_NE(nullptr, s) << c.node;
        nv::message in;
        c.put(in);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.shown, text(s->toString(t.record))) << c.node;
        ASSERT_NE(nullptr, s->elementAccessor()) << c.node;
        // The accessor works on the list, not on the record, so the slot's offset is added by the
        // caller.
        void* list = t.record->bytes() + s->offset;
        c.add(s->elementAccessor(), list);
        // The text is made again from the record, which shows that the element went into the list
        // itself and not into a copy.
        EXPECT_EQ(c.edited, text(s->toString(t.record))) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // What went out reads back into a fresh record as the same list.
        GenericObject* back = t.type.newRecord();
        back->addRef();
        // Reads the edited message and not the first one, so the added element has to come through
        // the whole way to the fields and back.
        t.type.getPacker()->unpack(out, back);
        EXPECT_EQ(c.edited, text(s->toString(back))) << c.node;
        back->release();
        // A copy is a list of its own.
        GenericObject* copied = t.type.newRecord();
        copied->addRef();
        // Copied after the edit and before the list is emptied through the accessor below. The
        // copy has to keep its text while the original loses it.
        s->copy(copied, t.record);
        s->elementAccessor()->clear(list);
        EXPECT_EQ(c.edited, text(s->toString(copied))) << c.node;
        EXPECT_EQ("", text(s->toString(t.record))) << c.node;
        copied->release();
    }
}

// An empty optional list is unset (or its presence flag false); an
// absent field keeps the old list unless the list is optional.
TEST(MultiSlots, EmptyOptionalListsAndAbsentFields)
{
    // The keys for the three kinds of list in the table. They are also used further down to pick
    // the way the full message is built.
    const uint32_t numbers = nv::u32_array_id(1).key();
    const uint32_t texts = nv::string_array_id(1).key();
    const uint32_t records = nv::message_array_id(1).key();
    struct Case {
        const char* node;
        uint32_t key;      // the list's array
        // An empty optional list cannot be told from "nothing to say" by leaving its array out, so
        // its key goes into a list of fields to clear.
        bool unsetListed;  // the array's key in SYS_UNSET after packing an empty list
        int presence;      // the bool field 2 after packing: -1 absent
        bool keptOnAbsent; // a message without the field keeps the old list
    };
    // The optional keys act by kind. With both "opt" and "optid", a list of texts is named for
    // clearing and also sets its flag, and it is emptied when the field is absent; a list of
    // records relies on its flag alone and keeps its content.
    const Case cases[] = {
        {"{type:'multinumber', name:'n', id:'U1', c:[{type:'number'}]}", numbers, false, -1, true},
        {"{type:'multinumber', name:'n', id:'U1', opt:1, c:[{type:'number'}]}", numbers, true, -1, false},
        {"{type:'multinumber', name:'n', id:'U1', optid:'b2', c:[{type:'number'}]}", numbers, false, 0, true},
        {"{type:'multistring', name:'n', id:'S1', opt:1, c:[{type:'string'}]}", texts, true, -1, false},
        {"{type:'multi', name:'n', id:'M1', c:[{type:'number', id:'u3'}]}", records, false, -1, true},
        {"{type:'multi', name:'n', id:'M1', opt:1, c:[{type:'number', id:'u3'}]}", records, true, -1, false},
        {"{type:'multi', name:'n', id:'M1', opt:1, optid:'b2', c:[{type:'number', id:'u3'}]}", records, false, 0, true},
        // The flags bind the field wherever they stand: after the id and the
        // element too.
        {"{type:'multinumber', name:'n', id:'U1', c:[{type:'number'}], opt:1}", numbers, true, -1, false},
        {"{type:'multinumber', name:'n', id:'U1', c:[{type:'number'}], optid:'b2'}", numbers, false, 0, true},
        {"{type:'multistring', name:'n', id:'S1', c:[{type:'string'}], opt:1, optid:'b2'}", texts, true, 0, false},
        {"{type:'multi', name:'n', id:'M1', c:[{type:'number', id:'u3'}], opt:1}", records, true, -1, false},
        {"{type:'multi', name:'n', id:'M1', c:[{type:'number', id:'u3'}], optid:'b2', opt:1}", records, false, 0, true},
        // A second id of another type leaves the first bound.
        {"{type:'multinumber', name:'n', id:'U1', id:'S7', c:[{type:'number'}]}", numbers, false, -1, true},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        nv::message out;
        // The record is new and its list empty, which is the state whose packing the first two
        // columns describe.
        t.type.getPacker()->pack(out, t.record);
        bool listed = false;
        // The list of cleared keys is itself left out when there is nothing to clear, so its
        // presence is asked first.
        if (out.hasArray(SYS_UNSET_KEY)) {
            const vector<uint32_t>& unset = out.u32Array(SYS_UNSET_KEY);
            for (uint32_t i = 0; i < unset.size(); ++i)
                listed = listed || unset[i] == c.key;
        }
        EXPECT_EQ(c.unsetListed, listed) << c.node;
        // Turns three outcomes into one number: -1 for no field, 0 for false, 1 for true. No row
        // expects 1, because the list packed here is empty.
        EXPECT_EQ(c.presence, out.has(nv::bool_id(2)) ? int(out.get(nv::bool_id(2), false)) : -1) << c.node;

        // Fills the list with one element of the right kind, so that the next message can show
        // whether it is kept.
        nv::message full;
        if (c.key == texts)
            full.mutableStringArray(c.key).add(string("x"));
        else if (c.key == records)
            full.mutableMessageArray(c.key).add(elementMessage(4, nullptr));
        else
            full.mutableU32Array(c.key).add(4);
        t.type.getPacker()->unpack(full, t.record);
        EXPECT_NE("", text(t.slot("n")->toString(t.record))) << c.node;
        nv::message none;
        // The message is not empty: it carries a field that no slot here reads, so the list's own
        // field is what is missing and not the whole content.
        none.set(nv::u32_id(9), 1u);
        t.type.getPacker()->unpack(none, t.record);
        EXPECT_EQ(c.keptOnAbsent, text(t.slot("n")->toString(t.record)) != "") << c.node;
        // A presence flag that says "none" empties the list.
        if (c.presence >= 0) {
            nv::message cleared;
            cleared.set(nv::bool_id(2), false);
            t.type.getPacker()->unpack(cleared, t.record);
            EXPECT_EQ("", text(t.slot("n")->toString(t.record))) << c.node;
        }
    }
}

// Each element is a tuple of a number and a text, joined by a blank. Two tests use this node, and
// the traced variant differs from it in the name and in "opt".
const char* const recordList = "{type:'multi', name:'n', id:'M5', c:[{type:'tuple', name:'e', sep:' ', c:["
                               "{type:'number', name:'a', id:'u1'}, {type:'string', name:'b', id:'s2'}]}]}";

// A slot named with '!' is traced: each unpack of its list says what the
// reply held; an untraced one says nothing.
TEST(MultiSlots, ATracedListLogsWhatEachReplyHeld)
{
    const char* traced = "{type:'multi', name:'!n', id:'M5', opt:1, c:[{type:'tuple', name:'e', sep:' ', c:["
                         "{type:'number', name:'a', id:'u1'}, {type:'string', name:'b', id:'s2'}]}]}";
    for (const char* node : {traced, recordList}) {
        SCOPED_TRACE(node);
        // Compares the pointers, not the texts, which works because the loop runs over the same
        // two pointers.
        const bool isTraced = node == traced;
        Typed t(node);
        ASSERT_TRUE(t.realized);
        // The mark belongs to the slot's name, so the slot is looked up with it.
        SMulti* s = static_cast<SMulti*>(t.slot(isTraced ? "!n" : "n"));
        ASSERT_NE(nullptr, s);
        // The size of an element depends on the build, as a text is one pointer long, so the
        // expected line is put together from the size the list itself reports.
        const std::string stride = std::to_string(s->elementAccessor()->elementSize());
        nv::message in;
        in.mutableMessageArray(nv::message_array_id(5).key()).add(elementMessage(7, "x"));
        in.mutableMessageArray(nv::message_array_id(5).key()).add(elementMessage(9, "yy"));
        // Set up after the type is made, so that only lines from the unpacks are in it.
        LogCapture log;
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(isTraced, log.contains(("MultiField 5 has value size=2  obj size=" + stride).c_str())) << log.text();
        // An empty message holds no array for the list. Both outcomes of an unpack have a line of
        // their own.
        t.type.getPacker()->unpack(nv::message(), t.record);
        EXPECT_EQ(isTraced, log.contains("MultiField 5 no value ")) << log.text();
        // For the plain node this is the strict part: no line of this kind may have been written
        // by either unpack.
        EXPECT_EQ(isTraced, log.contains("MultiField")) << log.text();
    }
}

TEST(MultiSlots, ElementRecordsFromMessageToTextAndBack)
{
    // Goes through the life of a list of records: read, edited, sent, read again, copied, and left
    // alone by a message that does not mention it.
    Typed t(recordList);
    ASSERT_TRUE(t.realized);
    SMulti* s = static_cast<SMulti*>(t.slot("n"));
    ASSERT_NE(nullptr, s);
    ASSERT_EQ(2u, s->children.size());
    // The element's slots have offsets counted from the start of an element. They are used below
    // to write into a new one.
    Slot* a = s->children[0];
    Slot* b = s->children[1];
    const uint32_t key = nv::message_array_id(5).key();

    nv::message in;
    in.mutableMessageArray(key).add(elementMessage(7, "x"));
    in.mutableMessageArray(key).add(elementMessage(9, "yy"));
    // A nested message that cannot be read is left out, the rest is read.
    nv::byte_vector broken = elementMessage(3, "zz");
    // Cutting off the last three bytes leaves a message that ends in the middle of a field.
    broken.resize(broken.size() - 3);
    in.mutableMessageArray(key).add(broken);
    in.mutableMessageArray(key).add(elementMessage(11, nullptr));
    t.type.getPacker()->unpack(in, t.record);
    // Four messages came and three elements remain: the cut one is missing and the one after it
    // was still read. That one has no text, so its separator is left out too and it shows as "11".
    EXPECT_EQ("7 x, 9 yy, 11", text(s->toString(t.record)));

    // The editor adds an element made in a scratch record.
    IAccessor* access = s->elementAccessor();
    void* list = t.record->bytes() + s->offset;
    {
        // The braces end the scratch element before the text is checked, so the list must hold a
        // copy of its own, text included.
        ScratchElement e(access);
        // Written by offset, as an element is a stretch of bytes laid out by its slots and not a
        // structure of the language.
        valueIn<uint32_t>(e.get(), a->offset) = 40;
        valueIn<string>(e.get(), b->offset) = string("new");
        access->add(list, e.get());
    }
    EXPECT_EQ("7 x, 9 yy, 11, 40 new", text(s->toString(t.record)));

    nv::message out;
    t.type.getPacker()->pack(out, t.record);
    // The cut message is not sent back; the four are the three that were read and the new one.
    ASSERT_EQ(4u, out.messageArraySize(key));
    nv::message last;
    // The elements are nested messages in flat form, so the last one has to be opened before its
    // two fields can be read.
    ASSERT_TRUE(last.unflatten(out.messageArray(key)[3]));
    EXPECT_EQ(40u, last.getU32(nv::u32_id(1).key(), 0));
    EXPECT_EQ("new", text(last.getString(nv::string_id(2).key(), string())));

    GenericObject* back = t.type.newRecord();
    back->addRef();
    t.type.getPacker()->unpack(out, back);
    EXPECT_EQ("7 x, 9 yy, 11, 40 new", text(s->toString(back)));
    // A copy holds texts of its own: ending the original leaves it whole.
    GenericObject* copied = t.type.newRecord();
    copied->addRef();
    s->copy(copied, back);
    // The record that was copied from ends here. Texts shared between the two without a reference
    // of their own would be gone when the copy is shown next.
    back->release();
    EXPECT_EQ("7 x, 9 yy, 11, 40 new", text(s->toString(copied)));
    copied->release();

    // A message without the array keeps the list (no "opt").
    nv::message none;
    none.setU32(nv::u32_id(9).key(), 1);
    t.type.getPacker()->unpack(none, t.record);
    // The count goes through the accessor taken before the packing and copying, and the list's
    // address is still the same, as the record has not moved.
    EXPECT_EQ(4u, access->count(list));
}

// Two lists shown and edited as one list of pairs; each list packs its own
// array and the pairs run as far as the shorter list.
TEST(MultiSlots, TupleListPairsTwoLists)
{
    // The tuple has no id. Its two lists do, and they are also slots of the type by themselves,
    // under the names "d" and "m".
    Typed t("{type:'multituple', name:'n', sep:' via ', c:["
            "{type:'multiipaddr', name:'d', id:'U1', c:[{type:'ipaddr'}]},"
            "{type:'multinumber', name:'m', id:'U2', c:[{type:'number'}]}]}");
    ASSERT_TRUE(t.realized);
    Slot* s = t.slot("n");
    ASSERT_NE(nullptr, s);
    ASSERT_NE(nullptr, t.slot("d"));
    ASSERT_NE(nullptr, t.slot("m"));
    nv::message in;
    // Two addresses against three numbers: the third number stays in its own list but has no
    // partner to be shown with.
    for (uint32_t v : {0x0100000Au, 0x0200000Au})
        in.mutableU32Array(nv::u32_array_id(1).key()).add(v);
    for (uint32_t v : {5u, 6u, 7u})
        in.mutableU32Array(nv::u32_array_id(2).key()).add(v);
    t.type.getPacker()->unpack(in, t.record);
    EXPECT_EQ("10.0.0.1 via 5, 10.0.0.2 via 6", text(s->toString(t.record)));

    // The list's value is the record: a pair added lands in both lists.
    IAccessor* pairs = s->elementAccessor();
    ASSERT_NE(nullptr, pairs);
    {
        // A pair made in a scratch element. The address lies at its start and the number in its
        // last four bytes, which is why the place is counted back from the element's size.
        ScratchElement e(pairs);
        valueIn<uint32_t>(e.get(), 0) = 0x0300000A;
        valueIn<uint32_t>(e.get(), pairs->elementSize() - 4) = 9;
        // Clears both lists at once, and this takes the unpaired third number with it, so the new
        // pair is the only one afterwards.
        pairs->clear(t.record->bytes());
        pairs->add(t.record->bytes(), e.get());
    }
    EXPECT_EQ("10.0.0.3 via 9", text(s->toString(t.record)));
    nv::message out;
    t.type.getPacker()->pack(out, t.record);
    // The pair has been taken apart again: one element in each array, at the same position.
    EXPECT_EQ(1u, out.u32ArraySize(nv::u32_array_id(1).key()));
    EXPECT_EQ(9u, out.u32Array(nv::u32_array_id(2).key())[0]);
    GenericObject* back = t.type.newRecord();
    back->addRef();
    t.type.getPacker()->unpack(out, back);
    EXPECT_EQ("10.0.0.3 via 9", text(s->toString(back)));
    back->release();

#ifndef _WIN32
    Skin skin;
    Reference<IView> view(s->createView(&skin, t.record, false));
    ASSERT_NE(nullptr, view.get());
    // A list of pairs is edited in the same list view as a plain one, with the default limits of 0
    // to 256 elements.
    EXPECT_EQ("listView label=n min=0 max=256 hideonempty=0", text(standInLog()[standInLog().size() - 1].recipe));
#endif
}

// Element records follow one layout rule on both builds: every value at its
// own alignment, the stride a multiple of the largest one and at least 4.
TEST(MultiSlots, ElementRecordStrides)
{
    // Only properties that hold on each build are checked, as the exact sizes differ with the
    // length of a pointer.
    struct Case {
        const char* elements;
        uint32_t align; // the stride's multiple
    };
    // A single bool would fit in one byte and still takes a stride of 4. In the others the widest
    // value comes first and a bool follows, so the stride must be filled up at the end for the
    // next element to be aligned.
    const Case cases[] = {
        {"{type:'bool', name:'a', id:'b1'}", 4},
        {"{type:'number', name:'a', id:'u1'}, {type:'bool', name:'b', id:'b2'}", 4},
        {"{type:'bignumber', name:'a', id:'q1'}, {type:'bool', name:'b', id:'b2'}", alignof(uint64_t)},
        {"{type:'string', name:'a', id:'s1'}, {type:'bool', name:'b', id:'b2'}", alignof(string)},
    };
    for (const Case& c : cases) {
        Typed t((std::string("{type:'multi', name:'n', id:'M5', c:[{type:'tuple', c:[") + c.elements + "]}]}").c_str());
        SMulti* s = static_cast<SMulti*>(t.slot("n"));
        ASSERT_NE(nullptr, s) << c.elements;
        // The distance from one element to the next in the list. It may be larger than the bytes
        // the slots use, never smaller.
        const uint32_t stride = s->elementAccessor()->elementSize();
        EXPECT_EQ(0u, stride % 4) << c.elements;
        EXPECT_EQ(0u, stride % c.align) << c.elements;
        EXPECT_GE(stride, s->elementSize) << c.elements;
        for (Slot* child : s->children) {
            // No value lies at offset 0 of an element, not even the only one. The upper limit
            // checks that none starts in the next element.
            EXPECT_NE(0u, child->offset) << c.elements;
            EXPECT_LT(child->offset, stride) << c.elements;
        }
        // Three elements in, three out, each whole.
        nv::message in;
        // The elements carry bool fields 1 and 2 with opposite values, so whichever of them a row
        // binds, the values change from one element to the next.
        for (uint32_t i = 0; i < 3; ++i) {
            nv::message e;
            e.setBool(nv::bool_id(2).key(), i == 1);
            e.setBool(nv::bool_id(1).key(), i != 1);
            in.mutableMessageArray(nv::message_array_id(5).key()).add(e.flatten());
        }
        t.type.getPacker()->unpack(in, t.record);
        // A wrong stride would show here or in the packed count, as the list works out its number
        // of elements from its bytes.
        EXPECT_EQ(3u, s->elementAccessor()->count(t.record->bytes() + s->offset)) << c.elements;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        EXPECT_EQ(3u, out.messageArraySize(nv::message_array_id(5).key())) << c.elements;
    }
}

// Lists of two arrays of unequal length are read as they come: every
// element of the first list, the missing second parts empty.
TEST(MultiSlots, UnequalArraysAreTakenAsTheyCome)
{
    // The first array decides how many elements there are. What the second one has too few is
    // filled in, and what it has too many is left out.
    struct Case {
        const char* node;
        void (*put)(nv::message&);
        const char* shown;
    };
    // A missing mask counts as 0 and gives "/0", while a missing IPv6 prefix leaves the bare
    // address. A hardware address of two bytes instead of six cannot be shown and gives XX in all
    // places. For the ranges one start meets two ends, and the second end is dropped.
    const Case cases[] = {
        {"{type:'multinetwork', name:'n', id:'U1', maskid:'U2', c:[{type:'network'}]}",
         [](nv::message& m) {
             m.mutableU32Array(nv::u32_array_id(1).key()).add(0x0000000A);
             m.mutableU32Array(nv::u32_array_id(1).key()).add(0x0000000B);
             m.mutableU32Array(nv::u32_array_id(2).key()).add(0x000000FF);
         },
         "10.0.0.0/8, 11.0.0.0/0"},
        {"{type:'multimacnetwork', name:'n', id:'R1', maskid:'R2', c:[{type:'macnetwork'}]}",
         [](nv::message& m) {
             m.mutableRawArray(nv::raw_array_id(1).key()).add(bytesOf({0, 1, 2, 3, 4, 5}));
             m.mutableRawArray(nv::raw_array_id(1).key()).add(bytesOf({1, 2}));
             m.mutableRawArray(nv::raw_array_id(2).key()).add(bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
             m.mutableRawArray(nv::raw_array_id(2).key()).add(bytesOf({0xFF}));
             m.mutableRawArray(nv::raw_array_id(2).key()).add(bytesOf({0xFF}));
         },
         "00:01:02:03:04:05, XX:XX:XX:XX:XX:XX"},
        {"{type:'multinetwork6', name:'n', id:'A1', maskid:'U2', c:[{type:'network6'}]}",
         [](nv::message& m) {
             m.mutableAddr6Array(nv::addr6_array_id(1).key()).add(addr6Ending(0));
             m.mutableAddr6Array(nv::addr6_array_id(1).key()).add(addr6Ending(1));
             m.mutableU32Array(nv::u32_array_id(2).key()).add(48);
         },
         "2001:db8::/48, 2001:db8::1"},
        {"{type:'multinumberrange', name:'n', id:'U1', id2:'U2', c:[{type:'numberrange'}]}",
         [](nv::message& m) {
             m.mutableU32Array(nv::u32_array_id(1).key()).add(1);
             m.mutableU32Array(nv::u32_array_id(2).key()).add(3);
             m.mutableU32Array(nv::u32_array_id(2).key()).add(4);
         },
         "1-3"},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        nv::message in;
        c.put(in);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record))) << c.node;
    }
}

// New records and the editor's limits.
TEST(MultiSlots, DefaultsAndViews)
{
    // The element's own "def" fills the new entries, so defsize:3 with def:6 gives three sixes and
    // not three zeros.
    Typed sized("{type:'multinumber', name:'n', id:'U1', defsize:3, c:[{type:'number', def:6}]}");
    ASSERT_NE(nullptr, sized.slot("n"));
    EXPECT_EQ("6, 6, 6", text(sized.slot("n")->toString(sized.record))) << "defsize elements of the element's default";
    // Four thousand million entries are asked for, and "max" cuts them to 2. The bound has to come
    // first, since a list of the asked size would take some 16 GB.
    Typed bounded("{type:'multinumber', name:'n', id:'U1', defsize:4000000000, max:2, c:[{type:'number'}]}");
    ASSERT_NE(nullptr, bounded.slot("n"));
    EXPECT_EQ(2u, bounded.value<vector<uint32_t>>("n").size()) << "defsize is bounded before anything is made";
    // An element whose value is no number is refused with its list: its
    // default would not fit the list's elements, and its convertor would
    // read the numbers as its own values. The type goes on without it.
    for (const char* list : {"multinumber", "gridmultinumber"}) {
        // Both kinds of number list must refuse, and the default text is long so that it could not
        // be mistaken for something that fits a number's place.
        LogCapture log;
        Typed texts(std::string("{type:'") + list +
                    "', name:'n', id:'U1', defsize:2, maxsize:2, c:[{type:'string', def:'long enough to be no short "
                    "text'}]}, {type:'number', name:'kept', id:'u2'}");
        EXPECT_TRUE(texts.realized) << list;
        EXPECT_EQ(nullptr, texts.slot("n")) << list;
        EXPECT_NE(nullptr, texts.slot("kept")) << list;
        EXPECT_TRUE(log.contains("list <n> has an element that is no number")) << list << "\n" << log.text();
    }
    // The element has no name and is found under the empty one; any other name finds nothing.
    EXPECT_EQ(sized.slot("n")->lookupSlot(""), static_cast<AMulti*>(sized.slot("n"))->element);
    EXPECT_EQ(nullptr, sized.slot("n")->lookupSlot("x"));

#ifndef _WIN32
    struct ViewCase {
        const char* node;
        bool formReadOnly;
        const char* recipe;
    };
    // An editable list allows 0 to 256 elements unless min and max say otherwise. In a read-only
    // form the limits are 4294967295 and 0, with the least above the most.
    const ViewCase views[] = {
        {"{type:'multinumber', name:'n', id:'U1', c:[{type:'number'}]}", false,
         "listView label=n min=0 max=256 hideonempty=0"},
        {"{type:'multinumber', name:'n', id:'U1', min:1, max:8, c:[{type:'number'}]}", false,
         "listView label=n min=1 max=8 hideonempty=0"},
        {"{type:'multistring', name:'n', id:'S1', hideonempty:1, c:[{type:'string'}]}", true,
         "listView label=n min=4294967295 max=0 hideonempty=1"},
    };
    for (const ViewCase& v : views) {
        Typed t(v.node);
        ASSERT_NE(nullptr, t.slot("n")) << v.node;
        Skin skin;
        Reference<IView> view(t.slot("n")->createView(&skin, t.record, v.formReadOnly));
        ASSERT_NE(nullptr, view.get()) << v.node;
        EXPECT_EQ(v.recipe, text(standInLog()[standInLog().size() - 1].recipe)) << v.node;
    }
#endif
}

// ---- tristates -------------------------------------------------------------------

// A tristate is an element of an owner slot: made from its node, it shows
// its enum value with a "!" when its state says "not".
TEST(TristateSlots, ValueAndStateGiveTheText)
{
    // The slot is made directly and not through a type. It has no field, so on its own in a type
    // it would be refused.
    struct Case {
        const char* node;
        TristateValue held;
        const char* shown;
    };
    // The "!" depends on the state alone. It stands before a name, before a plain number where
    // there are no values, and would do so before "unknown" as well.
    const Case cases[] = {
        {"{type:'tristate', name:'t', " LEVELS "}", {2, 0}, "high"},
        {"{type:'tristate', name:'t', " LEVELS "}", {2, 1}, "!high"},
        {"{type:'tristate', name:'t', " LEVELS "}", {0, 1}, "!none"},
        {"{type:'tristate', name:'t', " LEVELS "}", {9, 0}, "unknown"},
        {"{type:'tristate', name:'t'}", {7, 1}, "!7"},
    };
    for (const Case& c : cases) {
        Descriptor d(c.node);
        // No type owns this slot, so the test ends it itself, with release() first and then
        // delete.
        Slot* made = createSlot(d.root(), nullptr);
        ASSERT_NE(nullptr, made) << c.node;
        EXPECT_EQ(c.shown, text(made->convertor()->format(&c.held))) << c.node;
        TristateValue copied = {0, 0};
        // The copy adds the slot's offset to both pointers. With 0 it works on two plain values
        // without a record around them.
        made->offset = 0;
        made->copy(&copied, &c.held);
        EXPECT_EQ(c.held.value, copied.value) << c.node;
        EXPECT_EQ(c.held.state, copied.state) << c.node;
        EXPECT_NE(nullptr, made->filterFactory()) << c.node;
        made->release();
        delete made;
    }
    // Plain values sort before negated ones, whatever their names.
    Descriptor d("{type:'tristate', name:'t', " LEVELS "}");
    Slot* made = createSlot(d.root(), nullptr);
    // By value the negated one would come first, as 0 is below 2, so the order tested next can
    // only come from looking at the state before the value.
    const TristateValue plainHigh = {2, 0}, notNone = {0, 1};
    EXPECT_TRUE(made->convertor()->less(&plainHigh, &notNone));
    EXPECT_FALSE(made->convertor()->less(&notNone, &plainHigh));
    made->release();
    delete made;
}

// Editable: the "not" box over an enum editor of the value; read-only or
// without values: the text. On its own in a type it can never bind a field.
#ifndef _WIN32
TEST(TristateSlots, Views)
{
    // Two views are made for an editable tristate, the enum editor and the box around it, and both
    // are compared.
    struct Case {
        const char* node;
        bool formReadOnly;
        const char* inner; // the recipe before the last, or null
        const char* recipe;
    };
    // The first row is the only one with an editor. Each of the others takes away one condition:
    // the form is read-only, the slot is, or there are no values to choose from.
    const Case cases[] = {
        {"{type:'tristate', name:'t', " LEVELS "}", false, "enumView label= sorted=1 keep=0",
         "tristateView label=(inner)"},
        {"{type:'tristate', name:'t', " LEVELS "}", true, nullptr, "convertorView label=t width=5 lines=1"},
        {"{type:'tristate', name:'t', or:1, " LEVELS "}", false, nullptr, "convertorView label=t width=5 lines=1"},
        {"{type:'tristate', name:'t'}", false, nullptr, "convertorView label=t width=5 lines=1"},
    };
    for (const Case& c : cases) {
        Descriptor d(c.node);
        Slot* made = createSlot(d.root(), nullptr);
        ASSERT_NE(nullptr, made) << c.node;
        // A zeroed buffer takes the place of a record, and the slot is put in its second half,
        // leaving eight bytes for the value. All zeros mean the value 0, not negated.
        made->offset = 8;
        unsigned char record[16] = {};
        Skin skin;
        Reference<IView> view(made->createView(&skin, record, c.formReadOnly));
        EXPECT_NE(nullptr, view.get()) << c.node;
        size_t n = standInLog().size();
        // The entry before the last is read below, so there must be two of them. The first row
        // makes two, and the log does not shrink afterwards.
        ASSERT_GE(n, 2u);
        EXPECT_EQ(c.recipe, text(standInLog()[n - 1].recipe)) << c.node;
        // The inner view is made first and then wrapped, so it stands just before the outer one in
        // the log.
        if (c.inner) {
            EXPECT_EQ(c.inner, text(standInLog()[n - 2].recipe)) << c.node;
        }
        made->release();
        delete made;
    }
}
#endif

// ---- tuple ------------------------------------------------------------------------

// A tuple joins its elements' texts; each element keeps its own field, so
// the message goes back as it came, and its text parses back into it.
TEST(TupleSlots, ElementsFromMessageToTextAndBack)
{
    // Each element is bound to a field of its own, and the tuple sends nothing more. The messages
    // can therefore be compared as a whole.
    struct Case {
        const char* node;
        void (*fill)(nv::message&);
        const char* shown;
    };
    // The separator is "/" unless the node gives one. A single element shows no separator at all.
    // The last row mixes an address, a number with a unit and a plain number behind " - ".
    const Case cases[] = {
        {"{type:'tuple', name:'n', sep:':', c:[{type:'number', name:'a', id:'u1'},"
         "{type:'number', name:'b', id:'u2'}, {type:'number', name:'c', id:'u3'}]}",
         [](nv::message& m) {
             m.set(nv::u32_id(1), 1);
             m.set(nv::u32_id(2), 2);
             m.set(nv::u32_id(3), 3);
         },
         "1:2:3"},
        {"{type:'tuple', name:'n', c:[{type:'number', name:'a', id:'u1'}, {type:'ipaddr', name:'b', id:'u2'}]}",
         [](nv::message& m) {
             m.set(nv::u32_id(1), 40);
             m.set(nv::u32_id(2), 0x0100000au);
         },
         "40/10.0.0.1"},
        {"{type:'tuple', name:'n', c:[{type:'number', name:'a', id:'u1'}]}",
         [](nv::message& m) { m.set(nv::u32_id(1), 7); }, "7"},
        {"{type:'tuple', name:'n', sep:' - ', c:[{type:'ipaddr', name:'a', id:'u1'},"
         "{type:'number', name:'b', id:'u2', postfix:'ms'}, {type:'number', name:'c', id:'u3'}]}",
         [](nv::message& m) {
             m.set(nv::u32_id(1), 0x0100000au);
             m.set(nv::u32_id(2), 5);
             m.set(nv::u32_id(3), 6);
         },
         "10.0.0.1 - 5ms - 6"},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        Slot* tuple = t.slot("n");
        ASSERT_NE(nullptr, tuple) << c.node;
        nv::message in;
        c.fill(in);
        t.type.getPacker()->unpack(in, t.record);
        const std::string shown = text(tuple->toString(t.record));
        EXPECT_EQ(c.shown, shown) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        EXPECT_TRUE(out.equals(in)) << c.node;

        // The tuple's own packer, which an owner uses, reads and writes the
        // same fields.
        nv::message own;
        // The tuple's own field is given the start of the record, because its elements lie at
        // their own offsets there.
        tuple->getField()->pack(own, t.record->bytes());
        EXPECT_TRUE(own.equals(in)) << c.node;
        EXPECT_TRUE(tuple->getField()->has(in)) << c.node;

        // The text "5ms" is what is shown, but the element does not read its unit back, so the row
        // ends here.
        if (strstr(c.node, "postfix"))
            continue; // shown with its unit, typed without
        GenericObject* fresh = t.type.newRecord();
        Reference<IObject> held(fresh);
        IConvertor* conv = tuple->convertor();
        // Where the tuple's value begins is asked from its member and not from the slot's offset;
        // the member is destroyed once parse has used it.
        member m = tuple->getMbr();
        EXPECT_TRUE(conv->validate(string(shown.c_str()))) << c.node;
        conv->parse(fresh->bytes() + m.offset, string(shown.c_str()));
        destroy(m);
        nv::message parsed;
        t.type.getPacker()->pack(parsed, fresh);
        // Each part of the text must have gone to its own element: two swapped numbers would still
        // give a valid message, just not the same one.
        EXPECT_TRUE(parsed.equals(in)) << c.node << " from " << shown;
    }
}

// A prefix comes before the joined text; an optional element does not make
// the tuple absent; a tristate element (which binds no field of its own) is
// shown from its record value.
TEST(TupleSlots, PrefixOptionalElementsAndTristates)
{
    // The second element is optional, the first is not, so the two messages with one field each
    // must be judged differently.
    Typed prefixed("{type:'tuple', name:'n', prefix:'via ', c:[{type:'number', name:'a', id:'u1'},"
                   "{type:'number', name:'b', id:'u2', opt:1}]}");
    ASSERT_NE(nullptr, prefixed.slot("n"));
    nv::message both;
    both.set(nv::u32_id(1), 3);
    both.set(nv::u32_id(2), 4);
    prefixed.type.getPacker()->unpack(both, prefixed.record);
    EXPECT_EQ("via 3/4", text(prefixed.slot("n")->toString(prefixed.record)));
    IField* own = prefixed.slot("n")->getField();
    nv::message firstOnly, secondOnly;
    firstOnly.set(nv::u32_id(1), 3);
    secondOnly.set(nv::u32_id(2), 4);
    EXPECT_TRUE(own->has(firstOnly)) << "the optional element may be missing";
    EXPECT_FALSE(own->has(secondOnly)) << "the required element may not";
    // Works on a copy of the message with both fields, so that each of the two is there to be
    // taken out.
    nv::message unset = both;
    own->unset(unset);
    EXPECT_FALSE(unset.hasU32(nv::FIELD_U32 | 1));
    EXPECT_FALSE(unset.hasU32(nv::FIELD_U32 | 2));

    // Captures while the type is read, since the complaint about a missing id would come at that
    // time.
    LogCapture log;
    Typed withState("{type:'tuple', name:'n', c:[{type:'tristate', name:'s', " LEVELS "},"
                    "{type:'number', name:'c', id:'u1'}]}");
    ASSERT_NE(nullptr, withState.slot("n"));
    EXPECT_FALSE(log.contains("has no id")) << log.text();
    ASSERT_NE(nullptr, withState.slot("s"));
    // The state is written straight into the record, as there is no field through which a message
    // could bring it.
    withState.value<TristateValue>("s") = TristateValue{2, 1};
    nv::message count;
    count.set(nv::u32_id(1), 12);
    // The message holds the number only. The unpack must fill that and leave the tristate as it
    // was set.
    withState.type.getPacker()->unpack(count, withState.record);
    EXPECT_EQ("!high/12", text(withState.slot("n")->toString(withState.record)));
}

// A prefix element shows its leading text before its inner value, and over
// an optional value only while the value came.
TEST(TupleSlots, PrefixElementOverAnOptionalValue)
{
    // The prefix slot has no "prefix" key here; the text it shows comes from its name, "via". Its
    // inner number is optional and can be missing from the message.
    const char* node = "{type:'tuple', name:'n', sep:' ', c:[{type:'number', name:'a', id:'u1'},"
                       "{type:'prefix', name:'via', c:[{type:'number', name:'b', id:'u2', opt:1}]}]}";
    struct Case {
        bool withSecond;
        const char* shown;
    };
    // When the optional value did not come, the separator goes with it: the text is "1" and not
    // "1" with a blank behind it.
    const Case cases[] = {{true, "1 via5"}, {false, "1"}};
    for (const Case& c : cases) {
        Typed t(node);
        ASSERT_NE(nullptr, t.slot("n"));
        ASSERT_NE(nullptr, t.slot("b")) << "the inner value is a slot of the type";
        nv::message in;
        in.set(nv::u32_id(1), 1);
        if (c.withSecond)
            in.set(nv::u32_id(2), 5);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record))) << c.withSecond;
    }
}

// In a map of several types each row names its own type.
TEST(ObjectTypeSlots, RowsShowTheirOwnTypeTitle)
{
    // The two types hold the same slots in a different order, so the slot that names the type does
    // not have the same place in both.
    Typed first("{type:'objtype', name:'kind'}, {type:'number', name:'a', id:'u1'}");
    Typed second("{type:'number', name:'a', id:'u1'}, {type:'objtype', name:'kind'}");
    // The titles are set after the records were made. The text is looked up when it is shown and
    // not kept in the record.
    first.type.setTitle("Static Route");
    second.type.setTitle("Blackhole");
    ASSERT_NE(nullptr, first.slot("kind"));
    ASSERT_NE(nullptr, second.slot("kind"));
    EXPECT_TRUE(first.slot("kind")->isReadOnly());
    EXPECT_EQ("Static Route", text(first.slot("kind")->toString(first.record)));
    EXPECT_EQ("Blackhole", text(second.slot("kind")->toString(second.record)));
    // One column convertor serves both rows.
    IConvertor* shown = first.slot("kind")->convertor();
    // The convertor belongs to the first type and is given the bytes of a record of the second. It
    // must find the title through the record itself, or a table of mixed rows would show one title
    // for all.
    EXPECT_EQ("Blackhole", text(shown->format(second.record->bytes())));
    nv::message out;
    first.type.getPacker()->pack(out, first.record);
    const vector<uint32_t> keys = out.keys();
    // Only the number's field is sent, so the type's name never reaches the device.
    ASSERT_EQ(1u, keys.size()) << "nothing of its own is sent";
    EXPECT_EQ(nv::FIELD_U32 | 1u, keys[0]);
}

// A separate tuple gives each element its own column; otherwise the tuple
// is one column.
TEST(TupleSlots, SeparateTuplesGiveAColumnPerElement)
{
    // Keeps the labels of ordinary columns and ignores filter categories, which play no part in
    // this test.
    struct Pane : RecordingTablePane {
        void addColumn(IColumnData*, const string& label, uint32_t, const string&, bool, FilterFactory*, bool) override
        {
            columns.push_back(text(label));
        }
        void addNamedColumn(const string&, FilterFactory*) override {}
        std::vector<std::string> columns;
    };
    struct Case {
        const char* node;
        std::vector<std::string> columns;
    };
    // The nodes differ in "separate" alone. The elements' names serve as the labels of their
    // columns, and the tuple's own name then appears nowhere.
    const Case cases[] = {
        {"{type:'tuple', name:'n', c:[{type:'number', name:'a', id:'u1'}, {type:'number', name:'b', id:'u2'}]}", {"n"}},
        {"{type:'tuple', name:'n', separate:1, c:[{type:'number', name:'a', id:'u1'},"
         "{type:'number', name:'b', id:'u2'}]}",
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        // A new pane for each row, so the labels of one row do not run into the next.
        Pane pane;
        Skin skin;
        t.slot("n")->addColumn(&skin, &pane);
        EXPECT_EQ(c.columns, pane.columns) << c.node;
    }
}

// ---- union ----------------------------------------------------------------------

#define MAPPED_UNION(mapping)                                                                                          \
    "{type:'union', name:'n', id:'u1', mapping:" mapping ", c:[{type:'number', name:'a', id:'u2'},"                    \
    "{type:'ipaddr', name:'b', id:'u3'}]}"

// A mapped union files each alternative under its own selector value; a
// value that names none is logged and nothing more is read.
TEST(UnionSlots, MappedAlternativesBySelectorValue)
{
    // The message always carries the fields of both alternatives, with different values, so the
    // text shows which of them was read.
    struct Case {
        const char* node;
        uint32_t selector;
        const char* shown;
        const char* logged; // null: nothing
    };
    // The mapping gives a selector value for each alternative by position. The list "[9]" covers
    // only the first, and the second is then known by its index, 1. With "[5, 5]" both claim the
    // same value and the first one wins.
    const Case cases[] = {
        {MAPPED_UNION("[5, 7]"), 7, "10.0.0.1", nullptr},
        {MAPPED_UNION("[5, 7]"), 5, "42", nullptr},
        // No alternative chosen: the first one's text, unread (42 when read).
        {MAPPED_UNION("[5, 7]"), 6, "0", " did not find mapping 6"},
        {MAPPED_UNION("[5, 5]"), 5, "42", "maps two alternatives to 5: the first is used"},
        {MAPPED_UNION("[9]"), 1, "10.0.0.1", nullptr}, // past the mapping: its index
    };
    for (const Case& c : cases) {
        // Opened before the type is read, because the doubled mapping is reported then, while an
        // unknown selector is reported by the unpack.
        LogCapture log;
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        nv::message in;
        in.set(nv::u32_id(1), c.selector);
        // Sent in every row, also when the selector does not choose it. For the selector 6 the
        // text stays "0", so this 42 was not read.
        in.set(nv::u32_id(2), 42);
        in.set(nv::u32_id(3), 0x0100000au);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record))) << c.node << " " << c.selector;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.node << "\n" << log.text();
        } else {
            // An empty log is demanded, so a good mapping may not produce as much as a remark.
            EXPECT_EQ("", log.text()) << c.node;
        }

        // Only the selector and the chosen alternative go back.
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // The selector goes back as it came, even the 6 that names no alternative.
        EXPECT_EQ(c.selector, out.getU32(nv::FIELD_U32 | 1, 0)) << c.node;
        // The shown text stands for the choice here: "42" is the first alternative, and any other
        // text means its field may not be sent. The next check does the same for the second one.
        EXPECT_EQ(std::string(c.shown) == "42", out.hasU32(nv::FIELD_U32 | 2)) << c.node << " " << c.selector;
        EXPECT_EQ(std::string(c.shown) == "10.0.0.1", out.hasU32(nv::FIELD_U32 | 3)) << c.node << " " << c.selector;
    }

    // The text chooses the alternative and its selector value.
    Typed t(MAPPED_UNION("[5, 7]"));
    ASSERT_NE(nullptr, t.slot("n"));
    IConvertor* conv = t.slot("n")->convertor();
    // The text is no number, so it falls to the address. The union must then set its selector by
    // the mapping, to 7 and not to the position 1.
    conv->parse(t.record->bytes() + t.slot("n")->offset, string("10.0.0.9"));
    nv::message out;
    t.type.getPacker()->pack(out, t.record);
    EXPECT_EQ(7u, out.getU32(nv::FIELD_U32 | 1, 0));
    EXPECT_EQ(0x0900000au, out.getU32(nv::FIELD_U32 | 3, 0));
    EXPECT_FALSE(out.hasU32(nv::FIELD_U32 | 2));
}

// Without a selector field the first alternative present is read, and only
// it is sent; a new record has none chosen.
TEST(UnionSlots, FirstPresentAlternativeAndDefaults)
{
    // With no selector field, the union's own number is the position of the alternative in use.
    const char* node = "{type:'union', name:'n', single:1, c:[{type:'number', name:'a', id:'u2'},"
                       "{type:'ipaddr', name:'b', id:'u3'}]}";
    Typed t(node);
    ASSERT_NE(nullptr, t.slot("n"));
    // One past the last position, so it can never be mistaken for an alternative.
    EXPECT_EQ(2u, t.value<uint32_t>("n")) << "no def: the number of alternatives";
    EXPECT_EQ("0", text(t.slot("n")->toString(t.record))) << "none chosen: the first alternative's text";
    nv::message nothing;
    t.type.getPacker()->pack(nothing, t.record);
    EXPECT_FALSE(nothing.hasU32(nv::FIELD_U32 | 2));
    EXPECT_FALSE(nothing.hasU32(nv::FIELD_U32 | 3));

    nv::message in;
    in.set(nv::u32_id(3), 0x0100000au);
    t.type.getPacker()->unpack(in, t.record);
    EXPECT_EQ(1u, t.value<uint32_t>("n"));
    EXPECT_EQ("10.0.0.1", text(t.slot("n")->toString(t.record)));
    nv::message out;
    // The message already holds field 2 before packing. The union has to take it out, as the
    // device would otherwise see two alternatives at once.
    out.set(nv::u32_id(2), 99); // a stale value of the other alternative
    t.type.getPacker()->pack(out, t.record);
    EXPECT_EQ(0x0100000au, out.getU32(nv::FIELD_U32 | 3, 0));
    EXPECT_FALSE(out.hasU32(nv::FIELD_U32 | 2)) << "the other alternative is unset";

    Typed withDef("{type:'union', name:'n', single:1, def:0, c:[{type:'number', name:'a', id:'u2'}]}");
    ASSERT_NE(nullptr, withDef.slot("n"));
    // A "def" of 0 chooses the first alternative from the start, although no message has brought a
    // value for it.
    EXPECT_EQ(0u, withDef.value<uint32_t>("n"));
}

// A union that is not single lets each alternative pack itself.
TEST(UnionSlots, UnchosenAlternativesPackThemselves)
{
    // Neither "id" nor "single" is given: both fields are read, both are kept, and both are sent.
    // The union then only chooses what is shown.
    Typed both("{type:'union', name:'n', c:[{type:'number', name:'a', id:'u2'}, {type:'ipaddr', name:'b', id:'u3'}]}");
    ASSERT_NE(nullptr, both.slot("n"));
    nv::message in;
    in.set(nv::u32_id(2), 8);
    in.set(nv::u32_id(3), 0x0100000au);
    both.type.getPacker()->unpack(in, both.record);
    nv::message out;
    both.type.getPacker()->pack(out, both.record);
    EXPECT_TRUE(out.equals(in));
}

// The value a new record starts with and the value that stands for "not set" are worked out
// separately, so each row checks both.
TEST(NumberSlots, DefaultsAndConstruction)
{
    struct Case {
        const char* node;
        uint32_t initial;
        uint32_t optval;
    };
    // The first value comes from "def", else from "min", else it is 0. The optval follows it
    // unless the node gives one: optval:3 beside def:7 changes only the second column. A "def"
    // that is no number gives 0xFFFFFFFF in both.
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
        // The cast is used for integer and bytes slots too, so optval is checked in the same
        // member for all three kinds.
        EXPECT_EQ(c.optval, static_cast<SNumber*>(t.slot("n"))->optval) << c.node;
    }
}

TEST(NumberSlots, WideValuesKeepTheirHighWords)
{
    // The second slot is bound to an array field and not to a single number; it holds the array's
    // first element.
    Typed t("{type:'bignumber', name:'big', id:'q1'}, {type:'bigbytes', name:'arr', id:'Q2'}");
    ASSERT_TRUE(t.realized);
    nv::message in;
    // This number is 2 to the 32nd, with a low word of 0. Cut to 32 bits anywhere on the way it
    // would become 0, which no check here could overlook.
    in.set(nv::u64_id(1), 0x100000000ull);
    vector<uint64_t> array;
    array.add(0x123456789ull);
    in.setU64Array(nv::u64_array_id(2).key(), array);
    t.type.getPacker()->unpack(in, t.record);
    EXPECT_EQ(0x100000000ull, t.value<uint64_t>("big"));
    EXPECT_EQ(0x123456789ull, t.value<uint64_t>("arr"));
    EXPECT_EQ("4294967296", text(t.slot("big")->toString(t.record)));
    // A 64-bit value must begin at its own alignment, since the tests and the fields read it
    // through a plain pointer.
    EXPECT_EQ(0u, t.slot("big")->offset % alignof(uint64_t));
}

// The letter of an id names the field's type. A text id does not suit a number, and a 32-bit id
// does not suit a 64-bit number, so neither slot is bound, and both are then left out like slots
// without any id.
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

// A rate is delta x scale / elapsed, rounded down and held to the limit: 3 x 1000 / 2000 gives 1.
// The product may need more than 64 bits even when the result does not, as in the last row, where
// all bits x 1000 / 0xFFFFFFFF is exactly 4294967297000. Where the result is too large, the limit
// is returned.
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

// The time in milliseconds. It stands still until a test sets it, so the intervals between unpacks
// are exact.
uint32_t clockNow = 0;
uint32_t testClock() { return clockNow; }

// A rate slot has no field. It looks at its counter each time the record is unpacked and works
// from the last sample it kept.
TEST(RateSlots, RatesFollowTheCounterBetweenUnpacks)
{
    RateClock previous = setRateClock(testClock);
    // The first rate is in bits, eight for each byte of its counter; the second multiplies by its
    // own scale of 3. Each names its counter by "value".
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
    // The step at 2500 is too early and does not become the new base: at 3000 the count is 60
    // against the 10 of time 2000, so 50 x 3 = 150. From 2500 it would be 10 in half a second,
    // which is 60. In the last step both results are too large for their slots and stop at the
    // greatest value.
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
        // Both counters come in the same message, so one unpack has to update the two rates from
        // the same time.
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
    // A 32-bit rate goes with a 32-bit counter and a 64-bit rate with a 64-bit one; the two mixed
    // rows are refused. So are a name that no slot has and a missing name.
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
        // The line is expected exactly when the slot is gone: a refusal without a word fails, and
        // so does a complaint about a good slot.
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
    // The width depends on the order of the keys. After cols:12, "big" leaves 12, and after cols:4
    // it gives 10. "verybig" after cols:30 gives 20, but a "cols" behind it counts again, giving
    // 7. A "def" that is not a text leaves the value empty.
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

// The node asks for tag 9 and has no id. The slot still reads the standard description field, and
// the type takes it as the source of a record's alias.
TEST(TextSlots, TheCommentIsTheAliasOnTheDescriptionField)
{
    Typed t("{type:'string', name:'name', id:'s1'}, {type:'comment', name:'comment', tag:9}");
    ASSERT_TRUE(t.realized);
    EXPECT_EQ(t.slot("comment"), t.type.getAliasSlot());
    nv::message in;
    in.set(nv::string_id(STD_DESCR), string("uplink"));
    t.type.getPacker()->unpack(in, t.record);
    t.record->setID(3);
    // The alias comes from the unpacked comment through the record, without the slot being named.
    EXPECT_EQ("uplink", text(t.record->getAlias()));
}

// What is stored and what is shown are checked apart: the record and the packed message hold the
// device's text in every row, while the shown text may be masked or empty.
TEST(TextSlots, EveryTextKindFromNodeToRecordToMessage)
{
    struct Case {
        const char* node;
        const char* wire;
        const char* shown; // toString with secrets hidden
        uint32_t width;
    };
    // A version has a width of 10 whatever "cols" says. For the other kinds the width is 0 unless
    // "cols" is given.
    const Case cases[] = {
        {"{type:'secret', name:'s', id:'s1', max:20}", "key1", "****", 0},
        {"{type:'secret', name:'s', id:'s1', private:0, cols:8}", "key1", "****", 8},
        {"{type:'password', name:'s', id:'s1'}", "pw", "", 0},
        {"{type:'script', name:'s', id:'s1'}", ":put 1", ":put 1", 0},
        {"{type:'version', name:'s', id:'s1', cols:3}", "6.49.2", "6.49.2", 10},
        {"{type:'multilinestring', name:'s', id:'s1', lines:4}", "a\nb", "a\nb", 0},
        {"{type:'packet', name:'s', id:'s1'}", "00 11", "00 11", 0},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        ASSERT_NE(nullptr, t.slot("s")) << c.node;
        nv::message in;
        in.set(nv::string_id(1), string(c.wire));
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.wire, text(t.value<string>("s"))) << c.node;
        std::string shown = text(t.slot("s")->toString(t.record));
        // For a masked row only the character counts, not how many there are, so the expected text
        // is made as long as the one shown.
        EXPECT_EQ(std::string(c.shown).find('*') == 0 ? std::string(shown.size(), '*') : c.shown, shown) << c.node;
        EXPECT_EQ(std::string::npos, std::string(c.shown).find('*') == 0 ? shown.find(c.wire) : std::string::npos)
            << "a secret is never shown in the clear: " << c.node;
        EXPECT_EQ(c.width, static_cast<AValueSlot*>(t.slot("s"))->getFieldWidth()) << c.node;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // The real text must go back to the device, or saving an object would replace a secret by
        // its mask.
        EXPECT_EQ(c.wire, text(out.get(nv::string_id(1), string()))) << c.node;
    }
}

TEST(TextSlots, SecretsAndPasswordsStayOutOfColumnsAndText)
{
    // Three slots for three rules: a plain secret, a password, and a secret marked private by a
    // key whose value is 0.
    Typed t("{type:'secret', name:'key', id:'s1'}, {type:'password', name:'pw', id:'s2'},"
            " {type:'secret', name:'mine', id:'s3', private:0}");
    ASSERT_TRUE(t.realized);
    EXPECT_EQ(nullptr, t.slot("pw")->createColumn()) << "a password has no column";
    Reference<IColumnData> column(t.slot("key")->createColumn());
    EXPECT_NE(nullptr, column.get()) << "a secret's column is the password column";
    EXPECT_TRUE(static_cast<SSecret*>(t.slot("mine"))->privateSecret) << "\"private\" counts whatever its value";
    EXPECT_FALSE(static_cast<SSecret*>(t.slot("key"))->privateSecret);
    // The text is put into the record first, so that the empty result comes from hiding it and not
    // from there being none.
    t.value<string>("pw") = string("hunter2");
    EXPECT_EQ("", text(t.slot("pw")->toString(t.record)));
}

// Field 1 of a message as the case gives it: a text ('s'), a u32 ('u') or a
// u64 ('q'), the numbers written in decimal.
nv::message fieldOne(char kind, const char* value)
{
    // The field's type is part of its key, so a message for a u64 slot cannot be made with a u32
    // of the same number. The 64-bit case has its own conversion, as unsigned long may have only
    // 32 bits.
    nv::message m;
    if (kind == 's')
        m.set(nv::string_id(1), string(value));
    else if (kind == 'u')
        m.set(nv::u32_id(1), static_cast<uint32_t>(strtoul(value, nullptr, 10)));
    else
        m.set(nv::u64_id(1), static_cast<uint64_t>(strtoull(value, nullptr, 10)));
    return m;
}

// A slot's text written after what a kept text holds is the text toString
// gives, for every kind that writes one, also into a block that held a
// longer text before; a kind that writes none leaves the kept text as it
// was. A secret shown in the clear never lands in it, a password never.
// The view of a slot's text is that same text too: a kind that holds its
// text as shown lends it and leaves the scratch text alone, the others
// write it there, and a kind that writes none answers false.
TEST(TextSlots, AppendedTextIsWhatToStringGives)
{
    // Compares three ways to the same text: toString, which returns it, appendText, which adds it
    // to a text the caller keeps, and textRef, which gives a view of it.
    struct Case {
        const char* node; // the slot "s" on field 1
        char wire;        // see fieldOne
        const char* value;
        // 'v' always, lending a view without writing; 'y' always; 'h' only
        // while secrets are hidden; 'n' never
        char writes;
    };
    // Numbers always have to write their text, since it does not exist anywhere before. Texts can
    // be lent, except where a table of names replaces them. A secret writes only its mask, and an
    // address or a tuple leaves the work to toString, also when there is a secret inside the
    // tuple.
    const Case cases[] = {
        {"{type:'string', name:'s', id:'s1'}", 's', "ether1 uplink", 'v'},
        {"{type:'string', name:'s', id:'s1'}", 's', "", 'v'},
        {"{type:'string', name:'s', id:'s1', iplist:1}", 's', "10.0.0.1,10.0.0.2", 'v'},
        {"{type:'string', name:'s', id:'s1', strict:1, values:{type:'static', map:{'a':'Alpha'}}}", 's', "a", 'y'},
        {"{type:'version', name:'s', id:'s1'}", 's', "6.49.2", 'v'},
        {"{type:'multilinestring', name:'s', id:'s1'}", 's', "a\nb", 'v'},
        {"{type:'secret', name:'s', id:'s1'}", 's', "key1", 'h'},
        {"{type:'secret', name:'s', id:'s1', private:1}", 's', "key1", 'h'},
        {"{type:'password', name:'s', id:'s1'}", 's', "hunter2", 'v'},
        {"{type:'number', name:'s', id:'u1'}", 'u', "4294967295", 'y'},
        {"{type:'number', name:'s', id:'u1', radix:16}", 'u', "48879", 'y'},
        // The default outside the bounds shows the minimum.
        {"{type:'number', name:'s', id:'u1', min:5, max:9, def:0}", 'u', "0", 'y'},
        {"{type:'integer', name:'s', id:'u1'}", 'u', "4294967295", 'y'},
        {"{type:'integer', name:'s', id:'u1', min:3, max:7}", 'u', "0", 'y'},
        {"{type:'number', name:'s', id:'u1', values:{type:'static', map:{'1':'one'}}}", 'u', "1", 'y'},
        {"{type:'bytes', name:'s', id:'u1'}", 'u', "1536", 'y'},
        {"{type:'bignumber', name:'s', id:'q1'}", 'q', "18446744073709551615", 'y'},
        {"{type:'ipaddr', name:'s', id:'u1'}", 'u', "16777226", 'n'},
        {"{type:'tuple', name:'s', c:[{type:'secret', name:'k', id:'s1'}]}", 's', "key1", 'n'},
    };
    ShownSecrets secrets;
    HidePasswordsSwitch* previous = setHidePasswordsSwitch(&secrets);
    for (bool hidden : {true, false}) {
        secrets.on = hidden;
        for (const Case& c : cases) {
            Typed t(c.node);
            ASSERT_TRUE(t.realized) << c.node;
            t.type.getPacker()->unpack(fieldOne(c.wire, c.value), t.record);
            const std::string shown = text(t.slot("s")->toString(t.record));
            // Works out the expected answer from the letter. For 'h' it changes between the two
            // passes of the outer loop.
            const bool writes = c.writes == 'v' || c.writes == 'y' || (c.writes == 'h' && hidden);
            // Something stands in the text already, so that a slot that overwrites instead of
            // adding is found out.
            string kept("before|");
            EXPECT_EQ(writes, t.slot("s")->appendText(t.record, kept)) << c.node << hidden;
            EXPECT_EQ(writes ? "before|" + shown : "before|", text(kept)) << c.node << hidden;
            // The reader's use: the block of a longer text, cleared.
            kept = string("a text longer than any of the cases' texts");
            kept.clear();
            t.slot("s")->appendText(t.record, kept);
            EXPECT_EQ(writes ? shown : "", text(kept)) << c.node << hidden;
            // For the kinds that may refuse, the stored text must not be left behind, whether or
            // not the call says it wrote something.
            if (c.writes != 'y' && c.writes != 'v' && c.wire == 's') {
                EXPECT_EQ(std::string::npos, text(kept).find(c.value)) << "in the clear: " << c.node << hidden;
            }
            // The view, with a scratch text that held a longer text.
            string scratch("before|");
            textref view;
            EXPECT_EQ(writes, t.slot("s")->textRef(t.record, scratch, view)) << c.node << hidden;
            if (writes) {
                // A view has a length and need not end in a zero byte, so both are passed on.
                EXPECT_EQ(shown, std::string(view.data(), view.length())) << c.node << hidden;
                // A lent text leaves the scratch as it was, with "before|" in it. A written one
                // replaces that content; unlike appendText it does not add to it.
                EXPECT_EQ(c.writes == 'v' ? "before|" : shown, text(scratch)) << c.node << hidden;
            } else if (c.wire == 's') {
                EXPECT_EQ(std::string::npos, text(scratch).find(c.value)) << "in the clear: " << c.node << hidden;
            }
        }
    }
    setHidePasswordsSwitch(previous);
}

TEST(TextSlots, ListsAndBytesRoundTrip)
{
    // The last two slots are there for their ids: a raw slot without one is kept, and a string
    // array with an 's' id is not.
    Typed t("{type:'stringarray', name:'names', id:'S1', cols:12, rows:3}, {type:'raw', name:'bytes', id:'r2'},"
            " {type:'raw', name:'unbound'}, {type:'stringarray', name:'wrong', id:'s3'}");
    ASSERT_TRUE(t.realized);
    EXPECT_EQ(nullptr, t.slot("wrong")) << "a string array needs an 'S' id";
    ASSERT_NE(nullptr, t.slot("unbound")) << "raw binds to field 0xFFFFFFFF without an id";
    nv::message in;
    vector<string> names;
    names.add(string("a"));
    names.add(string("bc"));
    in.setStringArray(nv::string_array_id(1).key(), names);
    vector<unsigned char> bytes;
    bytes.add(0xde);
    bytes.add(0xad);
    in.setRaw(nv::raw_id(2).key(), bytes);
    t.type.getPacker()->unpack(in, t.record);
    ASSERT_EQ(2u, t.value<vector<string>>("names").size());
    EXPECT_EQ("bc", text(t.value<vector<string>>("names")[1]));
    EXPECT_EQ(2u, t.value<vector<unsigned char>>("bytes").size());
    EXPECT_FALSE(text(t.slot("names")->toString(t.record)).empty());
    EXPECT_FALSE(text(t.slot("bytes")->toString(t.record)).empty());
    EXPECT_NE(nullptr, t.slot("names")->filterFactory());
    EXPECT_NE(nullptr, t.slot("bytes")->filterFactory());
    // The width comes from "cols", as with a single text.
    EXPECT_EQ(12u, static_cast<SStringArray*>(t.slot("names"))->getFieldWidth());

    GenericObject* copy = t.type.newRecord();
    copy->addRef();
    t.slot("names")->copy(copy, t.record);
    t.slot("bytes")->copy(copy, t.record);
    nv::message out;
    // Packs the copy and not the original, so both lists must have arrived in it with all their
    // elements.
    t.type.getPacker()->pack(out, copy);
    EXPECT_EQ(2u, out.getStringArray(nv::string_array_id(1).key()).size());
    EXPECT_EQ(2u, out.getRaw(nv::raw_id(2).key(), vector<unsigned char>()).size());
    copy->release();
}

TEST(TextSlots, QrTextMakesEveryModuleTwoCharactersWide)
{
    // The three bytes of the full block character in UTF-8. A "#" turns into two blanks and a
    // blank into two blocks, so light and dark change places. Other characters stay single, as
    // "ab" shows.
    const std::string block = "\xE2\x96\x88";
    EXPECT_EQ("  " + block + block + "  ", text(qrDisplayText(string("# #"))));
    EXPECT_EQ("", text(qrDisplayText(string(""))));
    EXPECT_EQ("ab", text(qrDisplayText(string("ab"))));
}

// Which view a text kind makes for a form, a skin entry and its flags.
// Natively the views are recorded stand-ins: the recipe tells which; where
// the form layer is built, only whether a view was made is compared.
TEST(SlotKindViews, EachKindFollowsItsRules)
{
    // The form and the skin can each make a slot read-only, and the skin can hide it. A row sets
    // these three apart from the node, as the kinds react to them differently.
    struct Case {
        const char* node;
        bool formReadOnly, skinReadOnly, skinHidden;
        const char* recipe; // empty: no view
    };
    // A hidden secret or address gives no view, while a bool, or a slot marked "nonpublic", gives
    // an invisible placeholder. Widths add up: a postfix of two letters takes a bar from 5 to 7, a
    // tuple of number and address needs 5 + 8 + 1 = 14, and one of three numbers 3 x 5 + 2 = 17. A
    // separate tuple has side by side editors only for a pair.
    const Case cases[] = {
        {"{type:'string', name:'s', id:'s1'}", false, false, false, "stringView label=s width=0"},
        {"{type:'string', name:'s', id:'s1', nonpublic:1}", false, false, false, "placeholder"},
        {"{type:'secret', name:'s', id:'s1'}", false, false, false, "secretEditView label=s ro=0"},
        {"{type:'secret', name:'s', id:'s1'}", true, false, false, "secretEditView label=s ro=1"},
        {"{type:'secret', name:'s', id:'s1', private:1}", false, false, false, "secretView label=s"},
        {"{type:'secret', name:'s', id:'s1', private:1}", false, true, false, ""},
        {"{type:'secret', name:'s', id:'s1'}", false, false, true, ""},
        {"{type:'password', name:'s', id:'s1', title:'Password'}", false, false, false, "passwordView label=Password"},
        {"{type:'password', name:'s', id:'s1'}", true, false, false, ""},
        {"{type:'password', name:'s', id:'s1'}", false, true, false, ""},
        {"{type:'script', name:'s', id:'s1'}", false, false, false, "scriptView label=s ro=0"},
        {"{type:'script', name:'s', id:'s1', or:1}", false, false, false, "scriptView label=s ro=1"},
        {"{type:'multilinestring', name:'s', id:'s1', lines:3}", false, false, false,
         "textView label=s width=0 lines=3"},
        {"{type:'multilinestring', name:'s', id:'s1', lines:3}", true, false, false,
         "convertorView label=s width=0 lines=3"},
        {"{type:'multilinestring', name:'s', id:'s1', lines:2, qr:1}", false, false, false, "qrView label=s lines=2"},
        {"{type:'packet', name:'s', id:'s1'}", false, false, false, "packetView label=s"},
        {"{type:'stringarray', name:'s', id:'S1', cols:5, rows:4}", true, false, false,
         "convertorView label=s width=5 lines=4"},
        {"{type:'numbar', name:'s', id:'u1', colors:[{level:1}, {level:9}]}", false, false, false,
         "numBarView label=s width=5 opt=0 from=0 to=100 levels=2"},
        {"{type:'numbar', name:'s', id:'u1', postfix:'ms', opt:1, max:50}", false, false, false,
         "numBarView label=s width=7 opt=1 from=0 to=50 levels=0"},
        {"{type:'numbar', name:'s', id:'u1', nonpublic:1}", false, false, false, "placeholder"},
        {"{type:'ipaddr', name:'s', id:'u1'}", false, false, false, "ipAddressView label=s"},
        {"{type:'ipaddr', name:'s', id:'u1', opt:1}", false, false, false, "wrappedView label=s"},
        {"{type:'ipaddr', name:'s', id:'u1'}", true, false, false, "convertorView label=s width=8 lines=1"},
        {"{type:'ipaddr', name:'s', id:'u1'}", false, false, true, ""},
        {"{type:'network', name:'s', id:'u1', maskid:'u2', range:1}", false, false, false, "ipAddressView label=s"},
        {"{type:'network', name:'s', id:'u1', maskid:'u2'}", false, false, false, "textView label=s width=5 lines=1"},
        {"{type:'addr', name:'s', allow:'46', resolvaddr:1}", false, false, false, "ipAddressView label=s"},
        {"{type:'addr', name:'s', allow:'46'}", false, false, false, "textView label=s width=15 lines=1"},
        {"{type:'ip6addr', name:'s', id:'a1', ifaceid:'u2'}", false, false, false, "textView label=s width=15 lines=1"},
        {"{type:'tuple', name:'s', c:[{type:'number', name:'a', id:'u1'}, {type:'ipaddr', name:'b', id:'u2'}]}", false,
         false, false, "textView label=s width=14 lines=1"},
        {"{type:'union', name:'s', single:1, resolvaddr:1, c:[{type:'ipaddr', name:'a', id:'u1'}]}", false, false,
         false, "ipAddressView label=s"},
        {"{type:'union', name:'s', single:1, resolvaddr:1, c:[{type:'ipaddr', name:'a', id:'u1'}]}", true, false, false,
         "convertorView label=s width=8 lines=1"},
        {"{type:'union', name:'s', id:'u2', c:[{type:'number', name:'a', id:'u1'}, {type:'ipaddr', name:'b', "
         "id:'u3'}]}",
         false, false, false, "textView label=s width=8 lines=1"},
        // A union offers the values of all its alternatives in one combo.
        {"{type:'union', name:'s', id:'u1', mapping:[5,6], c:[{type:'enm', name:'a', id:'u2', values:{type:'static', "
         "map:{'1':'red', '2':'green'}}}, {type:'enm', name:'b', id:'u3', values:{type:'static', map:{'7':'small'}}}]}",
         false, false, false, "comboView label=s width=5 sorted=1 strict=0 values"},
        {"{type:'union', name:'s', id:'u1', strict:1, c:[{type:'number', name:'a', id:'u2'}, {type:'enm', name:'b', "
         "id:'u3', values:{type:'static', map:{'7':'small'}}}]}",
         false, false, false, "comboView label=s width=5 sorted=1 strict=1 values"},
        {"{type:'union', name:'s', id:'u1', opt:1, c:[{type:'enm', name:'a', id:'u2', values:{type:'static', "
         "map:{'1':'red'}}}]}",
         false, false, false, "wrappedView label=s"},
        {"{type:'union', name:'s', id:'u1', c:[{type:'enm', name:'a', id:'u2', values:{type:'static', "
         "map:{'1':'red'}}}]}",
         true, false, false, "convertorView label=s width=5 lines=1"},
        // A separate pair: the elements' own editors side by side.
        {"{type:'tuple', name:'s', separate:1, sep:':', c:[{type:'number', name:'a', id:'u1'},"
         "{type:'number', name:'b', id:'u2'}]}",
         false, false, false, "tupleView label=s sep=: compact=0 left=1"},
        {"{type:'tuple', name:'s', separate:1, compact:1, right:1, c:[{type:'number', name:'a', id:'u1'},"
         "{type:'ipaddr', name:'b', id:'u2'}]}",
         true, false, false, "tupleView label=s sep=/ compact=1 left=0"},
        {"{type:'tuple', name:'s', separate:1, c:[{type:'number', name:'a', id:'u1'}, {type:'number', name:'b', "
         "id:'u2'}, {type:'number', name:'c', id:'u3'}]}",
         false, false, false, "textView label=s width=17 lines=1"},
        {"{type:'community', name:'s', id:'u1', highid:'u2'}", false, false, false,
         "comboView label=s width=5 sorted=0 strict=0 values"},
        {"{type:'numberlist', name:'s', id:'U1'}", false, false, false, "textView label=s width=22 lines=1"},
        {"{type:'numberrangelist', name:'s', id:'U1'}", true, false, false, "convertorView label=s width=5 lines=1"},
        {"{type:'multinumber', name:'s', id:'U1', c:[{type:'number'}]}", false, false, false,
         "listView label=s min=0 max=256 hideonempty=0"},
        {"{type:'multiipaddr', name:'s', id:'U1', c:[{type:'ipaddr'}]}", false, true, false,
         "listView label=s min=4294967295 max=0 hideonempty=0"},
        {"{type:'multi', name:'s', id:'M1', c:[{type:'tuple', c:[{type:'number', name:'a', id:'u1'},"
         "{type:'string', name:'b', id:'s2'}]}]}",
         false, false, false, "listView label=s min=0 max=256 hideonempty=0"},
        {"{type:'multituple', name:'s', c:[{type:'multiipaddr', name:'d', id:'U1', c:[{type:'ipaddr'}]},"
         "{type:'multinumber', name:'m', id:'U2', c:[{type:'number'}]}]}",
         false, false, false, "listView label=s min=0 max=256 hideonempty=0"},
        {"{type:'multitristate', name:'s', id:'u1', maskid:'u2', c:[{type:'tristate', values:{type:'static', "
         "map:{'0':'a', '1':'b'}}}]}",
         false, false, false, "listView label=s min=0 max=256 hideonempty=0"},
        {"{type:'multinumber', name:'s', id:'U1', showdef:1, c:[{type:'number'}]}", false, false, false,
         "optEditView label=s postfix= showdef=0"},
        {"{type:'multinumber', name:'s', id:'U1', showdef:1, c:[{type:'number'}]}", true, false, false,
         "optView label=s"},
        {"{type:'hyperlink', name:'s', id:'u1', path:[30, 0]}", false, false, false,
         "convertorView label=s width=5 lines=1"},
        {"{type:'bool', name:'s', id:'b1'}", false, false, false, "boolEditView label=s"},
        {"{type:'bool', name:'s', id:'b1'}", false, true, false, "boolView label=s"},
        {"{type:'bool', name:'s', id:'b1'}", false, false, true, "placeholder"},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_TRUE(t.realized) << c.node;
        Skin skin;
        Skin* entry = skin.addChild(string("s"));
        // A second source of read-only beside the form's flag. Some kinds, such as the private
        // secret and the password, then show nothing at all.
        entry->ro = c.skinReadOnly;
        entry->hidden = c.skinHidden;
        // Needed for the rows that make no recorded view: their log does not grow, and the last
        // entry would belong to the row before.
        const uint32_t before = standInLog().size();
        Reference<IView> view(t.slot("s")->createView(&skin, t.record, c.formReadOnly));
        EXPECT_EQ(*c.recipe != 0, view.get() != nullptr) << c.node;
#ifndef _WIN32
        std::string made;
        // A placeholder leaves no entry in the log and is known by its behaviour: the view exists,
        // is not visible and still gives its value.
        if (std::string(c.recipe) == "placeholder")
            made = view && !view->isVisible() && view->getValue() ? "placeholder" : "";
        else if (standInLog().size() > before)
            made = text(standInLog()[standInLog().size() - 1].recipe);
        EXPECT_EQ(c.recipe, made) << c.node;
#else
        // The real view makes its windows and loads the record.
        (void)before;
        if (view) {
            // The title is made before the editor, because the editor is given the title's window.
            Reference<IWindow> title(view->createTitle());
            IWindow* editor = view->createEditor(title.get());
            // One return value is not a window but a sign that the title itself is the field. It
            // may not be held or released like a window.
            Reference<IWindow> held(editor != TITLE_IS_FIELD ? editor : nullptr);
            view->load();
            // The picture and the dump frame their box in a pane of their
            // own; the dump's caption sits above its box, not beside it.
            const std::string recipe(c.recipe);
            // Both kinds draw inside a box of their own. The picture has a title beside it, the
            // dump has none.
            if (recipe.rfind("qrView", 0) == 0 || recipe.rfind("packetView", 0) == 0) {
                EXPECT_NE(nullptr, held.get()) << c.node;
                EXPECT_EQ(recipe.rfind("qrView", 0) == 0, title.get() != nullptr) << c.node;
                // Loading alone must not count as an edit.
                EXPECT_FALSE(view->isModified()) << c.node;
            }
        }
#endif
    }
}

TEST(WrapperSlots, OptionalValueStates)
{
    // The slot inside is given directly, not in a list, and it brings the only field. The wrapper
    // adds a byte for the state in front of the value.
    Typed t("{type:'opt', name:'o', c:{type:'number', id:'u1'}}");
    ASSERT_TRUE(t.realized);
    SOpt* opt = static_cast<SOpt*>(t.slot("o"));
    ASSERT_NE(nullptr, opt);
    ASSERT_NE(nullptr, opt->innerSlot());
    EXPECT_GT(opt->innerSlot()->offset, opt->offset) << "the inner value lies after the state";
    // References into the record, so the checks after each unpack look at the live bytes.
    unsigned char& state = t.value<unsigned char>("o");
    uint32_t& inner = *reinterpret_cast<uint32_t*>(t.record->bytes() + opt->innerSlot()->offset);
    struct Step {
        const char* what;
        bool wirePresent;
        uint32_t wire;
        unsigned char state;
        uint32_t value;
        const char* shown;
        bool packed;
    };
    // The second step follows the first on the same record. The old 7 stays in the inner value,
    // but the state says it is absent, so it is neither shown nor sent.
    const Step steps[] = {
        {"present", true, 7, OPT_SET, 7, "7", true},
        {"absent", false, 0, OPT_ABSENT, 7, "", false},
    };
    for (const Step& s : steps) {
        nv::message in;
        if (s.wirePresent)
            in.set(nv::u32_id(1), s.wire);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(s.state, state) << s.what;
        EXPECT_EQ(s.value, inner) << s.what;
        EXPECT_EQ(s.shown, text(opt->toString(t.record))) << s.what;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        EXPECT_EQ(s.packed, out.has(nv::u32_id(1))) << s.what;
    }
    // A value from the defaults message is kept but not sent; setting it
    // makes it the object's own.
    nv::message defaults;
    defaults.set(nv::u32_id(1), 9u);
    // The wrapper's field is given the address of the state and has to find the inner value from
    // there.
    opt->getField()->unpackDefault(defaults, &state);
    EXPECT_EQ(OPT_DEFAULT, state);
    EXPECT_EQ(9u, inner);
    nv::message out;
    t.type.getPacker()->pack(out, t.record);
    // A value that is only the device's default must not be sent as if the user had chosen it,
    // although the record now holds 9.
    EXPECT_FALSE(out.has(nv::u32_id(1)));
    const uint32_t mine = 11;
    // One call writes the value and the state together. Writing just the value would leave it
    // marked as a default and unsent.
    opt->getField()->set(&state, &mine);
    EXPECT_EQ(OPT_SET, state);
    nv::message again;
    t.type.getPacker()->pack(again, t.record);
    EXPECT_EQ(11u, again.get(nv::u32_id(1), 0));
}

TEST(WrapperSlots, OwnFieldsRefusalsAndNesting)
{
    struct Case {
        const char* slots;
        bool kept;
        const char* logged;
    };
    // A wrapper needs a field from somewhere: its own id or, for "opt" and "not", the inner
    // slot's. A second inner slot is reported and ignored, while a missing inner field or too deep
    // a nesting costs the whole slot. The limit on the depth keeps a long chain in a node from
    // using up the stack.
    const Case cases[] = {
        {"{type:'opt', name:'o', id:'b2', c:{type:'number', id:'u1'}}", true, nullptr},
        {"{type:'opt', name:'o', c:{type:'number'}}", false, "opt <o> wraps a slot without a field"},
        {"{type:'opt', name:'o'}", false, "slot <o> has no id"},
        {"{type:'not', name:'o'}", false, "slot <o> has no id"},
        {"{type:'not', name:'o', c:{type:'number', id:'u1'}}", true, nullptr},
        {"{type:'opt', name:'o', id:'b2', c:{type:'number', id:'u1'}, c:{type:'number', id:'u3'}}", true,
         "second inner slot for <o>"},
        {"{type:'opt', name:'o', c:{type:'opt', c:{type:'opt', c:{type:'opt', c:{type:'opt', c:{type:'opt', c:"
         "{type:'opt', c:{type:'opt', c:{type:'opt', c:{type:'opt', c:{type:'opt', c:{type:'opt', c:{type:'opt', "
         "c:{type:'opt', c:{type:'opt', c:{type:'opt', c:{type:'opt', c:{type:'number', id:'u1'}}}}}}}}}}}}}}}}}}",
         false, "nested too deep"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Typed t(c.slots);
        ASSERT_TRUE(t.realized) << c.slots;
        EXPECT_EQ(c.kept, t.slot("o") != nullptr) << c.slots;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.slots;
        }
    }
    // With an id of its own, the state travels in a field. The inner slot is then independent and
    // packs itself.
    Typed own("{type:'opt', name:'o', id:'b2', c:{type:'number', id:'u1'}}");
    nv::message in;
    in.set(nv::bool_id(2), true);
    in.set(nv::u32_id(1), 5u);
    own.type.getPacker()->unpack(in, own.record);
    EXPECT_EQ(1, own.value<unsigned char>("o")) << "the state is the bool field";
    nv::message out;
    own.type.getPacker()->pack(out, own.record);
    EXPECT_TRUE(out.has(nv::bool_id(2)));
    EXPECT_EQ(5u, out.get(nv::u32_id(1), 0)) << "the inner slot packs itself";
}

TEST(WrapperSlots, NegationShowsABangBeforeTheInnerValue)
{
    // The first negation wraps a number and shows a "!" before it. The second has nothing inside
    // and shows its own state as "yes" or "no".
    Typed t("{type:'not', name:'n', id:'b2', c:{type:'number', id:'u1'}}, {type:'not', name:'plain', id:'b3'}");
    ASSERT_TRUE(t.realized);
    struct Case {
        bool negated;
        uint32_t number;
        const char* shown;
    };
    const Case cases[] = {{true, 5, "!5"}, {false, 5, "5"}};
    for (const Case& c : cases) {
        nv::message in;
        in.set(nv::bool_id(2), c.negated);
        in.set(nv::bool_id(3), c.negated);
        // The number is sent in both cases. Negation does not replace the value, it only stands
        // beside it.
        in.set(nv::u32_id(1), c.number);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.shown, text(t.slot("n")->toString(t.record)));
        EXPECT_EQ(c.negated ? "yes" : "no", text(t.slot("plain")->toString(t.record)));
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // The fallback is the opposite of what is expected, so a field left out fails the check
        // for either value.
        EXPECT_EQ(c.negated, out.get(nv::bool_id(2), !c.negated));
        EXPECT_EQ(c.number, out.get(nv::u32_id(1), 0));
    }
    EXPECT_NE(nullptr, t.slot("n")->filterFactory());

    // An inner slot without a convertor leaves the negation without text,
    // view or column instead of stopping.
    Typed bare("{type:'not', name:'n', id:'b2', c:{type:'comment'}}");
    ASSERT_NE(nullptr, bare.slot("n"));
    EXPECT_EQ("", text(bare.slot("n")->toString(bare.record)));
    EXPECT_EQ(nullptr, bare.slot("n")->createColumn());
}

// A flag that keeps what it was made with.
class NamedFlag : public IFlag {
public:
    // Takes the letter, the name and the band, which is what the tests look at.
    NamedFlag(char l, const string& n, int b) : letter(l), name(n), band(b) {}
    // Draws nothing and reports no width, as the tests have no device context to paint on.
    int paint(IDC*, const Point&) override { return 0; }
    string getName() override { return name; }
    // The colour asked for is not kept. Row colours are tested through the record and not through
    // its flags.
    Color getColor() override { return Color(); }
    char getLetter() override { return letter; }
    string getText() override { return name; }
    // Gives back the band, by which a test can see which place in the row a flag was meant for.
    int getValue() override { return band; }
    char letter;
    string name;
    int band;
};

// Has the form the flag maker needs and drops the colour. Installed by a test, it makes flags
// whose names can be read back as text.
IFlag* namedFlag(char letter, const string& name, const Color&, int band) { return new NamedFlag(letter, name, band); }

TEST(FlagSlots, BoolsFromTheirFields)
{
    struct Case {
        const char* node;
        bool wireBool;
        uint32_t wireNumber;
        bool value;
    };
    // A bit is given by its number: bit:4 tests 0x10, so 0x08, which is bit 3, does not count.
    // "inv" turns the result round after that, for a bit as for a plain bool. A number field
    // without "bit" is true for 1.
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
        // Both fields are in each message. A row that reads the wrong one would mostly find a
        // value that does not suit it.
        in.set(nv::bool_id(1), c.wireBool);
        in.set(nv::u32_id(2), c.wireNumber);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.value, t.value<bool>("b")) << c.node;
    }
    // No message is unpacked here, so the value can only come from "def".
    Typed def("{type:'bool', name:'b', id:'b1', def:1}");
    EXPECT_TRUE(def.value<bool>("b")) << "constructed with its default";
}

// Four slots without ids or names: each kind knows its own standard field. Together they decide a
// row's flags, its colour and whether it can be edited.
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
    // The flags are listed by place, and a place without a flag gives an empty name, as in
    // "enabled,,default". Disabled outranks invalid, in the text and in the colour: that row is
    // grey and not red. A dynamic row is read-only and shows "dynamic" where "enabled" would
    // stand.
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
        // The fields are set in every row, also to false, as the same record is used again and
        // must not keep a state from the row before.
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
    // Packs the record as the last row left it. What matters is which fields are there, not their
    // values.
    t.type.getPacker()->pack(out, t.record);
    EXPECT_TRUE(out.has(nv::bool_id(STD_DISABLED))) << "enable is sent " << out.fieldCount();
    EXPECT_FALSE(out.has(nv::bool_id(STD_INACTIVE))) << "invalid is only read";
    setFlagMaker(previous);
}

// Writes a record's flags as one line: the names divided by commas, each followed by "/" and its
// letter if it has one. A flag whose condition is not met keeps its name and has no letter, so
// "hot" and "hot/H" are the two states.
std::string flagText(GenericObject* record)
{
    vector<IFlag*> flags;
    record->getFlags(flags);
    std::string shown;
    for (uint32_t i = 0; i < flags.size(); ++i) {
        shown += i ? "," : "";
        shown += text(flags[i]->getName());
        // A letter of 0 means none. Adding it would put a zero byte into the text and spoil the
        // comparison.
        if (flags[i]->getLetter())
            shown += std::string("/") + flags[i]->getLetter();
    }
    return shown;
}

TEST(FlagSlots, AnInactiveRecordCountsAsModified)
{
    Typed t("{type:'active', name:'s'}");
    ASSERT_TRUE(t.realized);
    Skin skin;
    Reference<IView> view(t.slot("s")->createView(&skin, t.record, false));
    ASSERT_NE(nullptr, view.get());
    EXPECT_FALSE(view->isModified()) << "a new record is active";
    // Written to the record behind the view's back, with no load and no edit. The answer must
    // therefore come from the record's value itself.
    t.value<bool>("s") = false;
    EXPECT_TRUE(view->isModified());
}

// An "active" slot always reads the device's own disabled flag, inverted:
// an "id" in its descriptor names no field of its own (unlike "enable"),
// so a record's other bools never decide whether it is active.
TEST(FlagSlots, AnActiveSlotReadsTheDisabledFlagWhateverItsId)
{
    struct Case {
        const char* slot;
        bool hasDisabled, disabled, field2;
        bool active;
    };
    // Bool field 2 is chosen so that reading it would give the wrong answer: in the first row it
    // is false and the slot is active because "disabled" is false. The last two rows turn this
    // round for "enable", whose value is exactly that of field 2.
    const Case cases[] = {
        {"{type:'active', name:'s', id:'b2'}", true, false, false, true},
        {"{type:'active', name:'s', id:'b2'}", true, true, true, false},
        {"{type:'active', name:'s', id:'b2'}", false, false, false, true},
        {"{type:'active', name:'s'}", true, true, true, false},
        // The enable slot's id does name its field.
        {"{type:'enable', name:'s', id:'b2'}", true, false, false, false},
        {"{type:'enable', name:'s', id:'b2'}", true, true, true, true},
    };
    for (const Case& c : cases) {
        Typed t(c.slot);
        ASSERT_TRUE(t.realized) << c.slot;
        nv::message in;
        // The third row leaves the field out altogether. A record the device says nothing about
        // keeps its first state, active.
        if (c.hasDisabled)
            in.setBool(STD_DISABLED, c.disabled);
        in.setBool(2, c.field2);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.active, t.value<bool>("s")) << c.slot << " disabled " << c.disabled << " bool 2 " << c.field2;
    }
}

TEST(FlagSlots, FlagsByValueAndBand)
{
    FlagMaker previous = setFlagMaker(namedFlag);
    struct Case {
        const char* slots;
        uint32_t wire; // u32 field 1 (and bool field 2 when not 0)
        const char* flags;
    };
    // A flag with "val" compares the number, and "inv" turns the answer round: 3 against val:3
    // then gives no letter. Two flags of one band share a place, taken by the one that has a
    // letter. A numflag names its values by key or, in a list, by position, so 0 is "zero"; x
    // names all the rest.
    const Case cases[] = {
        {"{type:'flag', name:'hot', id:'b2', hint:'H'}", 1, "hot/H"},
        {"{type:'flag', name:'hot', id:'b2', hint:'H'}", 0, "hot"},
        {"{type:'flag', name:'three', id:'u1', val:3, hint:'T', inv:1}", 3, "three"},
        {"{type:'flag', name:'three', id:'u1', val:3, hint:'T'}", 3, "three/T"},
        {"{type:'flag', name:'three', id:'u1', val:3, hint:'T'}", 4, "three"},
        // One band: the first lettered flag keeps its place.
        {"{type:'flag', name:'a', id:'u1', val:1, hint:'A', band:5}, {type:'flag', name:'b', id:'u1', val:1, hint:'B',"
         " band:5}",
         1, "a/A"},
        {"{type:'flag', name:'a', id:'u1', val:1, hint:'A', band:5}, {type:'flag', name:'b', id:'u1', val:0, hint:'B',"
         " band:5}",
         0, "b/B"},
        {"{type:'numflag', name:'n', id:'u1', c:{'1':['one','O'], '4':['four','F'], x:['five']}}", 4, "four/F"},
        {"{type:'numflag', name:'n', id:'u1', c:{'1':['one','O'], '4':['four','F'], x:['five']}}", 5, "five"},
        {"{type:'numflag', name:'n', id:'u1', c:[['zero','Z'], ['one']]}", 0, "zero/Z"},
        {"{type:'numflag', name:'n', id:'u1', c:{'1':['one','O']}}", 9, ""},
        {"{type:'numflag', name:'n', id:'u1', band:3, c:{'1':['one','O']}}", 9, ""},
    };
    for (const Case& c : cases) {
        Typed t(c.slots);
        ASSERT_TRUE(t.realized) << c.slots;
        nv::message in;
        in.set(nv::u32_id(1), c.wire);
        // The bool follows the number, so one column of the table serves both for flags on field 1
        // and on field 2.
        in.set(nv::bool_id(2), c.wire != 0);
        t.type.getPacker()->unpack(in, t.record);
        EXPECT_EQ(c.flags, flagText(t.record)) << c.slots << " " << c.wire;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // Nothing is sent at all: the counting covers each field and not just the two used here.
        EXPECT_EQ(0u, out.fieldCount()) << "flags are only read: " << c.slots;
    }
    // An unnamed value gets a grey flag without a letter in its slot's band,
    // whatever band another slot asked for first.
    for (uint32_t b : {3u, 7u}) {
        Typed band("{type:'numflag', name:'n', id:'u1', band:" + std::to_string(b) + ", c:{'1':['one','O']}}");
        nv::message in;
        in.set(nv::u32_id(1), 9u);
        band.type.getPacker()->unpack(in, band.record);
        vector<IFlag*> flags;
        band.record->getFlags(flags);
        ASSERT_EQ(1u, flags.size()) << "band " << b;
        EXPECT_EQ(0, flags[0]->getLetter()) << "band " << b;
        // The flag made for the tests returns its band as its value, which is how the band can be
        // read here.
        EXPECT_EQ(b, static_cast<uint32_t>(flags[0]->getValue())) << "band " << b;
    }
    // The default is 4 and no message arrives, so the flag of a new record comes from "def" alone.
    Typed def("{type:'numflag', name:'n', id:'u1', def:4, c:{'4':['four','F']}}");
    EXPECT_EQ("four/F", flagText(def.record)) << "constructed with its default";
    EXPECT_TRUE(def.slot("n")->isReadOnly());
    setFlagMaker(previous);
}

// A form that records what the editor builder does with it.
class FormPane : public IObjectPane {
public:
    // Each controller writes down what it is asked to do, with its own number in front, so one log
    // shows which controller got which view.
    class Controller : public IConditionController {
    public:
        Controller(FormPane* pane, int number) : pane(pane), number(number) {}
        // Views are logged by name. The name is looked up in the pane, so the view must have been
        // added before it is governed.
        void govern(IView* view) override { pane->log.push_back(tag() + "govern " + pane->nameOf(view)); }
        void watch(IView* view, Predicate*) override { pane->log.push_back(tag() + "watch " + pane->nameOf(view)); }
        // The next controller in a chain comes from the pane as well. It therefore gets the next
        // number and is deleted with the others.
        IConditionController* next(bool hidedynamicly) override { return pane->conditionController(hidedynamicly); }
        std::string tag() const { return "c" + std::to_string(number) + " "; }
        FormPane* pane;
        int number;
    };
    // The controllers belong to the pane and live as long as it does, so the editor builder may
    // keep pointers to them while it works.
    ~FormPane() override
    {
        for (Controller* c : controllers)
            delete c;
    }
    void addView(const char* name, IView* view, const string&) override
    {
        // Two lists with different tasks: this one finds a view's name, the other keeps the view
        // alive until the pane ends. The name may be null and is then taken as empty.
        named.push_back({view, name ? name : ""});
        held.push_back(Reference<IView>(view));
        log.push_back(std::string("view ") + (name ? name : ""));
    }
    // Not logged, as none of the expected logs asks for it.
    void addPersistent(void*) override {}
    void tab(const string& caption) override { log.push_back("tab " + text(caption)); }
    void separator() override { log.push_back("separator"); }
    IConditionController* conditionController(bool hidedynamicly) override
    {
        // The number is the count before the new one is added, so the controllers are c0, c1 and
        // so on in the order they were made.
        controllers.push_back(new Controller(this, static_cast<int>(controllers.size())));
        log.push_back(controllers.back()->tag() + (hidedynamicly ? "made hidedynamicly" : "made"));
        return controllers.back();
    }
    std::string nameOf(IView* view) const
    {
        for (const auto& n : named)
            if (n.first == view)
                return n.second;
        // For a view that was never added. In a log it stands out and does not stop the test.
        return "?";
    }
    std::string joined() const
    {
        // Joins the entries by "|" into one line, so a whole form can be compared as a text and a
        // failure shows it complete.
        std::string all;
        for (const std::string& l : log)
            all += (all.empty() ? "" : "|") + l;
        return all;
    }
    std::vector<std::pair<IView*, std::string>> named;
    std::vector<Reference<IView>> held;
    std::vector<Controller*> controllers;
    std::vector<std::string> log;
};

TEST(Editor, ViewsTabsConditionsAndControllers)
{
    // kind steers "dyn" (dynamic: shown while kind is 1) and, through the
    // chain, "more"; "gone" is hidden for good on this device, "locked"
    // is read-only while kind is not 2.
    Typed t("{type:'number', name:'kind', id:'u1'},"
            " {type:'cond', name:'dyn', oron:'more', c:[{on:'kind', pred:{type:'number', value:[1]}}]},"
            " {type:'cond', name:'more', hidedynamicly:1, c:[{on:'kind', pred:{type:'number', value:[3]}}]},"
            " {type:'cond', name:'never', hide:1, c:[{pred:{type:'bool', value:0}}]},"
            " {type:'cond', name:'lock', makero:1, c:[{on:'kind', pred:{type:'number', value:[2]}}]},"
            " {type:'string', name:'dyn', id:'s2', on:'dyn'}, {type:'string', name:'gone', id:'s3', on:'never'},"
            " {type:'string', name:'locked', id:'s4', on:'lock'}, {type:'opt', name:'o', c:{type:'number', id:'u5'}}");
    ASSERT_TRUE(t.realized);
    Skin skin;
    // A tab and a separator belong to the skin and not to the type. Each has to appear in the log
    // just before the view it was set on.
    skin.addChild(string("dyn"))->tab = string("Advanced");
    skin.addChild(string("locked"))->separator = true;
    struct Case {
        bool readOnly;
        const char* log;
    };
    // The two logs differ in one entry: a read-only form has no "c0 govern dyn". The view of
    // "gone" is never made in either. Two controllers come first, for the conditions whose result
    // can change, and c2 is made as the next link of the chain.
    const Case cases[] = {
        {false, "c0 made|c1 made hidedynamicly|view kind|tab Advanced|view dyn|separator|view locked|view o|"
                "c0 govern dyn|c0 watch kind|c2 made hidedynamicly|c2 watch kind|c1 watch kind"},
        {true, "c0 made|c1 made hidedynamicly|view kind|tab Advanced|view dyn|separator|view locked|view o|"
               "c0 watch kind|c2 made hidedynamicly|c2 watch kind|c1 watch kind"},
    };
    for (const Case& c : cases) {
        // A new pane for each pass, so the numbers of the controllers start at c0 again.
        FormPane pane;
        t.type.buildEditor(&skin, &pane, t.record, c.readOnly);
        EXPECT_EQ(c.log, pane.joined()) << c.readOnly;
    }
}

} // namespace

// A grid list keeps maxsize entries and travels as (index, value) pairs of
// the entries that are not 0; its form shows one editor per named index.
TEST(MultiSlots, GridListTravelsAsSparsePairs)
{
    // Three indexes have names, and the last, 7, lies beyond the four entries that maxsize allows.
    Typed t("{type:'gridmultinumber', name:'n', id:'U1', maxsize:4, "
            "values:{type:'static', map:{'0':'first', '2':'third', '7':'beyond'}}, c:[{type:'number'}]}");
    ASSERT_TRUE(t.realized);
    Slot* s = t.slot("n");
    ASSERT_NE(nullptr, s);
    EXPECT_EQ("0, 0, 0, 0", text(s->toString(t.record))) << "a new record holds every entry";
    // Three whole pairs and one word left over: entry 1 is 5, entry 3 is 7, the pair 9, 9 falls
    // outside, and the 2 at the end is ignored.
    nv::message in;
    // Index 9 is beyond maxsize and the odd last word has no partner.
    for (uint32_t v : {1u, 5u, 3u, 7u, 9u, 9u, 2u})
        in.mutableU32Array(nv::u32_array_id(1).key()).add(v);
    t.type.getPacker()->unpack(in, t.record);
    EXPECT_EQ("0, 5, 0, 7", text(s->toString(t.record)));
    nv::message out;
    t.type.getPacker()->pack(out, t.record);
    const vector<uint32_t>& pairs = out.u32Array(nv::u32_array_id(1).key());
    // Entries 0 and 2 are 0 and are not sent. Two pairs make the four words, in the order of their
    // indexes.
    ASSERT_EQ(4u, pairs.size());
    EXPECT_EQ(1u, pairs[0]);
    EXPECT_EQ(5u, pairs[1]);
    EXPECT_EQ(3u, pairs[2]);
    EXPECT_EQ(7u, pairs[3]);

    FormPane pane;
    Skin skin;
    // Room for more views than can be made, so the count below is not limited by it.
    Views views(8);
    s->addView(&skin, &pane, t.record, false, views);
    EXPECT_EQ(2u, pane.named.size()) << "named indexes within maxsize";

    // The size in the node is a number from outside. It is cut to the slot's own limit before
    // memory is taken for it.
    Typed huge("{type:'gridmultinumber', name:'n', id:'U1', maxsize:4000000000, c:[{type:'number'}]}");
    ASSERT_NE(nullptr, huge.slot("n"));
    EXPECT_EQ(SGridMultiNumber::MAX_ENTRIES, huge.value<vector<uint32_t>>("n").size())
        << "maxsize is bounded before anything is made";
    nv::message distant;
    // An index far beyond the list must be dropped. Making the list long enough for it would take
    // gigabytes, and the size checked last shows that it was not done.
    distant.mutableU32Array(nv::u32_array_id(1).key()).add(4000000000u);
    distant.mutableU32Array(nv::u32_array_id(1).key()).add(1);
    huge.type.getPacker()->unpack(distant, huge.record);
    EXPECT_EQ(SGridMultiNumber::MAX_ENTRIES, huge.value<vector<uint32_t>>("n").size());
}

// A number table's words are the raw image of rows of its embedded type:
// each row takes the next record's worth of bytes, the last one what is
// left; only plain numbers may be columns.
TEST(MultiSlots, NumberTableRowsFromRawWords)
{
    struct Case {
        const char* columns;
        std::vector<uint32_t> words;
        const char* rows; // each row's columns, rows separated by "; "
    };
    // Two columns make rows of eight bytes, so three words are one whole row and half of another,
    // whose second column keeps its default, 88. A 64-bit column takes two words: 5, 0 is 5, and
    // the 6 alone fills only the lower half of the last row.
    const Case cases[] = {
        {"{type:'number', name:'a', def:77}, {type:'number', name:'b', def:88}", {1, 2, 3}, "1 2; 3 88"},
        {"{type:'number', name:'a'}, {type:'number', name:'b'}", {1, 2, 3, 4}, "1 2; 3 4"},
        {"{type:'number', name:'a'}", {}, ""},
        {"{type:'bignumber', name:'a'}", {5, 0, 6}, "5; 6"},
        // Texts would be made from device bytes: no rows at all.
        {"{type:'number', name:'a'}, {type:'string', name:'b'}", {1, 2, 3}, ""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Typed t((std::string("{type:'numbertable', name:'n', id:'U1', c:[") + c.columns + "]}").c_str());
        SNumberTable* s = static_cast<SNumberTable*>(t.slot("n"));
        ASSERT_NE(nullptr, s) << c.columns;
        nv::message in;
        for (uint32_t w : c.words)
            in.mutableU32Array(nv::u32_array_id(1).key()).add(w);
        t.type.getPacker()->unpack(in, t.record);
        vector<GenericObject*> rows;
        // The rows are records made for the caller, who has to release each of them, as is done at
        // the end of the loop.
        s->rows(t.record, rows);
        std::string shown;
        for (uint32_t r = 0; r < rows.size(); ++r) {
            if (r)
                shown += "; ";
            const vector<Slot*>& columns = s->embedded->getSlots();
            for (uint32_t i = 0; i < columns.size(); ++i)
                if (columns[i])
                    shown += (i ? " " : "") + text(columns[i]->toString(rows[r]));
            rows[r]->release();
        }
        EXPECT_EQ(c.rows, shown) << c.columns;
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // The words go back as they came, also where no rows could be made from them: the slot
        // keeps the array and not the rows.
        EXPECT_EQ(c.words.size(), out.u32ArraySize(nv::u32_array_id(1).key())) << c.columns;
    }
}

// A number table's view is a framed table of its rows in the embedded
// type's columns: each row is listed under the byte position where it ends
// and every load lists the record's rows again; a hidden slot or a refused
// embedded type shows nothing.
TEST(MultiSlots, NumberTableViewListsTheRowsUnderWhereTheyEnd)
{
    const char* const columns = "{type:'number', name:'a'}, {type:'number', name:'b'}";
    Typed t((std::string("{type:'numbertable', name:'n', id:'U1', c:[") + columns + "]}").c_str());
    SNumberTable* s = static_cast<SNumberTable*>(t.slot("n"));
    ASSERT_NE(nullptr, s);
    // Fills the same record again for each case, so a row left from a longer list before it would
    // show.
    const auto unpack = [&](const std::vector<uint32_t>& words) {
        nv::message in;
        // Asks for the array even when there are no words, so that the empty case goes through the
        // same field as the others and must clear the rows listed before.
        in.mutableU32Array(nv::u32_array_id(1).key());
        for (uint32_t w : words)
            in.mutableU32Array(nv::u32_array_id(1).key()).add(w);
        t.type.getPacker()->unpack(in, t.record);
    };
    Skin skin;
    Reference<IView> view(s->createView(&skin, t.record, false));
    ASSERT_TRUE(view);
    const uint32_t before = standInLog().size();
    // The table itself is made at this point and not when the view is created, so the log is
    // measured just before it.
    IWindow* title = view->createTitle(); // the view holds it
#ifndef _WIN32
    (void)title; // none: no windows here
    ASSERT_LT(before, standInLog().size());
    // The table is six rows high, whatever the number of rows in the record, which is still empty
    // here.
    EXPECT_EQ("framedTable n rows=6", text(standInLog()[standInLog().size() - 1].recipe));
#else
    (void)before;
    EXPECT_NE(nullptr, title);
    EXPECT_NE(nullptr, view->cast(TYPE_ID_TABLE_PANE));
    EXPECT_NE(nullptr, view->cast(TYPE_ID_FRAMED_PANE));
#endif
    EXPECT_FALSE(view->isEnabled()) << "shown, never edited";
    // The view gives out its row source by a type number. The cast to the concrete map is needed
    // to list the ids.
    ObjectMap* rows = static_cast<ObjectMap*>(view->cast(TYPE_ID_OBJECT_SOURCE));
    ASSERT_NE(nullptr, rows);
    // Each row's id and its columns' texts.
    const auto listed = [&] {
        std::vector<std::string> out;
        vector<uint32_t> ids;
        rows->collectIds(ids);
        for (uint32_t id : ids) {
            IObject* row = rows->findObject(id);
            std::string line = std::to_string(id) + ":";
            for (Slot* c : s->embedded->getSlots())
                if (c && row)
                    line += " " + text(c->toString(row));
            out.push_back(line);
        }
        return out;
    };
    struct Case {
        std::vector<uint32_t> words;
        std::vector<std::string> rows;
    };
    // A row of two numbers takes eight bytes, so the ids run 8, 16 and so on. With five words the
    // last row ends early, at byte 20, and its missing column shows 0. The cases go from long to
    // short to empty and back, each replacing the one before.
    const Case cases[] = {
        {{22, 4, 80, 9, 443}, {"8: 22 4", "16: 80 9", "20: 443 0"}},
        {{1, 2}, {"8: 1 2"}},
        {{}, {}},
        {{7, 8, 9, 10}, {"8: 7 8", "16: 9 10"}},
    };
    for (const Case& c : cases) {
        unpack(c.words);
        // The record changed without the view knowing. Only the load brings the list up to date.
        view->load();
        EXPECT_EQ(c.rows, listed()) << c.words.size();
    }

    Skin hiding;
    hiding.addChild(string("n"))->hidden = true;
    EXPECT_EQ(nullptr, Reference<IView>(s->createView(&hiding, t.record, false)).get());
    LogCapture log;
    // The slot itself is kept and can still carry its words; it is just the view that is refused.
    Typed refused("{type:'numbertable', name:'n', id:'U1', c:[{type:'number', name:'a'}, {type:'string', name:'b'}]}");
    ASSERT_NE(nullptr, refused.slot("n"));
    EXPECT_EQ(nullptr, Reference<IView>(refused.slot("n")->createView(&skin, refused.record, false)).get())
        << "device words never become texts";
}

// "showdef": a presence byte after the list says whether the last message
// carried it; packing is unchanged and a copy leaves the byte alone.
TEST(MultiSlots, PresenceByteFollowsTheLastMessage)
{
    // The place of the byte depends on what holds the list, so each row gives the size of that
    // type and the test reads the byte straight from the record.
    struct Case {
        const char* node;
        uint32_t key;
        void (*put)(nv::message&);
        int presenceAt; // the byte's place after the value; -1 none
    };
    // The first three lists are held in different types and the byte follows directly after each.
    // In the last one the value is just two numbers, and the key is ignored there.
    const Case cases[] = {
        {"{type:'multinumber', name:'n', id:'U1', showdef:1, c:[{type:'number'}]}", nv::u32_array_id(1).key(),
         [](nv::message& m) { m.mutableU32Array(nv::u32_array_id(1).key()).add(3); }, sizeof(vector<uint32_t>)},
        {"{type:'multinetwork', name:'n', id:'U1', maskid:'U2', showdef:1, c:[{type:'network'}]}",
         nv::u32_array_id(1).key(), [](nv::message& m) { m.mutableU32Array(nv::u32_array_id(1).key()).add(10); },
         sizeof(RangeList)},
        {"{type:'multi', name:'n', id:'M1', showdef:1, c:[{type:'number', id:'u3'}]}", nv::message_array_id(1).key(),
         [](nv::message& m) { m.mutableMessageArray(nv::message_array_id(1).key()).add(elementMessage(2, nullptr)); },
         sizeof(vector<unsigned char>)},
        // Two plain words have no room for the byte: showdef is left out.
        {"{type:'multibits', name:'n', id:'u1', maskid:'u2', showdef:1, c:[{type:'number'}]}", nv::u32_id(1).key(),
         [](nv::message& m) { m.setU32(nv::u32_id(1).key(), 1); }, -1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Typed t(c.node);
        Slot* s = t.slot("n");
        ASSERT_NE(nullptr, s) << c.node;
        EXPECT_EQ(c.presenceAt >= 0, static_cast<AMulti*>(s)->showdef) << c.node;
        // Without a presence byte the pointer is set to the value's start, so it stays inside the
        // record; the row ends before it is read.
        unsigned char* presence = t.record->bytes() + s->offset + (c.presenceAt >= 0 ? c.presenceAt : 0);
        nv::message with;
        c.put(with);
        t.type.getPacker()->unpack(with, t.record);
        EXPECT_NE("", text(s->toString(t.record))) << c.node;
        if (c.presenceAt < 0)
            continue;
        EXPECT_EQ(1, *presence) << c.node;
        GenericObject* copied = t.type.newRecord();
        copied->addRef();
        s->copy(copied, t.record);
        // The new record's byte is 0 and stays 0, though the list copied beside it came from a
        // record where it is 1. Whether a message carried the list is a fact about one record and
        // does not travel with the value.
        EXPECT_EQ(0, copied->bytes()[s->offset + c.presenceAt]) << c.node;
        copied->release();
        nv::message out;
        t.type.getPacker()->pack(out, t.record);
        // The key may be a plain field or an array, depending on the kind of list, so either way
        // of finding it will do.
        EXPECT_TRUE(out.hasField(c.key) || out.hasArray(c.key)) << c.node;
        nv::message without;
        // A message without the list but with another field in it, so that there is something to
        // unpack.
        without.setU32(nv::u32_id(9).key(), 1);
        t.type.getPacker()->unpack(without, t.record);
        EXPECT_EQ(0, *presence) << c.node;
        EXPECT_NE("", text(s->toString(t.record))) << c.node << ": the list itself is kept";
#ifndef _WIN32
        Skin skin;
        Reference<IView> view(s->createView(&skin, t.record, false));
        ASSERT_NE(nullptr, view.get()) << c.node;
        // Only the name of the view is compared, eleven characters; the rest of the recipe is
        // different for each kind.
        EXPECT_EQ("optEditView", text(standInLog()[standInLog().size() - 1].recipe).substr(0, 11)) << c.node;
#endif
    }
}

// ---- refusals ---------------------------------------------------------------------

// A slot made on another's number (a list's element, an enum's other
// value) must hold a number of at most its size: a text or a list is none
// even where it is as small (one or two pointers on a 32-bit build).
TEST(SlotRefusals, OnlyANumberFitsAnotherSlotsNumber)
{
    // The size asked for is the room the other slot has. A value may be smaller than that, but not
    // larger, and it must be a number.
    struct Case {
        const char* node;
        uint32_t bytes;
        bool fits;
    };
    // Size alone does not decide. A set is two numbers in eight bytes and does not fit eight,
    // though a 64-bit number does. For texts and lists exactly their own size is offered, so that
    // only their kind can be the reason for the refusal.
    const Case cases[] = {
        {"{type:'number', name:'n', id:'u1'}", 4, true},
        {"{type:'bool', name:'n', id:'b1'}", 4, true},
        {"{type:'bignumber', name:'n', id:'q1'}", 4, false},
        {"{type:'bignumber', name:'n', id:'q1'}", 8, true},
        {"{type:'string', name:'n', id:'s1'}", sizeof(string), false},
        {"{type:'set', name:'n', id:'u1', " LEVELS "}", 8, false},
        {"{type:'multinumber', name:'n', id:'U1', c:[{type:'number'}]}", sizeof(vector<uint32_t>), false},
        {"{type:'stringarray', name:'n', id:'S1'}", sizeof(vector<string>), false},
        // Kinds that show a number their own way: an object's id, a word of
        // flags.
        {"{type:'lookup', name:'n', path:[20, 0], src:'name', dst:'Name', val:'number'}", 4, true},
        {"{type:'numflag', name:'n', id:'u1', c:{'1':['static','S']}}", 4, true},
    };
    for (const Case& c : cases) {
        Typed t(c.node);
        ASSERT_NE(nullptr, t.slot("n")) << c.node;
        EXPECT_EQ(c.fits, t.slot("n")->valueFits(c.bytes)) << c.node;
    }
}

// A slot node that cannot be used is refused with its line; the type is
// still made and keeps its other slots. An empty line: the refusal is only
// checked, as the kind says nothing of its own.
TEST(SlotRefusals, EachRefusedSlotLeavesTheRestOfItsType)
{
    // A node that fails must not take the type with it, so each row is read together with a good
    // slot, and both outcomes are checked.
    struct Case {
        const char* node;
        const char* line;
        const char* second; // a further line, or null
    };
    // The rows go by reason: a pair with one of its two ids, an id whose letter does not fit, a
    // slot that cannot stand alone, a key missing or of the wrong kind, and an inner slot holding
    // another kind of value. The last reason matters most, since the inner slot would read the
    // list's bytes as its own type.
    const Case cases[] = {
        // A pair slot needs both ids: with one, it stays unbound.
        {"{type:'ipaddrandport', name:'n', id:'u1'}", "slot <n> has no id", nullptr},
        {"{type:'ipaddrandport', name:'n', portid:'u2'}", "slot <n> has no id", nullptr},
        {"{type:'network', name:'n', id:'u1'}", "slot <n> has no id", nullptr},
        {"{type:'network', name:'n', maskid:'u2'}", "slot <n> has no id", nullptr},
        {"{type:'network6', name:'n', id:'a1'}", "slot <n> has no id", nullptr},
        {"{type:'macnetwork', name:'n', maskid:'r1'}", "slot <n> has no id", nullptr},
        {"{type:'network', name:'n', id:'u1', maskid:'r2'}", "slot <n> has no id", nullptr},
        {"{type:'ip6addr', name:'n', ifaceid:'u2'}", "slot <n> has no id", nullptr},
        {"{type:'ip6addr', name:'n', id:'a1', ifaceid:'a2'}", "slot <n> has no id", nullptr},
        // A tristate is an element of an owner slot, never one on its own.
        {"{type:'tristate', name:'n', " LEVELS "}", "slot <n> has no id", nullptr},
        // An other-value node that makes no slot refuses the enum.
        {"{type:'enm', name:'n', id:'u1', " LEVELS ", c:[{type:'nosuchslot'}]}",
         "enm <n> has an other-value slot that makes no slot", nullptr},
        // The other value is made and shown on the enum's own number.
        {"{type:'enm', name:'n', id:'u1', " LEVELS ", c:[{type:'set'}]}",
         "enm <n> has an other-value slot that is no number", nullptr},
        {"{type:'enm', name:'n', id:'u1', " LEVELS ", c:[{type:'string', def:'x'}]}",
         "enm <n> has an other-value slot that is no number", nullptr},
        {"{type:'set', name:'n', id:'u1'}", "ERROR: sset n has no enum!", nullptr},
        // Ranges need both ends under their own key names.
        {"{type:'numberrange', name:'n', id:'u1'}", "", nullptr},
        {"{type:'numberrange', name:'n', highid:'u2'}", "", nullptr},
        {"{type:'numberrange', name:'n', id:'u1', idhigh:'u2'}", "", nullptr},
        {"{type:'integerrange', name:'n', id:'u1', highid:'u2'}", "", nullptr},
        {"{type:'numberlist', name:'n', id:'u1'}", "", nullptr},
        {"{type:'numberrangelist', name:'n'}", "", nullptr},
        // Links without their path, or keys that are not texts.
        {"{type:'hyperlink', name:'n', id:'u1'}", "hyperlink <n> has no path", "ASSERT in gen/slots:1358"},
        {"{type:'lookup', name:'n', src:'a', dst:'b', val:'c'}", "ASSERT in gen/slots:1508", nullptr},
        {"{type:'lookup', name:'n', path:[30, 0], dst:'b', val:'c'}", "ASSERT in gen/slots:1509", nullptr},
        {"{type:'lookup', name:'n', path:[30, 0], src:'a', dst:'b'}", "ASSERT in gen/slots:1509", nullptr},
        {"{type:'lookup', name:'n', path:[30, 0], src:'a', dst:3, val:'c'}", "ASSERT in gen/slots:1509", nullptr},
        // Lists without their array or element, or of two fields with one.
        {"{type:'multinumber', name:'n', id:'U1'}", "", nullptr},
        {"{type:'multinumber', name:'n', c:[{type:'number'}]}", "", nullptr},
        {"{type:'multistring', name:'n', id:'U1', c:[{type:'string'}]}", "", nullptr},
        {"{type:'multinumber', name:'n', id:'U1', c:[{type:'nosuchkind'}]}", "", nullptr},
        // Lists of addresses and of 64-bit numbers show them through their
        // element: a text's would read them as texts.
        {"{type:'multiipaddr', name:'n', id:'U1', c:[{type:'string'}]}", "list <n> has an element that is no number",
         nullptr},
        {"{type:'multibignumber', name:'n', id:'Q1', c:[{type:'string'}]}", "list <n> has an element that is no number",
         nullptr},
        // Lists of texts, byte strings and pairs too: an element of another
        // value reads theirs as its own (pointer bits, a crash, an overflow).
        {"{type:'multistring', name:'n', id:'S1', c:[{type:'number'}]}",
         "list <n> has an element that holds another kind of value", nullptr},
        {"{type:'multiraw', name:'n', id:'R1', c:[{type:'string'}]}",
         "list <n> has an element that holds another kind of value", nullptr},
        {"{type:'multinumberrange', name:'n', id:'U1', id2:'U2', c:[{type:'string'}]}",
         "list <n> has an element that holds another kind of value", nullptr},
        {"{type:'multinetwork', name:'n', id:'U1', maskid:'U2', c:[{type:'string'}]}",
         "list <n> has an element that holds another kind of value", nullptr},
        {"{type:'multinetwork6', name:'n', id:'A1', c:[{type:'network6'}]}", "", nullptr},
        {"{type:'multimacnetwork', name:'n', maskid:'R2', c:[{type:'macnetwork'}]}", "", nullptr},
        {"{type:'multibits', name:'n', id:'u1', c:[{type:'number'}]}", "", nullptr},
        {"{type:'multitristatearray', name:'n', id:'U1', c:[{type:'tristate'}]}", "", nullptr},
        // Records without their array, or whose element holds no value.
        {"{type:'multi', name:'n', c:[{type:'number', id:'u3'}]}", "", nullptr},
        {"{type:'multi', name:'n', id:'M1', c:[{type:'tuple', c:[]}]}", "", nullptr},
        // A tuple list needs a second list to pair with, and lists only.
        {"{type:'multituple', name:'n', c:[{type:'multinumber', name:'d', id:'U1', c:[{type:'number'}]}]}", "",
         nullptr},
        {"{type:'multituple', name:'n', c:[{type:'multinumber', name:'d', id:'U1', c:[{type:'number'}]},"
         "{type:'number', name:'x', id:'u2'}]}",
         "", nullptr},
        // A single union's alternatives each need a field.
        {"{type:'union', name:'n', single:1, c:[{type:'number', name:'a', id:'u2'}, {type:'number', name:'b'}]}",
         "union <n> has an alternative without a field", "ASSERT in gen/slots:"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The good slot is put behind the refused one, so the reading has to go on after the
        // refusal.
        Typed t((std::string(c.node) + ", {type:'number', name:'kept', id:'u99'}").c_str());
        EXPECT_TRUE(t.realized) << c.node;
        EXPECT_EQ(nullptr, t.slot("n")) << c.node;
        EXPECT_NE(nullptr, t.slot("kept")) << c.node;
        // Holds also for the rows with an empty line: their exact words are left open, but
        // something must have been logged.
        EXPECT_NE("", log.text()) << c.node << ": refused without a word";
        // An empty text would be found in any log, so such rows are skipped instead of passing
        // without a meaning.
        if (*c.line) {
            EXPECT_TRUE(log.contains(c.line)) << c.node << "\n" << log.text();
        }
        if (c.second) {
            EXPECT_TRUE(log.contains(c.second)) << c.node << "\n" << log.text();
        }
    }
}
