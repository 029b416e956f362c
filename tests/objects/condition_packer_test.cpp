// Slot conditions and the generic packer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/objects/test_type.h"
#include "tests/support/log_capture.h"

namespace {

// Field values for one record. An empty initializer leaves both at 0, so the rows that run without
// a record need no values of their own and still print a=0 b=0 in their failure text.
struct Values {
    uint32_t a, b;
};

// A type with two numbers a and b and the record they are set in.
class ConditionFixture : public ::testing::Test {
protected:
    // The two slots have no usable offset after this step. Each test adds its own conditions and
    // slots first and then calls type.realize(), which lays out the record and looks up the names.
    void SetUp() override
    {
        a = static_cast<NumSlot*>(type.add(&(new NumSlot("a"))->id(nv::u32_id(1))));
        b = static_cast<NumSlot*>(type.add(&(new NumSlot("b"))->id(nv::u32_id(2))));
    }
    // Writes v straight into the record's bytes at the slots' offsets, so type.realize() must have
    // run before. The fixture keeps the pointer and frees the record in TearDown; a caller must
    // not free it too.
    void* record(Values v)
    {
        void* r = type.newRecord();
        records.push_back(r);
        *reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(r) + a->offset) = v.a;
        *reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(r) + b->offset) = v.b;
        return r;
    }
    // Frees the records while the type member still exists, since fixture members are destroyed
    // only after TearDown has returned.
    void TearDown() override
    {
        for (void* r : records)
            type.freeRecord(r);
    }
    // Hands the condition to the type before it has any terms and returns it, so that the caller
    // can chain on() and orOn(). The late terms count because names are looked up in realize:
    // hideToRo below may name "ro" before "ro" has been added.
    SlotCondition* cond(const char* name, bool hide, bool makero)
    {
        SlotCondition* c = type.add(new SlotCondition(name));
        c->hide = hide;
        c->makero = makero;
        return c;
    }

    TestType type;
    NumSlot* a = nullptr;
    NumSlot* b = nullptr;
    // Stays false in the tests of this fixture, so a term built on it fails whenever it is
    // reached.
    bool deviceFact = false;
    std::vector<void*> records;
};

// With no record, a term on a slot cannot be tested and ends the walk over the terms as passed.
// The order of terms therefore decides: "factFirst" fails on the fact before it reaches the slot,
// while "slotFirst" passes at its slot and never asks the fact.
TEST_F(ConditionFixture, TestsOverRecordsAndNoRecord)
{
    cond("aIs1", true, false)->on("a", new EqualsPredicate(1));
    cond("factFirst", true, false)->on(new FactPredicate(deviceFact)).on("a", new EqualsPredicate(1));
    cond("slotFirst", false, true)->on("a", new EqualsPredicate(1)).on(new FactPredicate(deviceFact));
    cond("empty", true, true);
    // The two links carry different effects, hide on the head and makero on the tail, so that
    // hides() and locks() show which link they came from.
    cond("chainHead", true, false)->on("a", new EqualsPredicate(1)).orOn("chainTail");
    cond("chainTail", false, true)->on("b", new EqualsPredicate(2));
    type.realize();

    // The answers differ in reach: test is the condition's own terms, holds is true when a link of
    // the "or" chain passes, and hides and locks look for a link that fails and carries the
    // matching flag. For chainHead with a=1, b=9 the head passes, so it holds and hides nothing,
    // yet the failing tail still locks. With a=9, b=2 it is the other way round: it holds through
    // the tail, but the failing head hides.
    struct Case {
        const char* cond;
        bool withRecord;
        Values v;
        bool test, holds, hides, locks;
    };
    const Case cases[] = {
        {"aIs1", true, {1, 0}, true, true, false, false},       {"aIs1", true, {2, 0}, false, false, true, false},
        {"aIs1", false, {}, true, true, false, false},          {"factFirst", true, {1, 0}, false, false, true, false},
        {"factFirst", false, {}, false, false, true, false},    {"slotFirst", false, {}, true, true, false, false},
        {"slotFirst", true, {1, 0}, false, false, false, true}, {"empty", true, {5, 5}, true, true, false, false},
        {"chainHead", true, {1, 9}, true, true, false, true},   {"chainHead", true, {9, 2}, false, true, true, false},
        {"chainHead", true, {9, 9}, false, false, true, true},  {"chainTail", true, {9, 9}, false, false, false, true},
    };
    for (const Case& c : cases) {
        SlotCondition* sc = type.condition(c.cond);
        ASSERT_NE(nullptr, sc) << c.cond;
        // A null record is a case of its own and not the same as a record of zeros: "aIs1" passes
        // on null but would fail on a=0.
        void* r = c.withRecord ? record(c.v) : nullptr;
        std::string what = std::string(c.cond) + " a=" + std::to_string(c.v.a) + " b=" + std::to_string(c.v.b) +
                           (c.withRecord ? "" : " (no record)");
        EXPECT_EQ(c.test, sc->test(r)) << what;
        EXPECT_EQ(c.holds, sc->holds(r)) << what;
        EXPECT_EQ(c.hides, sc->hides(r)) << what;
        EXPECT_EQ(c.locks, sc->locks(r)) << what;
    }
}

// In these rows a condition is dynamic when a link of its chain has neither hide nor makero.
// "hideToPlain" is dynamic through "plain", while "hideToRo" reaches only flagged links and is
// not. canHide needs a link with hide, which "ro" and "plain" lack.
TEST_F(ConditionFixture, DynamicAndCanHideFollowTheChain)
{
    cond("plain", false, false);
    cond("hideToPlain", true, false)->orOn("plain");
    cond("hideToRo", true, false)->orOn("ro");
    cond("ro", false, true);
    type.realize();
    struct Case {
        const char* name;
        bool dynamic, canHide;
    };
    const Case cases[] = {
        {"plain", true, false}, {"hideToPlain", true, true}, {"hideToRo", false, true}, {"ro", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.dynamic, type.condition(c.name)->isDynamic()) << c.name;
        EXPECT_EQ(c.canHide, type.condition(c.name)->canHide()) << c.name;
    }
}

// A term with two names reads the child slot in whatever record the owner maps to. The child keeps
// its one offset; only the record it is applied to changes.
TEST_F(ConditionFixture, TermsOnChildSlotsGoThroughTheOwnersRemap)
{
    OwnerSlot* owner = static_cast<OwnerSlot*>(type.add(new OwnerSlot("status")));
    NumSlot* child = new NumSlot("inner");
    child->id(nv::u32_id(3));
    type.addChild(owner, child);
    owner->children.push_back(child);
    cond("onChild", false, false)->on("status", "inner", new EqualsPredicate(42));
    type.realize();

    void* own = record({0, 0});
    void* embedded = record({0, 0});
    *reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(embedded) + child->offset) = 42;
    SlotCondition* c = type.condition("onChild");
    // The record itself holds no 42 at the child's offset, so the term fails until the owner
    // points at the embedded record.
    EXPECT_FALSE(c->test(own));
    owner->remapTo = embedded;
    EXPECT_TRUE(c->test(own)) << "the value is read from the remapped record";
}

// Each faulty condition is logged by name and dropped, and the slots that depend on it go with it.
// In the two-link loop only "loopB", the link that closes the circle, is refused; "loopA" stays,
// so breaking a loop costs one condition.
TEST_F(ConditionFixture, ResolutionErrorsRefuseTheCondition)
{
    cond("noOwner", true, false)->on("ghost", "inner", new EqualsPredicate(1));
    cond("noSlot", true, false)->on("missing", new EqualsPredicate(1));
    cond("noNext", true, false)->orOn("nowhere");
    cond("loopA", true, false)->orOn("loopB");
    cond("loopB", true, false)->orOn("loopA");
    NumSlot* governed = new NumSlot("governed");
    governed->id(nv::u32_id(5));
    governed->setOn("noSlot");
    type.add(governed);
    NumSlot* orphan = new NumSlot("orphan");
    orphan->id(nv::u32_id(6));
    orphan->setOn("absent");
    type.add(orphan);
    // Capturing starts just before realize, because the names are resolved there and not when the
    // conditions are added.
    LogCapture log;
    type.realize();
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("no owner slot <inner> found for cond <noOwner>\n")) << text;
    EXPECT_NE(std::string::npos, text.find("no slot <missing> found for cond <noSlot>\n")) << text;
    EXPECT_NE(std::string::npos, text.find("no cond <nowhere> found for cond <noNext>\n")) << text;
    EXPECT_NE(std::string::npos, text.find("cond <loopB> chains back to itself through <loopA>\n")) << text;
    EXPECT_NE(std::string::npos, text.find("ERRROR: could not find cond <absent> for <orphan>\n")) << text;
    // The order of refusals matters here. "orphan" was added last but is refused first, as its
    // condition does not exist at all; "governed" follows once "noSlot" has failed to find its
    // slot.
    ASSERT_EQ(2u, type.refused.size()) << "a slot governed by a refused condition is refused too";
    EXPECT_EQ(orphan, type.refused[0]);
    EXPECT_EQ(governed, type.refused[1]);
    EXPECT_EQ(nullptr, type.condition("noSlot"));
    EXPECT_NE(nullptr, type.condition("loopA"));
    EXPECT_EQ(nullptr, type.condition("loopB"));
}

TEST(ConditionReader, ReadsKeysTermsAndRefusesTermsWithoutPredicate)
{
    // The predicate reader is shared by the whole process, so the old one is kept here and put
    // back at the end for the tests that follow.
    PredicateReader previous = setPredicateReader(readTestPredicate);
    Descriptor good("{type:'cond', name:'c', hide:2, makero:0, hidedynamicly:1, oron:'next', "
                    "c:[{pred:{type:'number', value:3}, on:'a'}, {pred:{type:'fact'}}, "
                    "{pred:{type:'number', value:1}, on:['own', 'ch']}, {pred:{type:'number', value:1}, on:['own']}]}");
    SlotCondition* c = SlotCondition::read(good.root());
    ASSERT_NE(nullptr, c);
    EXPECT_STREQ("c", c->getName());
    EXPECT_TRUE(c->hide) << "any nonzero number";
    EXPECT_FALSE(c->makero);
    EXPECT_TRUE(c->hidedynamicly);
    EXPECT_STREQ("next", c->getOrOn());
    // The four terms cover the shapes "on" may take: a single name, no name at all, an owner with
    // its child, and a list holding one name.
    EXPECT_EQ(4u, c->termCount());
    delete c;

    // A term needs a predicate that can be read. The rows leave it out, give it an unknown type,
    // or give text where an object belongs, and in each case read answers null for the whole
    // condition.
    const char* refused[] = {
        "{name:'open', c:[{on:'a'}]}",
        "{name:'unreadable', c:[{pred:{type:'unknown'}, on:'a'}]}",
        "{name:'notAnObject', c:[{pred:'x'}]}",
    };
    for (const char* text : refused) {
        Descriptor d(text);
        LogCapture log;
        EXPECT_EQ(nullptr, SlotCondition::read(d.root())) << text;
        EXPECT_NE(std::string::npos, log.text().find("cond <")) << text;
    }
    setPredicateReader(previous);
}

// A condition's keys count wherever they stand, a later duplicate wins (a
// later name that is no text leaves none), and of several term lists the
// last is kept, while a term without a predicate in any of them refuses the
// condition with the name it has once every key is read.
TEST(ConditionReader, KeysCountWhereverTheyStandAndTheLaterOneWins)
{
    // A null name or orOn means that the getter must answer null too; EXPECT_STREQ accepts two
    // nulls as equal but not null against an empty text. In the row with three "c" keys the lists
    // have two terms, then one, and then comes a text: the count is 1, since the text is no list
    // and does not replace the last one. The keys "cc" and "ca" are not taken for "c".
    const struct {
        const char* node;
        const char* name;
        bool hide, makero, hidedynamicly;
        const char* orOn;
        uint32_t terms;
    } cases[] = {
        {"{c:[{pred:{type:'zorvel'}, on:'a'}], name:'late', hide:1, oron:'next'}", "late", true, false, false, "next",
         1},
        {"{name:'a', name:'b', hide:1, hide:0, makero:0, makero:1, hidedynamicly:1, hidedynamicly:0, oron:'x', "
         "oron:'y'}",
         "b", false, true, false, "y", 0},
        {"{hidedynamicly:1, hide:0, name:'a', name:5}", nullptr, false, false, true, nullptr, 0},
        {"{c:5, name:'n', c:[{pred:{type:'zorvel'}}, {pred:{type:'zorvel'}}]}", "n", false, false, false, nullptr, 2},
        {"{c:[{pred:{type:'zorvel'}}, {pred:{type:'zorvel'}}], name:'n', c:[{pred:{type:'zorvel'}}], c:'x'}", "n",
         false, false, false, nullptr, 1},
        {"{cc:[{pred:{type:'zorvel'}}, {pred:{type:'zorvel'}}], c:[{pred:{type:'zorvel'}}], ca:[]}", nullptr, false,
         false, false, nullptr, 1},
    };
    for (const auto& c : cases) {
        Descriptor d(c.node);
        LogCapture log;
        SlotCondition* read = SlotCondition::read(d.root());
        ASSERT_NE(nullptr, read) << c.node;
        EXPECT_STREQ(c.name, read->getName()) << c.node;
        EXPECT_EQ(c.hide, read->hide) << c.node;
        EXPECT_EQ(c.makero, read->makero) << c.node;
        EXPECT_EQ(c.hidedynamicly, read->hidedynamicly) << c.node;
        EXPECT_STREQ(c.orOn, read->getOrOn()) << c.node;
        EXPECT_EQ(c.terms, read->termCount()) << c.node;
        // Skipped values, such as the number given for "c" or for a later name, leave no line in
        // the log.
        EXPECT_EQ("", log.text()) << c.node;
        delete read;
    }
    // The good second list does not make up for the bad first one, and the log names the condition
    // "last", so the refusal is reported after the remaining keys have been read.
    const struct {
        const char* node;
        const char* line;
    } refused[] = {
        {"{c:[{on:'a'}], name:'after'}", "cond <after> has a term without pred\n"},
        {"{name:'first', c:[{on:'a'}], c:[{pred:{type:'zorvel'}}], name:'last'}",
         "cond <last> has a term without pred\n"},
    };
    for (const auto& c : refused) {
        Descriptor d(c.node);
        LogCapture log;
        EXPECT_EQ(nullptr, SlotCondition::read(d.root())) << c.node;
        EXPECT_NE(std::string::npos, log.text().find(c.line)) << c.node << " logged: " << log.text();
    }
}

// ---- generic packer ---------------------------------------------------------

std::vector<std::string>& events = packerEvents();

// A read-only optional slot is destroyed and constructed again before anything is unpacked, so a
// field absent from the message cannot keep its old value. Generation comes last, when the
// unpacked values are in place.
TEST(GenericPacker, UnpackResetsThenUnpacksThenNestedThenGenerates)
{
    TestType type(nullptr, 0x42);
    LogSlot* reset = new LogSlot("reset");
    reset->readOnly = reset->optional = true;
    type.add(reset);
    type.add(new LogSlot("plain", true));
    type.realize();
    void* record = type.newRecord();
    events.clear();
    nv::message msg;
    // The low digits of this key are the 0x42 given to the type, which is how the packer finds its
    // nested message. Finding it adds the two "default" events; the second message below has no
    // such entry and they are missing.
    msg.setMessage(0x28000042, nv::message());
    type.packer->unpack(msg, record);
    const std::vector<std::string> expected = {"dtor reset",    "ctor reset",    "unpack reset",  "unpack plain",
                                               "default reset", "default plain", "generate plain"};
    EXPECT_EQ(expected, events);

    events.clear();
    nv::message noNested;
    noNested.setU32(0x08000001, 1);
    type.packer->unpack(noNested, record);
    const std::vector<std::string> withoutNested = {"dtor reset", "ctor reset", "unpack reset", "unpack plain",
                                                    "generate plain"};
    EXPECT_EQ(withoutNested, events);
    type.freeRecord(record);
}

// Expects three events: the visible slot, the page that the nearest switcher shows, and one paired
// field. The hidden slot sends neither itself nor its pair, and pairedField therefore appears once
// although two pairs name it.
TEST(GenericPacker, PackSkipsHiddenSlotsAndAsksOnlyTheNearestSwitcher)
{
    bool fact = false;
    TestType type;
    LogSlot* visible = static_cast<LogSlot*>(type.add(new LogSlot("visible")));
    LogSlot* hidden = new LogSlot("hidden");
    hidden->setOn("never");
    type.add(hidden);
    type.add(new SlotCondition("never"))->on(new FactPredicate(fact)).hide = true;

    OwnerSlot* outer = static_cast<OwnerSlot*>(type.add(new OwnerSlot("outer")));
    outer->switcher = true;
    OwnerSlot* inner = new OwnerSlot("inner");
    inner->switcher = true;
    type.addChild(outer, inner);
    outer->children.push_back(inner);
    // Putting the visible slot in front moves inner from place 0 to place 1. With the page byte at
    // 0, outer would now hide inner and both its pages; page0 is still packed because only inner
    // is asked.
    outer->children.insert(outer->children.begin(), visible); // the inner deck is page 1
    LogSlot* page0 = new LogSlot("page0");
    LogSlot* page1 = new LogSlot("page1");
    type.addChild(inner, page0);
    type.addChild(inner, page1);
    inner->children = {page0, page1};
    FlagSlot* page = static_cast<FlagSlot*>(type.add(&(new FlagSlot("page"))->id(nv::bool_id(9))));

    LogSlot* pairSource = new LogSlot("pairSource");
    pairSource->readOnly = true;
    type.add(pairSource);
    LogSlot* pairedField = new LogSlot("pairedField");
    pairedField->readOnly = true;
    type.add(pairedField);
    type.addPair(pairSource, pairedField);
    type.addPair(hidden, pairedField);
    type.realize();
    // Offsets exist only after realize. Both switchers read the same page byte, so one value gives
    // them different answers about what they show.
    outer->pageOffset = inner->pageOffset = page->offset;

    void* record = type.newRecord();
    events.clear();
    nv::message out;
    type.packer->pack(out, record); // page byte 0: inner shows page0; outer would hide inner
    const std::vector<std::string> expected = {"pack visible", "pack page0", "pack pairedField"};
    EXPECT_EQ(expected, events);
    type.freeRecord(record);
}

// A derived packer sends the slots of its base before its own, but not the base's pairs. Since
// "field" is read-only and goes out only as a pair, it shows up when the base packs and not when
// the derived type does.
TEST(GenericPacker, DerivedPackersInheritListsNotPairs)
{
    TestType base;
    LogSlot* first = static_cast<LogSlot*>(base.add(new LogSlot("first")));
    first->setTag(4);
    LogSlot* field = new LogSlot("field");
    field->readOnly = true;
    base.add(field);
    base.addPair(first, field);
    base.realize();

    TestType derived(&base);
    LogSlot* second = static_cast<LogSlot*>(derived.add(new LogSlot("second")));
    second->setTag(4);
    derived.realize();

    void* record = derived.newRecord();
    events.clear();
    nv::message out;
    derived.packer->pack(out, record);
    EXPECT_EQ((std::vector<std::string>{"pack first", "pack second"}), events);
    events.clear();
    // The base's packer can work on a derived record because the base's slots keep their offsets
    // there.
    base.packer->pack(out, record);
    EXPECT_EQ((std::vector<std::string>{"pack first", "pack field"}), events);

    uint32_t v = 9;
    EXPECT_TRUE(derived.packer->setValue(4, record, &v));
    EXPECT_EQ(9u, *reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(record) + first->offset))
        << "the first slot of a tag in registration order";
    EXPECT_EQ(0u, *reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(record) + second->offset));
    uint32_t read = 0;
    EXPECT_TRUE(derived.packer->getValue(4, record, &read));
    EXPECT_EQ(9u, read);
    EXPECT_FALSE(derived.packer->setValue(77, record, &v));
    EXPECT_FALSE(derived.packer->hasUnpackField(77));
    EXPECT_TRUE(derived.packer->hasUnpackField(4));
    derived.freeRecord(record);
}

// The resets and generations of a derived type's packer are its base's
// and then its own, whichever of the two has any; its base's packer keeps
// only its own. Per side: r a read-only optional (reset) slot, g a
// generating slot, p a pair sent for a plain slot.
TEST(GenericPacker, DerivedPackersResetAndGenerateTheirBasesSlotsFirst)
{
    // Each letter of base and derived adds one slot of that kind after a plain one. The row
    // "rg"/"rg" shows the phases: both resets, base first, then the base's and the derived type's
    // slots unpacked, then both generations.
    struct Case {
        const char* base;
        const char* derived;
        std::vector<std::string> derivedUnpack;
        std::vector<std::string> basePack;
    };
    const Case cases[] = {
        {"", "", {"unpack b", "unpack d"}, {"pack b"}},
        {"g", "", {"unpack b", "unpack bg", "unpack d", "generate bg"}, {"pack b", "pack bg"}},
        {"", "g", {"unpack b", "unpack d", "unpack dg", "generate dg"}, {"pack b"}},
        {"r", "", {"dtor br", "ctor br", "unpack b", "unpack br", "unpack d"}, {"pack b"}},
        {"", "r", {"dtor dr", "ctor dr", "unpack b", "unpack d", "unpack dr"}, {"pack b"}},
        {"rg",
         "rg",
         {"dtor br", "ctor br", "dtor dr", "ctor dr", "unpack b", "unpack br", "unpack bg", "unpack d", "unpack dr",
          "unpack dg", "generate bg", "generate dg"},
         {"pack b", "pack bg"}},
        {"p", "g", {"unpack b", "unpack bp", "unpack d", "unpack dg", "generate dg"}, {"pack b", "pack bp"}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.base) + "/" + c.derived;
        TestType base;
        std::vector<std::string> names;
        auto addKinds = [&names](TestType& type, const char* prefix, const char* kinds) {
            names.push_back(prefix);
            type.add(new LogSlot(names.back().c_str()));
            for (const char* k = kinds; *k; ++k) {
                names.push_back(std::string(prefix) + *k);
                LogSlot* s = new LogSlot(names.back().c_str(), *k == 'g');
                if (*k == 'r')
                    s->readOnly = s->optional = true;
                if (*k == 'p')
                    s->readOnly = true;
                type.add(s);
                if (*k == 'p')
                    type.addPair(type.slot(prefix), s);
            }
        };
        // The slots are given c_str() pointers into this vector, so it must not reallocate while
        // they are in use. The longest row, "rg"/"rg", needs six strings, which stays within the
        // eight reserved.
        names.reserve(8);
        addKinds(base, "b", c.base);
        base.realize();
        TestType derived(&base);
        addKinds(derived, "d", c.derived);
        derived.realize();

        void* record = derived.newRecord();
        events.clear();
        nv::message in;
        in.setU32(0x08000001, 1);
        derived.packer->unpack(in, record);
        EXPECT_EQ(c.derivedUnpack, events) << what;
        events.clear();
        nv::message out;
        base.packer->pack(out, record);
        EXPECT_EQ(c.basePack, events) << what;
        derived.freeRecord(record);
    }
}

// EXPECT_DEATH runs the call in a child process, so ending the program there leaves the test run
// alive; the text is matched against what the child writes to its error output.
TEST(GenericPacker, AddingThroughThePackerInterfaceEndsTheProgram)
{
    TestType type;
    EXPECT_DEATH(type.packer->add(new LogField("x"), 1), "trying to add something to GenericPacker");
}

} // namespace
