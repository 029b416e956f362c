// The descriptor type: its keywords, realize (layout, names, conditions,
// alias, colours), records and the object operations a GenericObject
// forwards to it, and references to fields by name.
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/object/object.h"
#include "foundation/block_object.h"
#include "foundation/debug_trace.h"
#include "gen/predicate/composite_predicates.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/form_plan.h"
#include "gen/type/generic_object.h"
#include "gen/type/icon_list.h"
#include "gen/type/object_map_ref.h"
#include "gen/type/slot_condition.h"
#include "gen/type/slot_list.h"
#include "gen/type/type_field_lookup.h"
#include "tests/objects/test_type.h"
#include "tests/support/log_capture.h"
#include "views/skin.h"
#include "views/slot_ref.h"
#include "tests/support/std_text.h"
#include "tests/objects/held_record.h"

namespace {

// The slot's value inside the record, as a reference that can be read and set. It is valid only
// for a slot laid out by realize, while the object lives, and for a slot that really holds a
// four-byte number.
uint32_t& u32(GenericObject* o, Slot* s) { return *reinterpret_cast<uint32_t*>(o->bytes() + s->offset); }
// The same for a text slot. The record must have been constructed, as assigning through the
// reference needs a live string there.
string& str(GenericObject* o, Slot* s) { return *reinterpret_cast<string*>(o->bytes() + s->offset); }

// ---- keywords ---------------------------------------------------------------

TEST(TypeKeys, CommonKeysAsTheReaderFindsThem)
{
    // A null text means that the key gave nothing, and an empty path stands for a type without
    // one. Values of the wrong kind are passed over: none of these rows refuses the type.
    struct Case {
        const char* node;
        const char* title;
        const char* name;
        const char* prefix;
        bool hidden, readOnly;
        uint32_t defId;
        std::vector<uint32_t> path;
        uint32_t colours;
    };
    // A definition id is read as hexadecimal after an "m", so 'm1f' gives 0x1f. A number, another
    // first letter, a bare "m" or digits that are not hexadecimal leave NO_DEF_ID. In the first
    // colour list one entry of five counts: the others have a colour without "#", no condition, no
    // object at all, or a number as condition.
    const Case cases[] = {
        {"{title:'T', name:'N', prefix:'p', hide:1, ro:2, def:'m1f', path:[20,0]}",
         "T",
         "N",
         "p",
         true,
         true,
         0x1f,
         {20, 0},
         0},
        {"{title:'a', title:'b', hide:1, hide:0}", "b", nullptr, nullptr, false, false, NO_DEF_ID, {}, 0},
        {"{title:5, name:[1], hide:'yes', ro:'1'}", nullptr, nullptr, nullptr, false, false, NO_DEF_ID, {}, 0},
        {"{def:7}", nullptr, nullptr, nullptr, false, false, NO_DEF_ID, {}, 0},
        {"{def:'x12'}", nullptr, nullptr, nullptr, false, false, NO_DEF_ID, {}, 0},
        {"{def:'m'}", nullptr, nullptr, nullptr, false, false, NO_DEF_ID, {}, 0},
        {"{path:[1,2,3,4,5,6]}", nullptr, nullptr, nullptr, false, false, NO_DEF_ID, {1, 2, 3, 4, 5, 6}, 0},
        {"{def:'mzz'}", nullptr, nullptr, nullptr, false, false, NO_DEF_ID, {}, 0},
        {"{colors:[{on:'c', color:'#ff8000'}, {on:'c', color:'red'}, {color:'#00ff00'}, 7, {on:3, color:'#1'}]}",
         nullptr,
         nullptr,
         nullptr,
         false,
         false,
         NO_DEF_ID,
         {},
         1},
        {"{unknown:1, type:'map', autorefresh:5}", nullptr, nullptr, nullptr, false, false, NO_DEF_ID, {}, 0},
        // An entry's first "on" and first "color" count, whatever follows.
        {"{colors:[{on:'c', on:5, color:'#ff0000', color:'red'}, {o:'d', color:'#2', colorx:3, on:'d'}]}",
         nullptr,
         nullptr,
         nullptr,
         false,
         false,
         NO_DEF_ID,
         {},
         2},
        {"{colors:[{on:5, on:'c', color:'#ff0000'}, {on:'c', color:'red', color:'#ff0000'}]}",
         nullptr,
         nullptr,
         nullptr,
         false,
         false,
         NO_DEF_ID,
         {},
         0},
    };
    for (const Case& c : cases) {
        Descriptor d(c.node);
        CType type;
        type.read(d.root());
        EXPECT_STREQ(c.title, type.getTitle()) << c.node;
        EXPECT_STREQ(c.name, type.getName()) << c.node;
        EXPECT_STREQ(c.prefix, type.getPrefix()) << c.node;
        EXPECT_EQ(c.hidden, type.isHidden()) << c.node;
        EXPECT_EQ(c.readOnly, type.isReadOnlyType()) << c.node;
        EXPECT_EQ(c.defId, type.getDefId()) << c.node;
        std::vector<uint32_t> path;
        // getPath may answer null, and a path has no stored length: it runs up to PATH_END.
        for (const uint32_t* p = type.getPath(); p && *p != PATH_END; ++p)
            path.push_back(*p);
        EXPECT_EQ(c.path, path) << c.node;
        EXPECT_EQ(c.colours, type.colourCount()) << c.node;
        EXPECT_FALSE(type.isRefused()) << c.node;
    }
}

// The keys that name a slot of the type, read from the node among other
// keys of their first letters ("title" and "treeon", "icons" and "iconon"):
// only the exact key counts, and a later one wins.
TEST(TypeKeys, SlotNamingKeysAsTheReaderFindsThem)
{
    // Both flags say whether the key led to a usable slot after realize. "num" is accepted and
    // "text" is not, so for duplicate keys the outcome tells which of them was taken.
    struct Case {
        const char* node;
        bool treeSlot, iconSlot;
    };
    const Case cases[] = {
        {"{title:'T', treeon:'num', icons:{'1':1}, iconon:'num'}", true, true},
        {"{iconon:'num', treeon:'num', tree:'x', title:'T', ico:1}", true, true},
        {"{treeon:'text', treeon:'num', iconon:'text', iconon:'num'}", true, true},
        {"{treeon:'num', treeon:'text', iconon:'num', iconon:'text'}", false, false},
        {"{treeo:'num', treeonx:'num', Treeon:'num', icono:'num', iconons:'num', t:'num', i:'num'}", false, false},
        {"{treeon:5, iconon:['num']}", false, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Descriptor d(c.node);
        CType type;
        type.read(d.root());
        // The slots come after the keys that name them. This works because read only keeps the
        // names and realize looks them up.
        type.add(*new NumSlot("num")).add(*new TextSlot("text"));
        ASSERT_TRUE(type.realize()) << c.node;
        EXPECT_EQ(c.treeSlot, type.getTreeOnSlot() != nullptr) << c.node;
        EXPECT_EQ(c.iconSlot, type.getIconOnSlot() != nullptr) << c.node;
        EXPECT_STREQ(strstr(c.node, "title") ? "T" : nullptr, type.getTitle()) << c.node;
    }
}

// Uses three different bytes so that a swapped order of the channels would show.
TEST(TypeKeys, ColourTextIsRedGreenBlue)
{
    Descriptor d("{colors:[{on:'c', color:'#ff8001'}]}");
    CType type;
    type.read(d.root());
    ASSERT_EQ(1u, type.colourCount());
    EXPECT_EQ(Color(0xff, 0x80, 0x01).value, type.colourAt(0).value);
}

// Colour texts in the forms strtoul reads after "#", up to eight digits; no
// digit at all is black.
TEST(TypeKeys, ColourTextsInEveryHexadecimalForm)
{
    struct Case {
        const char* text;
        Color colour;
    };
    // The digits form one number whose low 24 bits are the colour. "#FfA" is therefore 0x000ffa,
    // red 0, green 0x0f and blue 0xfa, and no short form with doubled digits. Of "#12345678" the
    // top byte 0x12 falls away, and "#12g4" stops at the g with 0x12.
    const Case cases[] = {
        {"#ff8001", Color(0xff, 0x80, 0x01)},
        {"#FfA", Color(0x00, 0x0f, 0xfa)},
        {"#12345678", Color(0x34, 0x56, 0x78)},
        {"#0x10", Color(0x00, 0x00, 0x10)},
        {"# 1f", Color(0x00, 0x00, 0x1f)},
        {"#", Color(0, 0, 0)},
        {"#zz", Color(0, 0, 0)},
        {"#12g4", Color(0x00, 0x00, 0x12)},
    };
    for (const Case& c : cases) {
        const std::string node = std::string("{colors:[{on:'c', color:'") + c.text + "'}]}";
        Descriptor d(node.c_str());
        CType type;
        type.read(d.root());
        ASSERT_EQ(1u, type.colourCount()) << c.text;
        EXPECT_EQ(c.colour.value, type.colourAt(0).value) << c.text;
    }
}

// Some of these faults lie in the node itself and others, such as a name slot that does not exist,
// depend on the slots added. The log is checked after both read and realize, so a row does not fix
// which of the two reports it.
TEST(TypeKeys, UnusableNamesAndPathsRefuseTheType)
{
    struct Case {
        const char* node;
        const char* line;
    };
    const Case cases[] = {
        {"{nameval:{type:'nosuchslot', name:'n'}}", "unknown name slot"},
        {"{path:[1,2,3,4,5,6,7]}", "path longer than a map holds"},
        {"{title:'T', nameval:'missing'}", "non existing name slot for missing in T"},
        {"{alias:'missing'}", "non existing alias slot: missing"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Descriptor d(c.node);
        CType type;
        type.read(d.root());
        EXPECT_FALSE(type.realize()) << c.node;
        EXPECT_TRUE(type.isRefused()) << c.node;
        EXPECT_TRUE(log.contains(c.line)) << c.node << "\n" << log.text();
        EXPECT_FALSE(type.realize()) << "a refused type stays refused";
    }
}

// ---- realize ----------------------------------------------------------------

TEST(TypeRealize, LaysOutRecordsAfterTheObjectAndItsType)
{
    CType type;
    NumSlot* a = new NumSlot("a", 7);
    FlagSlot* f = new FlagSlot("f");
    TextSlot* t = new TextSlot("t");
    type.add(*a).add(*f).add(*t);
    ASSERT_TRUE(type.realize());
    EXPECT_EQ(0u, a->index);
    EXPECT_EQ(2u, t->index);
    EXPECT_EQ(sizeof(GenericObject), a->offset) << "values start after the header and the type";
    EXPECT_EQ(a->offset + 4, f->offset);
    EXPECT_EQ(0u, t->offset % alignof(string));
    EXPECT_EQ(t->offset + sizeof(string), type.getRecordSize());
    EXPECT_EQ(nullptr, type.getPacker()) << "no path, no packer";

    // Declared after the type, the holder is destroyed before it, so the record goes while the
    // type that describes it still exists. The other tests keep this order too.
    Held h(type.newRecord());
    EXPECT_EQ(7u, u32(h.object, a)) << "constructed";
    EXPECT_EQ(&type, h.object->getCType());
    EXPECT_EQ(NO_OBJECT_ID, h.object->getID());
    u32(h.object, a) = 9;
    str(h.object, t) = "kept";
    h.object->setID(4);
    // A reset gives each slot its constructed value again, so the number returns to 7 and not to
    // 0, and the text becomes empty.
    h.object->setToDefaults();
    EXPECT_EQ(7u, u32(h.object, a));
    EXPECT_EQ("", text(str(h.object, t)));
    EXPECT_EQ(4u, h.object->getID()) << "the header survives a reset";
}

// Two numbers make a value area of 8 bytes, so 8 of the 64 offered are copied and that count is
// returned. The copy starts behind the header, which is why the id 3 survives.
TEST(TypeRealize, RawCopyFillsAtMostTheValueArea)
{
    CType type;
    NumSlot* a = new NumSlot("a");
    NumSlot* b = new NumSlot("b");
    type.add(*a).add(*b);
    ASSERT_TRUE(type.realize());
    Held h(type.newRecord());
    h.object->setID(3);
    // Read as two little-endian numbers, the first eight bytes are 1 and 2; the bytes not written
    // out are zero.
    const unsigned char bytes[64] = {1, 0, 0, 0, 2};
    EXPECT_EQ(8u, type.copyRaw(h.object, bytes, sizeof bytes));
    EXPECT_EQ(1u, u32(h.object, a));
    EXPECT_EQ(2u, u32(h.object, b));
    EXPECT_EQ(3u, h.object->getID());
}

// The path is what gives the type a packer, and with a packer a slot needs an id. The slot without
// one is logged and refused, but realize still succeeds.
TEST(TypeRealize, SlotsWithPathJoinThePacker)
{
    CType type;
    Descriptor d("{path:[20,0]}");
    type.read(d.root());
    NumSlot* n = new NumSlot("n");
    n->id(nv::u32_id(3));
    NumSlot* bare = new NumSlot("bare");
    type.add(*n).add(*bare);
    LogCapture log;
    ASSERT_TRUE(type.realize());
    ASSERT_NE(nullptr, type.getPacker());
    EXPECT_EQ(1u, type.getPacker()->unpackCount());
    EXPECT_TRUE(log.contains("slot <bare> has no id"));
    EXPECT_EQ(nullptr, type.slot("bare")) << "the slot without an id is refused, the type is kept";
    EXPECT_EQ(n, type.slot("n"));
}

// The packer refuses a slot only when it has no field packer, no owner and
// overrides nothing; a child or an override without an id of its own keeps
// its place and makes no field entry.
TEST(TypeRealize, OnlyASlotWithoutIdOwnerOrOverrideIsRefusedByThePacker)
{
    // The base slot always makes one entry, so entries is 2 where the second slot has an id and 1
    // where it does not, whether or not it was refused.
    struct Case {
        const char* what;
        bool id;
        bool child;
        bool overrides;
        bool refused;
        uint32_t entries; // the packer's, the base slot's included
    };
    const Case cases[] = {
        {"plain with an id", true, false, false, false, 2},   {"plain without", false, false, false, true, 1},
        {"child with an id", true, true, false, false, 2},    {"child without", false, true, false, false, 1},
        {"override with an id", true, false, true, false, 2}, {"override without", false, false, true, false, 1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CType type;
        Descriptor d("{path:[20,0]}");
        type.read(d.root());
        NumSlot* base = new NumSlot("base");
        base->id(nv::u32_id(1));
        type.add(*base);
        NumSlot* s = new NumSlot(c.overrides ? "base" : "s");
        if (c.id)
            s->id(nv::u32_id(2));
        s->overrides = c.overrides;
        if (c.child)
            type.addChild(base, s);
        else
            type.add(*s);
        ASSERT_TRUE(type.realize()) << c.what;
        EXPECT_EQ(c.refused, log.contains("has no id")) << c.what << log.text();
        const vector<Slot*>& listed = type.getSlots();
        // Looks for the pointer itself and not for the name, since the override shares the name
        // "base" with the slot it replaces.
        EXPECT_EQ(!c.refused, std::find(listed.begin(), listed.end(), s) != listed.end()) << c.what;
        EXPECT_EQ(c.entries, type.getPacker()->unpackCount()) << c.what;
        if (c.overrides)
            EXPECT_EQ(base->offset, s->offset) << c.what << ": the override takes the replaced slot's place";
    }
}

// A missing condition costs the type one slot and not its life. The name slot shows the difference
// between the two lookups: getNameSlot still answers it in the refused row, while slot("name")
// finds nothing.
TEST(TypeRealize, NamesConditionsAndAlias)
{
    struct Case {
        const char* what;
        bool missingCondition;
        bool aliasByName;
        bool commentTag;
    };
    const Case cases[] = {
        {"all found", false, true, false},
        {"the first comment slot is the alias", false, false, true},
        {"a slot on a missing cond is refused", true, false, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CType type;
        NumSlot* n = new NumSlot("n");
        TextSlot* name = new TextSlot("name");
        TextSlot* comment = new TextSlot("comment");
        // Tag 4 marks a slot as the alias and is used where no alias is named; -1 leaves the slot
        // without a usable tag, so the last row has no alias.
        comment->setTag(c.commentTag ? 4 : -1);
        name->setOn(c.missingCondition ? "nocond" : "shown");
        SlotCondition* shown = new SlotCondition("shown");
        shown->on("n", new EqualsPredicate(1));
        type.add(*n).add(*name).add(*comment).add(*shown);
        type.name("Thing", "name", nullptr);
        if (c.aliasByName)
            type.alias("comment");
        ASSERT_TRUE(type.realize()) << c.what;
        EXPECT_EQ(name, type.getNameSlot()) << c.what;
        EXPECT_EQ(c.aliasByName || c.commentTag ? comment : nullptr, type.getAliasSlot()) << c.what;
        if (c.missingCondition) {
            // The message also lists the conditions the type does have, here "shown", one to a
            // line.
            EXPECT_TRUE(log.contains("ERRROR: could not find cond <nocond> for <name>\nconds:\nshown\n")) << log.text();
            EXPECT_EQ(nullptr, type.slot("name"));
        } else {
            EXPECT_EQ(shown, name->condition()) << c.what;
            EXPECT_EQ(0u, shown->index);
        }
    }
}

// Without a named alias, the alias is the first slot tagged as one in the
// list realize leaves: after a parent's slots, overrides moved into an
// earlier place, and slots refused for a missing or a refused condition.
TEST(TypeRealize, TheAliasIsTheFirstTaggedSlotOfTheRealizedList)
{
    // Places count the holes too. In "a*?b*" slot a is refused but its place 0 stays, so the alias
    // b is at 1. In "a*b*a^" the untagged override takes place 0 and the first tag left is b at 1.
    // With the parent "pq" the override q* moves to place 1, ahead of the type's own a* at 2.
    struct Case {
        const char* what;
        const char* parent;  // the parent's slots ("" for none, null for no parent)
        const char* own;     // the type's own slots
        const char* alias;   // the alias slot's place in the realized list, "-" for none
        const char* refused; // a slot no longer found, or null
    };
    // A slot: its name's first letter, then '*' for the alias tag, '^' for
    // an override of the slot of the same letter, '?' for one on a missing
    // condition, '!' for one on a condition refused at resolve.
    const Case cases[] = {
        {"no tagged slot", nullptr, "ab", "-", nullptr},
        {"the first of two tagged slots", nullptr, "ab*c*", "1", nullptr},
        {"a tagged slot on a missing cond is refused", nullptr, "a*?b*", "1", "a"},
        {"a tagged slot on a cond refused at resolve is refused", nullptr, "ab*!c*", "2", "b"},
        {"an override takes a tagged slot's place", nullptr, "a*bca^", "-", nullptr},
        {"an override takes a tagged slot's place, a later one is the alias", nullptr, "a*b*a^", "1", nullptr},
        {"a tagged override moves before the first tagged slot", nullptr, "ab*a*^", "0", nullptr},
        {"the parent's tagged slot comes first", "p*", "a*", "0", nullptr},
        {"the own tagged slot where the parent has none", "pq", "a*", "2", nullptr},
        {"a tagged override moves into the parent's range", "pq", "a*q*^", "1", nullptr},
    };
    for (const Case& c : cases) {
        LogCapture log;
        CType parent;
        // Turns a specification into slots, one for each letter. The parent and the type share it,
        // so the same marks work for both.
        auto addSlots = [&](CType& type, const char* spec) {
            for (const char* at = spec; *at; ++at) {
                const char name[2] = {*at, 0};
                TextSlot* slot = new TextSlot(name);
                // Steps over the marks behind a letter, leaving at on the last one so that the
                // outer loop goes on with the next letter. Marks can be combined, as in "a*^".
                for (; at[1] == '*' || at[1] == '^' || at[1] == '?' || at[1] == '!'; ++at) {
                    if (at[1] == '*')
                        slot->setTag(4);
                    else if (at[1] == '^')
                        slot->overrides = true;
                    else
                        slot->setOn(at[1] == '?' ? "nocond" : "broken");
                }
                type.add(*slot);
            }
        };
        if (c.parent) {
            addSlots(parent, c.parent);
            // A parent has to be realized before a type inherits from it, because the type takes
            // over its laid-out slots.
            ASSERT_TRUE(parent.realize()) << c.what;
        }
        CType type;
        if (c.parent) {
            ASSERT_TRUE(type.inherit(&parent)) << c.what;
        }
        addSlots(type, c.own);
        // Added in each row, whether a slot uses it or not. Its term names a slot that does not
        // exist, so it is found by name and refused only when realize resolves its terms.
        SlotCondition* broken = new SlotCondition("broken");
        broken->on("missing", new EqualsPredicate(1));
        type.add(*broken);
        ASSERT_TRUE(type.realize()) << c.what;
        Slot* expected = nullptr;
        if (strcmp(c.alias, "-") != 0) {
            const uint32_t place = static_cast<uint32_t>(atoi(c.alias));
            // The place is checked before it is used, so that a wrong row fails here and does not
            // read past the end of the list.
            ASSERT_LT(place, type.getSlots().size()) << c.what;
            expected = type.getSlots()[place];
            ASSERT_NE(nullptr, expected) << c.what;
        }
        EXPECT_EQ(expected, type.getAliasSlot()) << c.what;
        if (expected) {
            EXPECT_EQ(4, expected->tag()) << c.what;
        }
        if (c.refused) {
            EXPECT_EQ(nullptr, type.slot(c.refused)) << c.what << ": refused";
        }
        EXPECT_TRUE(log.contains("no slot <missing> found for cond <broken>")) << c.what;
    }
}

// In both cases the override shares the first slot's index and offset, but only a public one takes
// its place in the list, leaving its own place 2 empty. A nonpublic one stays at 2 and the
// replaced slot stays listed at 0.
TEST(TypeRealize, OverrideTakesThePlaceAndOffsetOfTheSlotItReplaces)
{
    struct Case {
        bool nonpublic;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        CType type;
        NumSlot* first = new NumSlot("x");
        NumSlot* other = new NumSlot("y");
        NumSlot* over = new NumSlot("x");
        over->overrides = true;
        over->nonpublic = c.nonpublic;
        type.add(*first).add(*other).add(*over);
        ASSERT_TRUE(type.realize());
        EXPECT_EQ(0u, over->index);
        EXPECT_EQ(first->offset, over->offset);
        EXPECT_EQ(c.nonpublic ? first : over, type.getSlots()[0]) << c.nonpublic;
        EXPECT_EQ(c.nonpublic ? over : nullptr, type.getSlots()[2]) << c.nonpublic;
    }
}

// Every slot a type was given goes once, with the type, whether its lists
// after realize still hold exactly the slots it owns or something changed
// them: an override moved into its place, a slot refused or added after
// realize, a derived type whose list starts with its parent's slots, an
// override of no slot (owned, never listed), a slot added twice.
TEST(TypeRealize, EverySlotGivenGoesOnceWithItsType)
{
    // Each flag adds one step to the same sequence, in the order in which the test takes them:
    // derive, add an override of nothing, add a slot twice, override, realize, refuse, add late.
    struct Case {
        const char* what;
        bool derived;
        bool override;
        bool refuseAfter;
        bool addAfter;
        bool overrideOfNone;
        bool addedTwice;
    };
    const Case cases[] = {
        {"lists unchanged", false, false, false, false, false, false},
        {"override moved into its place", false, true, false, false, false, false},
        {"refused after realize", false, false, true, false, false, false},
        {"added after realize", false, false, false, true, false, false},
        {"refused, then added after realize", false, false, true, true, false, false},
        {"derived", true, false, false, false, false, false},
        {"derived, overriding its parent's slot", true, true, false, false, false, false},
        {"derived, refused and added after realize", true, false, true, true, false, false},
        {"an override of no slot", false, false, false, false, true, false},
        {"an override of no slot, then one moved into its place", false, true, false, false, true, false},
        {"derived, an override of no slot", true, false, false, false, true, false},
        {"a slot added twice", false, false, false, false, false, true},
        {"a slot added twice, then refused after realize", false, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Counts the live objects before any type of this row exists. After the block the count
        // must be the same again; a slot that nobody freed would leave it higher.
        const size_t before = BlockObject::live();
        {
            CType parent;
            parent.add(*new NumSlot("p")).add(*new TextSlot("q"));
            ASSERT_TRUE(parent.realize()) << c.what;
            // Made on the heap so that it can be deleted while the parent is still there to be
            // examined.
            CType* type = new CType;
            if (c.derived) {
                ASSERT_TRUE(type->inherit(&parent)) << c.what;
            }
            Slot* first = new NumSlot("a");
            type->add(*first).add(*new TextSlot("b"));
            if (c.overrideOfNone) {
                Slot* orphan = new NumSlot("none");
                orphan->overrides = true;
                type->add(*orphan);
                // The line is there right after add, so an override looks for the slot it replaces
                // when it is added and does not wait for realize.
                EXPECT_TRUE(log.contains("no slot <none> to override")) << c.what;
                EXPECT_EQ(nullptr, type->slot("none")) << c.what << ": never listed";
            }
            if (c.addedTwice) {
                type->add(*first);
                EXPECT_TRUE(log.contains("slot <a> added twice")) << c.what;
            }
            if (c.override) {
                // A derived type overrides the parent's "p", the others their own "a", so the
                // replaced slot belongs once to another type and once to the same one.
                Slot* over = new NumSlot(c.derived ? "p" : "a");
                over->overrides = true;
                type->add(*over);
            }
            ASSERT_TRUE(type->realize()) << c.what;
            // Refusing takes the slot out of the lists but not out of the type's ownership; the
            // type still has to free it.
            if (c.refuseAfter)
                type->refuse(first);
            if (c.addAfter)
                type->add(*new FlagSlot("late"));
            // Release and destruction follow each other on purpose: what release has let go must
            // not be let go again by the destructor.
            type->release();
            delete type;
            EXPECT_EQ(2u, parent.getSlots().size()) << c.what;
            // The override replaced "p" in the derived type's list only; the parent's own list is
            // a separate one.
            EXPECT_STREQ("p", parent.getSlots()[0]->name) << c.what << ": the parent's slots stay";
        }
        EXPECT_EQ(before, BlockObject::live()) << c.what;
    }
}

// An override shares the replaced slot's place only where its own value
// fits there: a larger one would be written past the replaced value, into
// its neighbours or past the record's end.
TEST(TypeRealize, AnOverrideWhoseValueDoesNotFitTheReplacedOneIsRefused)
{
    // The slots are made by functions and not stored in the table, because a type owns and frees
    // what it is given and each row runs twice, once for a public and once for a nonpublic
    // override.
    struct Case {
        const char* what;
        Slot* (*replaced)();
        Slot* (*over)();
        bool fits;
    };
    // Only the size counts: a one-byte flag fits where a four-byte number was, but not the number
    // where the flag was.
    const Case cases[] = {
        {"number over number", [] { return static_cast<Slot*>(new NumSlot("x")); },
         [] { return static_cast<Slot*>(new NumSlot("x", 5)); }, true},
        {"flag over number", [] { return static_cast<Slot*>(new NumSlot("x")); },
         [] { return static_cast<Slot*>(new FlagSlot("x")); }, true},
        {"number over flag", [] { return static_cast<Slot*>(new FlagSlot("x")); },
         [] { return static_cast<Slot*>(new NumSlot("x", 5)); }, false},
        // A text is larger than one byte in either build (a 32-bit build's
        // text fits where a number was).
        {"text over flag", [] { return static_cast<Slot*>(new FlagSlot("x")); },
         [] { return static_cast<Slot*>(new TextSlot("x")); }, false},
        {"text over number", [] { return static_cast<Slot*>(new NumSlot("x")); },
         [] { return static_cast<Slot*>(new TextSlot("x")); }, sizeof(string) <= sizeof(uint32_t)},
    };
    for (const Case& c : cases) {
        for (bool nonpublic : {false, true}) {
            LogCapture log;
            CType type;
            Slot* first = c.replaced();
            Slot* over = c.over();
            over->overrides = true;
            over->nonpublic = nonpublic;
            // The replaced value is the record's last: a value written past it
            // leaves the record.
            type.add(*new FlagSlot("before")).add(*first).add(*over);
            ASSERT_TRUE(type.realize()) << c.what;
            EXPECT_EQ(c.fits, log.contains("override <x> does not fit the slot it replaces") == false)
                << c.what << log.text();
            // The list starts with "before", so the replaced slot is at place 1 and the override
            // was added at place 2. Where it fits, both share one offset; where it does not, place
            // 2 becomes a hole and a search for "x" finds the first slot.
            if (c.fits) {
                EXPECT_EQ(first->offset, over->offset) << c.what;
                EXPECT_EQ(nonpublic ? first : over, type.getSlots()[1]) << c.what;
            } else {
                EXPECT_EQ(first, type.getSlots()[1]) << c.what << ": the replaced slot keeps its place";
                EXPECT_EQ(nullptr, type.getSlots()[2]) << c.what << ": the override is refused";
                EXPECT_EQ(first, type.slot("x")) << c.what;
                // The smallest replaced value is a flag of one byte, so one byte further is the
                // least distance that keeps the two apart in each refused row.
                EXPECT_GE(over->offset, first->offset + 1) << c.what << ": a place of its own";
            }
            // Made, reset and freed within the record (the sanitizer tree sees
            // any write past it).
            Held h(type.newRecord());
            h.object->setToDefaults();
        }
    }
}

// A slot named with '!' has its field traced whether or not the type's
// packer takes the field: an owner that packs its child itself, or a type
// without a path, still uses it.
TEST(TypeRealize, ABangNamedSlotIsTracedWhereverItsFieldGoes)
{
    // The three rows send the field three ways: into the type's packer, to an owner, and nowhere
    // at all. Tracing must not depend on which one it is.
    struct Case {
        const char* what;
        bool path;
        bool ownerPacksIt;
    };
    const Case cases[] = {
        {"registered with the packer", true, false},
        {"packed by its owner", true, true},
        {"type without a path", false, false},
    };
    for (const Case& c : cases) {
        CType type;
        if (c.path)
            type.setPath(20, 0, PATH_END);
        NumSlot* traced = new NumSlot("!watched");
        traced->id(nv::u32_id(4));
        NumSlot* plain = new NumSlot("plain");
        plain->id(nv::u32_id(5));
        if (c.ownerPacksIt) {
            OwnerSlot* owner = new OwnerSlot("owner");
            owner->packs = false;
            type.add(*owner);
            traced->setOwner(owner);
        }
        type.add(*traced).add(*plain);
        ASSERT_TRUE(type.realize()) << c.what;
        // Fetched once and kept, because the last check asks about the same address after release,
        // when the slot must no longer be used. There it serves only as a key.
        const void* field = traced->getField();
        ASSERT_NE(nullptr, field) << c.what;
        EXPECT_TRUE(isTraced(field)) << c.what;
        EXPECT_FALSE(isTraced(plain->getField())) << c.what;
        type.release();
        EXPECT_FALSE(isTraced(field)) << c.what << ": a released slot's field leaves the set";
    }
}

// Both keys are given the same slot in each row. The text and the flag do not hold a four-byte
// number and "missing" does not exist; the type is realized all the same and just goes without
// icon and tree slot.
TEST(TypeRealize, IconAndTreeSlotsMustHoldFourByteNumbers)
{
    struct Case {
        const char* slot;
        bool accepted;
    };
    const Case cases[] = {{"num", true}, {"text", false}, {"flag", false}, {"missing", false}};
    for (const Case& c : cases) {
        LogCapture log;
        CType type;
        type.add(*new NumSlot("num")).add(*new TextSlot("text")).add(*new FlagSlot("flag"));
        type.iconOn(c.slot).treeOn(c.slot).icon(12, 0);
        ASSERT_TRUE(type.realize()) << c.slot;
        EXPECT_EQ(c.accepted, type.getIconOnSlot() != nullptr) << c.slot;
        EXPECT_EQ(c.accepted, type.getTreeOnSlot() != nullptr) << c.slot;
        EXPECT_EQ(!c.accepted, log.contains("for iconon")) << c.slot;
        Held h(type.newRecord());
        // The tree slot's value is the parent's id. It is 0 in a fresh record, while a type
        // without a tree slot answers NO_OBJECT_ID, so 0 does not mean "no parent" here.
        EXPECT_EQ(c.accepted ? 0u : NO_OBJECT_ID, h.object->getParentID()) << c.slot;
    }
}

// A derived type goes on where its parent ends: the parent's conditions keep their indexes, the
// own ones follow, and the first own value starts at the parent's record size.
TEST(TypeRealize, DerivedTypeKeepsParentConditionsFirstAndItsHighlight)
{
    CType parent;
    NumSlot* n = new NumSlot("n");
    SlotCondition* pc = new SlotCondition("pc");
    pc->on("n", new EqualsPredicate(1));
    parent.add(*n).add(*pc);
    Descriptor pd("{highlight:'pc', name:'Rule'}");
    parent.read(pd.root());
    ASSERT_TRUE(parent.realize());

    CType child;
    ASSERT_TRUE(child.inherit(&parent));
    NumSlot* m = new NumSlot("m");
    SlotCondition* own = new SlotCondition("own");
    own->on("m", new EqualsPredicate(2));
    child.add(*m).add(*own);
    // Asks for another highlight than the parent's. The inherited one stays, so the key has no
    // effect here.
    Descriptor cd("{highlight:'own'}");
    child.read(cd.root());
    ASSERT_TRUE(child.realize());
    EXPECT_EQ(pc, child.getConditions()[0]);
    EXPECT_EQ(0u, pc->index) << "inherited conditions keep their indexes";
    EXPECT_EQ(1u, own->index);
    EXPECT_EQ(pc, child.getHighlight()) << "the parent's highlight wins";
    EXPECT_STREQ("Rule", child.getName());
    EXPECT_EQ(parent.getRecordSize(), m->offset);

    Held h(child.newRecord());
    u32(h.object, n) = 1;
    // The attribute value 2 comes from the highlight condition: it is there while n is 1 and gone
    // when n is 0. The type's own condition on m plays no part.
    EXPECT_EQ(2u, h.object->getAttrs());
    u32(h.object, n) = 0;
    EXPECT_EQ(0u, h.object->getAttrs());
    // Refused because the type already has slots. Inheriting now would push the parent's slots
    // behind offsets that were already given out.
    EXPECT_FALSE(child.inherit(&parent)) << "inherit only on an empty type";
}

// ---- object operations ------------------------------------------------------

TEST(TypeObjects, Titles)
{
    struct Case {
        const char* name; // type's name
        bool nameSlot;
        uint32_t id;
        uint32_t shown; // the name slot shows when n is 1
        const char* title;
        const char* alias;
    };
    const Case cases[] = {
        {"Rule", true, 5, 1, "Rule <r1>", "note"}, {"Rule", true, NO_OBJECT_ID, 1, "New Rule", ""},
        {"Rule", true, 5, 0, "", "note"},          {nullptr, true, NO_OBJECT_ID, 1, "New ", ""},
        {"Rule", false, 5, 1, "Rule", "note"},     {nullptr, false, 5, 1, "", "note"},
    };
    for (const Case& c : cases) {
        CType type;
        NumSlot* n = new NumSlot("n");
        TextSlot* name = new TextSlot("name");
        TextSlot* note = new TextSlot("note");
        note->setTag(4);
        SlotCondition* shown = new SlotCondition("shown");
        shown->hide = true;
        shown->on("n", new EqualsPredicate(1));
        name->setOn("shown");
        type.add(*n).add(*name).add(*note).add(*shown);
        if (c.nameSlot)
            type.name(c.name, "name", nullptr);
        else if (c.name)
            type.name(c.name, static_cast<const char*>(nullptr), nullptr);
        ASSERT_TRUE(type.realize());
        Held h(type.newRecord());
        h.object->setID(c.id);
        u32(h.object, n) = c.shown;
        str(h.object, name) = "r1";
        str(h.object, note) = "note";
        const std::string where = std::string(c.name ? c.name : "null") + " " + std::to_string(c.id);
        EXPECT_EQ(c.title, text(h.object->getName())) << where;
        EXPECT_EQ(c.alias, text(h.object->getAlias())) << where;
        // toString reads the name slot directly: it answers "r1" for a hidden name slot and for an
        // object without an id too.
        EXPECT_EQ(c.nameSlot ? "r1" : "", text(h.object->toString())) << where;
    }
}

// The form an object of a type opens: the type's layout mode, read-only by
// the caller, by the type's "ro", by its read-only condition or by a hidden
// "set" command of the skin, and the skin's button texts.
TEST(TypeObjects, FormPlansFollowTheLayoutTheReadOnlyTestsAndTheSkin)
{
    using Texts = std::vector<std::pair<uint32_t, std::string>>;
    // The texts are compared in order, so a row also fixes the sequence in which the plan lists
    // the buttons. An empty text stands for a command that the skin or the read-only state takes
    // away, such as the one for "apply:0".
    struct Case {
        const char* skin; // the type's entry is "t"; null: the type's own
        bool askedReadOnly;
        bool typeReadOnly;
        uint32_t n; // the read-only condition holds when n is 1
        bool readOnly;
        Texts texts;
    };
    const Case cases[] = {
        {nullptr, false, false, 0, false, {}},
        {nullptr, true, false, 0, true, {}},
        {nullptr, false, true, 0, true, {}},
        {nullptr, false, false, 1, true, {}},
        {"{t:{name:'T'}}", false, false, 0, false, {}},
        {"{t:{'&':{set:{name:'Save'},cancel:{name:'Close'},apply:0,remove:{name:'Drop'}}}}",
         false,
         false,
         0,
         false,
         {{1, "Save"}, {2, "Close"}, {3, ""}, {9, "Drop"}}},
        // A hidden "set" makes the form read-only: Copy and Comment go,
        // and OK keeps its text so that it still closes the form.
        {"{t:{'&':{set:0,cancel:{name:'Close'}}}}", false, false, 0, true, {{2, "Close"}, {8, ""}, {7, ""}}},
        {"{t:{'&':{set:0}}}", true, false, 0, true, {{8, ""}, {7, ""}}},
    };
    for (const Case& c : cases) {
        CType type;
        NumSlot* n = new NumSlot("n");
        type.add(*n);
        // Added in each row, so n alone switches it. The rows with n at 0 therefore test the other
        // causes without it.
        type.readOnlyCondition()->on("n", new EqualsPredicate(1));
        if (c.typeReadOnly)
            type.setReadOnly();
        ASSERT_TRUE(type.realize());
        // A value that the plan has to hand on unchanged, whatever the skin and the read-only
        // tests say.
        type.layoutMode = 2;
        Skin* skin = nullptr;
        if (c.skin) {
            skin = readSkin(reinterpret_cast<const unsigned char*>(c.skin), static_cast<uint32_t>(strlen(c.skin)));
            // The type gets the entry "t" and not the whole skin; the plan must answer that same
            // entry.
            type.attach(skin->child(string("t")));
        }
        Held h(type.newRecord());
        u32(h.object, n) = c.n;
        const ObjectFormPlan plan = planObjectForm(&type, h.object, c.askedReadOnly);
        const std::string where = std::string(c.skin ? c.skin : "no skin") + " n=" + std::to_string(c.n);
        EXPECT_EQ(2, plan.mode) << where;
        EXPECT_EQ(c.readOnly, plan.readOnly) << where;
        EXPECT_EQ(c.skin ? skin->child(string("t")) : type.getSkin(), plan.skin) << where;
        Texts texts;
        for (const FormButtonText& b : plan.buttonTexts)
            texts.emplace_back(b.id, text(b.text));
        EXPECT_EQ(c.texts, texts) << where;
        delete skin;
    }
}

TEST(TypeObjects, FlagsAndColours)
{
    const Color start = windowTextColor();
    const Color red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0);
    struct Case {
        uint32_t state;
        uint32_t flags;
        Color colour;
    };
    // The colour entry (state 3) wins over every source; among the sources
    // the later one at equal priority runs first, so the earlier one has the
    // last word.
    const Case cases[] = {
        {0, 0, start},
        {1, 1, red},
        {2, 1, blue},
        {3, 0, green},
    };
    CType type;
    NumSlot* state = new NumSlot("state");
    BandSlot* one = new BandSlot(state, 1, red);
    BandSlot* two = new BandSlot(state, 2, blue);
    SlotCondition* three = new SlotCondition("three");
    three->on("state", new EqualsPredicate(3));
    type.add(*state).add(*one).add(*two).add(*three);
    // Ties a colour to the condition "three". In state 3 neither band slot matches, so no flag is
    // given and the colour comes from this entry alone.
    type.color("three", 0);
    ASSERT_TRUE(type.realize());
    type.addFlagSource(one);
    type.addFlagSource(two);
    type.addColourSource(one, 10);
    type.addColourSource(two, 10);
    ASSERT_EQ(2u, type.colourSourceCount());
    EXPECT_EQ(two, type.colourSourceAt(0)) << "equal priority: the later comes first";
    // The same source given again with a smaller number moves to the front, ahead of both entries
    // at 10.
    type.addColourSource(one, 5);
    EXPECT_EQ(one, type.colourSourceAt(0)) << "lower priority first";
    Held h(type.newRecord());
    for (const Case& c : cases) {
        // One record goes through the states in turn. The colour is worked out anew at each call,
        // so nothing of the state before may remain.
        u32(h.object, state) = c.state;
        vector<IFlag*> flags;
        EXPECT_EQ(c.flags, h.object->getFlags(flags)) << c.state;
        if (c.state == 3)
            EXPECT_EQ(Color(0u).value, h.object->getColor().value) << "the entry's colour";
        else
            EXPECT_EQ(c.colour.value, h.object->getColor().value) << c.state;
    }
}

// Stands for the sheets' icon of a number; never dereferenced.
IIcon* iconOf(unsigned int index) { return reinterpret_cast<IIcon*>(static_cast<uintptr_t>(0x1000 + 16 * index)); }
// The numbers asked for, in order. Tests that check it clear it first.
std::vector<unsigned int> loadedIcons;
IIcon* fakeIcon(unsigned int index)
{
    loadedIcons.push_back(index);
    return iconOf(index);
}

// The keys are read as C numbers: '0x10' is 16 and '010' is octal 8. The entries 'x':6 and '9':'a'
// are dropped, as one has no number for a key and the other none for an icon. The child has no
// list of its own and answers from its parent's.
TEST(TypeObjects, IconsLoadOnFirstUseByTheIconSlotsValue)
{
    loadedIcons.clear();
    TypeIconSource previous = setTypeIconSource(fakeIcon);
    CType parent;
    NumSlot* kind = new NumSlot("kind");
    parent.add(*kind);
    Descriptor d("{iconon:'kind', icons:{'0x10':3, '7':4, '010':5, 'x':6, '9':'a'}}");
    parent.read(d.root());
    ASSERT_TRUE(parent.realize());
    CType child;
    child.inherit(&parent);
    ASSERT_TRUE(child.realize());
    Held h(child.newRecord());
    struct Case {
        uint32_t value;
        IIcon* icon;
    };
    // The value 16 comes twice, so the second time the icon must come from the list without
    // another load.
    const Case cases[] = {{16, iconOf(3)}, {7, iconOf(4)}, {8, iconOf(5)}, {9, nullptr}, {16, iconOf(3)}};
    for (const Case& c : cases) {
        u32(h.object, kind) = c.value;
        EXPECT_EQ(c.icon, h.object->getIcon()) << c.value;
    }
    EXPECT_EQ((std::vector<unsigned int>{3, 4, 5}), loadedIcons) << "each icon loads once";
    setTypeIconSource(previous);
}

// Icon numbers in every C form: plain decimal, hexadecimal, octal, what
// strtoull takes before them (a sign, spaces), up to 2^32 - 1.
TEST(TypeObjects, IconNumbersTakeTheirCForms)
{
    TypeIconSource previous = setTypeIconSource(fakeIcon);
    CType parent;
    NumSlot* kind = new NumSlot("kind");
    parent.add(*kind);
    Descriptor d("{iconon:'kind', icons:{'123456789':1, '4294967295':2, '4294967296':3, '12a':4, '+5':5, ' 6':6, "
                 "'0':7, '1':8, '0x1F':9, '017':10, '99999999999':11, '0XA0':12, '0xFFFFFFFE':13, '0x100000007':14, "
                 "'0x':15, '0xg':16}}");
    parent.read(d.root());
    ASSERT_TRUE(parent.realize());
    Held h(parent.newRecord());
    struct Case {
        uint32_t value;
        IIcon* icon;
    };
    // Keys that do not fit are dropped and not cut down: 1215752191 is what 99999999999 leaves in
    // 32 bits and 7 is what 0x100000007 leaves, and both find nothing. '12a' does not count as 12.
    // Value 0 still gives icon 7, so '0x' and '0xg' were not taken for 0.
    const Case cases[] = {
        {123456789, iconOf(1)}, {0xFFFFFFFFu, iconOf(2)},  {12, nullptr},    {5, iconOf(5)}, {6, iconOf(6)},
        {1, iconOf(8)},         {31, iconOf(9)},           {15, iconOf(10)}, {0, iconOf(7)}, {1215752191, nullptr},
        {160, iconOf(12)},      {0xFFFFFFFEu, iconOf(13)}, {7, nullptr}};
    for (const Case& c : cases) {
        u32(h.object, kind) = c.value;
        EXPECT_EQ(c.icon, h.object->getIcon()) << c.value;
    }
    setTypeIconSource(previous);
}

// A list built by code: the first list installed is the type's, for a
// derived type too; a second one is refused (and freed) and the first
// stays, with entries added later by icon() going to it.
TEST(TypeObjects, IconListsInstalledByCodeAnswerForTheirTypes)
{
    loadedIcons.clear();
    TypeIconSource previous = setTypeIconSource(fakeIcon);
    LogCapture log;
    CType parent;
    NumSlot* kind = new NumSlot("kind");
    // In add and icon the icon's number comes first and the slot's value second, so value 1 shows
    // icon 3.
    parent.add(*kind).iconOn("kind").icons((*new CIconList).add(3, 1).add(4, 2));
    unsigned int before = refusedDescriptorCount();
    // The refused list would give icon 9 for value 1. The cases below expect icon 3 there, and
    // icon 5 for value 3, which shows that the added entry went to the first list.
    parent.icons((*new CIconList).add(9, 1)).icon(5, 3);
    EXPECT_EQ(before + 1, refusedDescriptorCount());
    EXPECT_TRUE(log.contains("icons installed twice"));
    ASSERT_TRUE(parent.realize());
    CType child;
    child.inherit(&parent);
    ASSERT_TRUE(child.realize());
    // Two types ask for the same values, yet three loads are recorded in all: the derived type
    // shares its parent's list and the icons already loaded in it.
    for (CType* type : {&parent, &child}) {
        Held h(type->newRecord());
        const std::pair<uint32_t, IIcon*> cases[] = {{1, iconOf(3)}, {2, iconOf(4)}, {3, iconOf(5)}, {4, nullptr}};
        for (const auto& c : cases) {
            u32(h.object, kind) = c.first;
            EXPECT_EQ(c.second, h.object->getIcon()) << c.first;
        }
    }
    EXPECT_EQ((std::vector<unsigned int>{3, 4, 5}), loadedIcons) << "the refused list loads nothing";
    setTypeIconSource(previous);
}

// Lists of slots and conditions gathered apart: a type takes each list's
// slots in order and then its conditions, an appended list's after the
// list's own, and owns them all from then; a list never handed to a type
// frees what it holds.
TEST(TypeRealize, SlotListsAddTheirSlotsThenTheirConditions)
{
    SlotList& first = slotList();
    SlotCondition* one = new SlotCondition("one");
    // Names a slot that comes only with the second list. The lists do not check names; realize
    // does, when slots and conditions are together in the type.
    one->on("b", new EqualsPredicate(2));
    first.add(*new NumSlot("a")).add(*one);
    SlotList& second = slotList();
    SlotCondition* two = new SlotCondition("two");
    two->on("a", new EqualsPredicate(1));
    second.add(*two).add(*new NumSlot("b"));
    // Appending a list to itself changes nothing, as the sizes below show: still two slots and two
    // conditions. After the first call the contents of second belong to first.
    first.add(second).add(first);
    EXPECT_EQ(2u, first.getSlots().size());
    EXPECT_EQ(2u, first.getConditions().size());

    CType type;
    type.add(*new NumSlot("before")).add(first).add(*new NumSlot("after"));
    std::vector<std::string> names;
    for (Slot* s : type.getSlots())
        names.push_back(s->name);
    EXPECT_EQ((std::vector<std::string>{"before", "a", "b", "after"}), names);
    ASSERT_EQ(2u, type.getConditions().size());
    EXPECT_EQ(one, type.getConditions()[0]);
    EXPECT_EQ(two, type.getConditions()[1]);
    ASSERT_TRUE(type.realize());
    // The indexes run through the whole type, with the slot "before" at 0, the list's slots at 1
    // and 2, and "after" at 3.
    EXPECT_EQ(1u, type.slot("a")->index);
    EXPECT_EQ(3u, type.slot("after")->index);
    EXPECT_EQ(1u, two->index);

    // Kept apart and dropped: its slot and condition go with it.
    SlotList& unused = slotList();
    unused.add(*new NumSlot("c")).add(*new SlotCondition("three"));
    delete &unused;
}

TEST(TypeObjects, ReferencesByNameFindTheRecordsFields)
{
    // The lookup is one setting for the whole process. It is emptied first, so that what answers
    // below is surely the one installed here, and the old one is put back at the end.
    SlotFieldLookup previous = setSlotFieldLookup(nullptr);
    installTypeFieldLookup();
    CType type;
    NumSlot* n = new NumSlot("n");
    type.add(*n).add(*new TextSlot("t"));
    ASSERT_TRUE(type.realize());
    Held h(type.newRecord());
    u32(h.object, n) = 42;
    ASlotRef number("n");
    // The caller says which kind of field it wants and gets the address inside the record, or null
    // if the slot is of another kind, does not exist, or the object has no type.
    uint32_t* field = static_cast<uint32_t*>(number.getField(h.object, SLOT_FIELD_U32));
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(42u, *field);
    LogCapture log;
    EXPECT_EQ(nullptr, ASlotRef("t").getField(h.object, SLOT_FIELD_U32)) << "a text is no number";
    EXPECT_EQ(nullptr, ASlotRef("missing").getField(h.object, SLOT_FIELD_U32));
    PlaceholderObject plain;
    EXPECT_EQ(nullptr, ASlotRef("n").getField(&plain, SLOT_FIELD_U32)) << "no type, no field";
    EXPECT_TRUE(log.contains("SlotRef missing: slot not found"));
    setSlotFieldLookup(previous);
}

TEST(TypeObjects, SlotPredicatesTestTheNamedSlotOfTheObjectsType)
{
    // Two settings are kept and restored, the one for fields and the one for slots, as installing
    // the type's lookup here concerns both.
    SlotFieldLookup previousField = setSlotFieldLookup(nullptr);
    TypeSlotLookup previousSlot = setTypeSlotLookup(nullptr);
    installTypeFieldLookup();
    CType type;
    NumSlot* n = new NumSlot("n");
    type.add(*n);
    ASSERT_TRUE(type.realize());
    Held h(type.newRecord());
    // The two predicates belong to the test, which deletes them below. The second would accept 0,
    // so it must answer false because its slot is missing and not because of a value.
    Predicate* found = pslot("n", new EqualsPredicate(5));
    Predicate* missing = pslot("gone", new EqualsPredicate(0));
    struct Case {
        uint32_t value;
        bool found;
    };
    LogCapture log;
    for (const Case& c : {Case{5, true}, Case{4, false}}) {
        u32(h.object, n) = c.value;
        EXPECT_EQ(c.found, found->test(h.object)) << c.value;
        EXPECT_FALSE(missing->test(h.object)) << "a missing slot answers false";
    }
    const std::string lines = log.text();
    // The missing slot is asked for twice, once in each row, but is logged once, so a predicate
    // used on many objects does not flood the log.
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), '\n')) << lines;
    EXPECT_TRUE(log.contains("SlotRef gone: slot not found"));
    delete found;
    delete missing;
    setTypeSlotLookup(previousSlot);
    setSlotFieldLookup(previousField);
}

// The path is stored with its end mark 0xFFFFFFFF behind the two numbers. Without a registered map
// the answer is null, which a caller has to expect.
TEST(TypeObjects, ObjectMapRefAsksTheRegistryEachTime)
{
    ObjectMapRef ref(20, 0);
    EXPECT_EQ(20u, ref.path()[0]);
    EXPECT_EQ(0xFFFFFFFFu, ref.path()[2]);
    EXPECT_EQ(nullptr, ref.getObjectMap()) << "nothing registered";
}

} // namespace
