/*
 * Checks enumerations from lookup by name up to the descriptors that build them from parsed text.
 * Small tables and a changeable enumeration feed the convertors, whose parse, format, validate and
 * less results are compared with fixed values. The descriptor tests go from node text through the
 * parser and createEnum to the pairs an enumeration answers, with the log captured where a node
 * may be refused. Ownership is part of what is checked: equal lists may share storage, and a list
 * read in an open set lives until its last owner releases it or the set is dropped.
 */
#include "foundation/event.h"
#include "foundation/js_parser.h"
#include "foundation/object_set.h"
#include "foundation/jsnode.h"
#include "foundation/shared_text.h"
#include "kwt/model/enum_event.h"
#include "kwt/model/event_source.h"
#include "kwt/model/static_enum.h"
#include "views/cenum.h"
#include "views/enum_adapters.h"
#include "views/enum_convertors.h"
#include "views/enum_lookup.h"
#include "views/number_convertors.h"
#include "views/value_icons.h"

#include "tests/support/log_capture.h"
#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string nameOf(IEnum* e, unsigned int value)
{
    string name;
    return e->name(value, &name) ? str(name) : std::string("<none>");
}

// An enumeration whose list changes, with a notifier.
class LiveEnum : public IEnum {
public:
    LiveEnum() : source(createEventSource()) {}
    // Appends to the caller's list without emptying it first, in the order of the entries.
    void values(vector<unsigned int>& list) override
    {
        for (auto& e : entries)
            list.add(e.first);
    }
    // The first entry with the value wins. The text pointer may be null when only the answer is
    // wanted, and the text is left untouched when the value is not found.
    bool name(unsigned int value, string* text) override
    {
        for (auto& e : entries) {
            if (e.first == value) {
                if (text)
                    *text = text_(e.second);
                return true;
            }
        }
        return false;
    }
    // Only value 2 has a style other than 0, so a convertor that passes the question on can be
    // told from one that answers 0 by itself.
    unsigned int getFontStyle(unsigned int value) override { return value == 2 ? 1 : 0; }
    IListener* notifier() override { return source; }
    static string text_(const std::string& s) { return string(s.data(), static_cast<uint32_t>(s.size())); }
    // Changing the entries tells nobody; a test that wants listeners to hear of it has to fire the
    // source itself.
    std::vector<std::pair<unsigned int, std::string>> entries;
    Reference<EventSource> source;
};

// The null name ends the table, not the value 0, which is also the value of "off".
const MapEntry offOn[] = {{0, "off"}, {1, "on"}, {0, nullptr}};

TEST(EnumLookup, FirstNameWinsAndCaseMatters)
{
    // The name "a" belongs to 5 and 3, so a lookup must give 5, the earlier one in the table and
    // not the smaller value. The value 9 has an empty name.
    static const MapEntry twice[] = {{5, "a"}, {3, "a"}, {7, "B"}, {9, ""}, {0, nullptr}};
    Reference<IEnum> e(createEnum(twice));
    // 42 is in no table here, so finding it again after a failed lookup shows that the output was
    // not written.
    unsigned int v = 42;
    EXPECT_TRUE(string2enum("a", e, &v));
    EXPECT_EQ(5u, v);
    v = 42;
    EXPECT_FALSE(string2enum("b", e, &v));
    EXPECT_EQ(42u, v);
    EXPECT_FALSE(string2enum("a ", e, &v));
    EXPECT_EQ("B", str(enum2string(7, e)));
    EXPECT_EQ("unknown", str(enum2string(9, e))) << "an empty name is no name";
    EXPECT_EQ("unknown", str(enum2string(8, e)));
    // The first numbers decide and the second ones only break a tie: {1,9} is before {2,0}
    // although 9 is above 0, and before {1,10} because 9 is below 10. A pair is not less than
    // itself, as sorting needs.
    NumberPair a = {1, 9}, b = {2, 0}, c = {1, 10};
    EXPECT_TRUE(numPairLess(&a, &b));
    EXPECT_TRUE(numPairLess(&a, &c));
    EXPECT_FALSE(numPairLess(&c, &a));
    EXPECT_FALSE(numPairLess(&a, &a));
}

TEST(EnumConvertors, EnumConvertor)
{
    Reference<LiveEnum> live(new LiveEnum);
    // The names tell natural order from plain text order: compared letter by letter "ether10"
    // comes before "ether2", while by the number inside them 2 comes before 10. The values run the
    // other way, which separates ordering by name from ordering by number.
    live->entries = {{1, "ether10"}, {2, "ether2"}, {3, "bridge"}};
    Reference<IConvertor> byName(enumConvertor(live, 5, false));
    Reference<IConvertor> byNumber(enumConvertor(live, 5, true));
    // The casts to the interface types matter: with several bases the address of a base can differ
    // from that of the whole object, so the comparison must use the type that the number asks for.
    EXPECT_EQ(static_cast<IConvertor*>(byName.get()), byName->cast(210));
    EXPECT_EQ(static_cast<IEnum*>(live.get()), byName->cast(200)) << "200 gives the held enumeration";
    EXPECT_EQ(nullptr, byName->cast(201));
    uint32_t v = 0;
    // 5 is not among the entries, so the checks that follow also show how an unlisted value
    // behaves: it has no value in the list, formats as "unknown", has an empty category name and
    // is its own category.
    byName->setDefault(&v);
    EXPECT_EQ(5u, v) << "the default need not be listed";
    EXPECT_FALSE(byName->hasValue(&v));
    EXPECT_EQ("unknown", str(byName->format(&v)));
    EXPECT_EQ("", str(byName->getCategoryName(&v)));
    EXPECT_EQ(5u, byName->getCategory(&v));
    // A text that names no entry still overwrites the value, with all bits set, so a caller who
    // wants to keep the old value has to call validate first.
    byName->parse(&v, "nothing");
    EXPECT_EQ(0xFFFFFFFFu, v);
    EXPECT_FALSE(byName->validate("nothing"));
    EXPECT_TRUE(byName->validate("bridge"));
    byName->parse(&v, "ether2");
    EXPECT_EQ(2u, v);
    EXPECT_EQ(1u, byName->getFontStyle(&v));
    EXPECT_EQ("ether2", str(byName->getCategoryName(&v)));
    // 77 has no entry and therefore no name. Comparing it with itself must give false, or the
    // ordering would not be strict.
    uint32_t e10 = 1, e2 = 2, br = 3, none = 77;
    EXPECT_TRUE(byName->less(&e2, &e10)) << "names in natural order";
    EXPECT_TRUE(byName->less(&br, &e2));
    EXPECT_TRUE(byName->less(&none, &br)) << "unnamed values first";
    EXPECT_FALSE(byName->less(&none, &none));
    EXPECT_TRUE(byNumber->less(&e10, &e2));
    EXPECT_EQ(static_cast<IListener*>(live->source.get()), byName->notifier());
    EXPECT_EQ("selection", str(byName->describe()));

    // A convertor without an enumeration is allowed: it has no values and no notifier, and callers
    // must expect the null.
    Reference<IConvertor> without(enumConvertor(nullptr, 0, false));
    EXPECT_FALSE(without->hasValue(&e2));
    EXPECT_EQ(nullptr, without->notifier());
}

TEST(EnumConvertors, SelectionStoresTheName)
{
    Reference<IEnum> e(createEnum(offOn));
    Reference<IConvertor> sel(selectionConvertor(e));
    // The value behind this convertor is a string object and not a number, so parse, format and
    // getCategoryName must all be given the address of a string.
    string v;
    EXPECT_TRUE(sel->validate("on"));
    EXPECT_FALSE(sel->validate("ON"));
    sel->parse(&v, "on");
    EXPECT_EQ("on", str(v));
    EXPECT_EQ("on", str(sel->format(&v)));
    EXPECT_EQ("selection", str(sel->describe()));
    EXPECT_EQ("on", str(sel->getCategoryName(&v)));
}

TEST(EnumConvertors, NamedNumberAndEnumOrValue)
{
    Reference<IEnum> e(createEnum(offOn));
    // Both convertors get the same enumeration and the same inner number range, 0 to 100, so the
    // differences in the tables below come from the way they combine the two.
    Reference<IConvertor> named(namedNumberConvertor(e, numberConvertor(10, 0, 100, 0xFFFFFFFFu, 0)));
    Reference<IConvertor> either(enumOrValueConvertor(e, numberConvertor(10, 0, 100, 0xFFFFFFFFu, 0)));
    struct Case {
        uint32_t value;
        const char* named;
        const char* either;
    } shown[] = {{0, "0 (off)", "off"},
                 {1, "1 (on)", "on"},
                 {7, "7", "7"},
                 {200, "unknown", "200"}}; // beyond the inner bounds only the name counts
    // For 0 the one shows number and name, "0 (off)", and the other the name alone. For 7, which
    // has no name, both fall back to the number. At 200 they part: the first gives up with
    // "unknown", the second still prints the number.
    for (const Case& c : shown) {
        EXPECT_EQ(c.named, str(named->format(&c.value)));
        EXPECT_EQ(c.either, str(either->format(&c.value)));
    }
    // The stored column is the value after parse. 99 is also what the variable holds beforehand
    // and marks a row where the result is not checked.
    struct Read {
        const char* text;
        bool namedValid;
        bool eitherValid;
        uint32_t stored;
    } reads[] = {
        {"off", true, true, 0},  {"0", true, true, 0},       {"0 (off)", true, false, 0},  {"7", true, true, 7},
        {"x", false, false, 99}, {"101", false, false, 101}, {"5 (junk)", true, false, 5},
    };
    // "0 (off)" is the first convertor's own output, so it must read it back, while the second
    // never writes that form and refuses it. "5 (junk)" shows that the text in brackets is not
    // compared with the names.
    for (const Read& r : reads) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(r.namedValid, named->validate(r.text));
        EXPECT_EQ(r.eitherValid, either->validate(r.text));
        uint32_t v = 99;
        named->parse(&v, r.text);
        // A refused text can still leave a number behind: "101" fails validation because it is
        // above 100, yet parse stores 101. For "x" neither half of the condition holds, so what
        // parse leaves there stays open.
        if (r.namedValid || r.stored != 99) {
            EXPECT_EQ(r.stored, v);
        }
    }
    // Starts at 9 so that a 0 can only come from parse having found the name "off".
    uint32_t v = 9;
    either->parse(&v, "off");
    EXPECT_EQ(0u, v);
    EXPECT_EQ(named->cast(210), static_cast<IConvertor*>(named.get()));
    // The same object also serves as an enumeration. It lists only the values of the inner
    // enumeration, 0 and 1, but names others too: 55 is not listed and still gets the name "55".
    IEnum* side = static_cast<IEnum*>(named->cast(200));
    ASSERT_NE(nullptr, side);
    EXPECT_EQ((std::vector<unsigned int>{0, 1}), valuesOf(side));
    EXPECT_EQ("1 (on)", nameOf(side, 1));
    EXPECT_EQ("55", nameOf(side, 55));
    EXPECT_EQ("decimal number in range [0;100]", str(named->describe()));
    EXPECT_EQ(nullptr, named->notifier()) << "no part has a notifier";

    // Above the inner convertor's bounds the enumeration's answer is all.
    static const MapEntry big[] = {{500, "huge"}, {0, nullptr}};
    Reference<IEnum> bigNames(createEnum(big));
    Reference<IConvertor> bounded(namedNumberConvertor(bigNames, numberConvertor(10, 0, 100, 0xFFFFFFFFu, 0)));
    uint32_t huge = 500, other = 600;
    // Inside the range this would read "500 (huge)"; beyond 100 the number part is dropped, and
    // 600, which has no name either, ends as "unknown".
    EXPECT_EQ("huge", str(bounded->format(&huge)));
    EXPECT_EQ("unknown", str(bounded->format(&other)));
}

TEST(EnumConvertors, JoinedNotifiersOfParts)
{
    Reference<LiveEnum> live(new LiveEnum);
    live->entries = {{0, "none"}};
    Reference<IConvertor> either(enumOrValueConvertor(live, numberConvertor(10, 0, 100, 0, 0)));
    // The number convertor has no notifier, so the enumeration's own one is handed out directly. A
    // listener added through the convertor is thus registered at the live source, which the two
    // calls of fire below confirm.
    ASSERT_EQ(static_cast<IListener*>(live->source.get()), either->notifier()) << "one notifier is not wrapped";
    Reference<CountingListener> counter(new CountingListener);
    either->notifier()->addListener(counter);
    live->source->fire(nullptr);
    EXPECT_EQ(1, counter->calls);
    // The second fire must leave the count at 1, which shows that removal reached the same
    // notifier as the addition.
    either->notifier()->removeListener(counter);
    live->source->fire(nullptr);
    EXPECT_EQ(1, counter->calls);
}

TEST(EnumConvertors, SetConvertor)
{
    // Each value is a bit number taken modulo 32, so 33 means bit 1 as well. The table is
    // deliberately not sorted, to show whose order the text follows.
    static const MapEntry bits[] = {{3, "b"}, {1, "a"}, {33, "wrapped"}, {0, nullptr}};
    Reference<IEnum> e(createEnum(bits));
    Reference<IConvertor> set(setConvertor(e));
    // Bits 1 and 3 make 0xA. Bit 3 gives "b", bit 1 gives "a" and then "wrapped", since both
    // entries stand for it.
    NumberPair both = {(1u << 1) | (1u << 3), 0};
    NumberPair unlisted = {1u << 5, 0};
    EXPECT_EQ("b a wrapped", str(set->format(&both))) << "in the enumeration's order; 33 is bit 1";
    EXPECT_EQ("", str(set->format(&unlisted)));
    // The first number holds the bits that are on, the second those that are off. 0xF without 0xE
    // leaves 1, and 0x2 without 0 leaves 2, so the first pair is less although its first number is
    // larger.
    NumberPair excluded = {0xF, 0xE};
    NumberPair one = {0x2, 0};
    EXPECT_TRUE(set->less(&excluded, &one)) << "only bits on and not off count";
    // Not even the name of a listed bit is accepted as input, while hasValue agrees to a set whose
    // only bit is unlisted.
    EXPECT_FALSE(set->validate("a"));
    EXPECT_TRUE(set->hasValue(&unlisted));
    Reference<IConvertor> bare(setConvertor(nullptr));
    EXPECT_EQ("", str(bare->format(&both)));
}

TEST(EnumAdapters, JoinAndDefault)
{
    static const MapEntry first[] = {{1, "one"}, {2, "two"}, {0, nullptr}};
    static const MapEntry second[] = {{1, "uno"}, {3, "tres"}, {0, nullptr}};
    Reference<IEnum> joined(joinEnums(createEnum(first), createEnum(second)));
    // Joining keeps duplicates: 1 is listed twice, once from each part, but its name is taken from
    // the first part that has one, "one" and not "uno".
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 1, 3}), valuesOf(joined));
    EXPECT_EQ("one", nameOf(joined, 1));
    EXPECT_EQ("tres", nameOf(joined, 3));
    EXPECT_EQ("<none>", nameOf(joined, 4));
    EXPECT_EQ(static_cast<IEnum*>(joined.get()), joined->cast(200));
    EXPECT_EQ(nullptr, joined->notifier());

    // With no enumeration to extend, the default value is the only entry.
    Reference<IEnum> lone(createDefaultEnum(nullptr, 9, "default"));
    EXPECT_EQ((std::vector<unsigned int>{9}), valuesOf(lone));
    EXPECT_EQ("default", nameOf(lone, 9));
    EXPECT_EQ("<none>", nameOf(lone, 1));
    // The default goes in front even when its value is already listed. 1 then appears twice, and
    // the name "any" hides "one".
    Reference<IEnum> front(createDefaultEnum(createEnum(first), 1, "any"));
    EXPECT_EQ((std::vector<unsigned int>{1, 1, 2}), valuesOf(front));
    EXPECT_EQ("any", nameOf(front, 1));
    EXPECT_EQ("two", nameOf(front, 2));
}

TEST(EnumDescriptors, Constructors)
{
    // The position is the value and the null pointer ends the list. An empty text keeps its
    // position, so "third" remains 2, but the position itself is not listed.
    const char* names[] = {"first", "", "third", nullptr};
    CEnum* list = cenum(names);
    names[0] = "changed"; // the descriptor keeps its own copies
    IEnum* e = list->getEnum();
    EXPECT_EQ(e, list->getEnum()) << "made once and kept";
    EXPECT_EQ(e, list->getEnumFor(nullptr, nullptr));
    EXPECT_EQ((std::vector<unsigned int>{0, 2}), valuesOf(e));
    EXPECT_EQ("first", nameOf(e, 0));
    EXPECT_EQ("third", nameOf(e, 2));
    EXPECT_EQ("", nameOf(e, 1)) << "not listed, yet named by its empty text";

    // Eight characters hold the seven letters of "default" and the closing zero.
    defenum d = {list, 0, new char[8]};
    strcpy(d.defname, "default");
    CEnum* withDefault = cenum(d);
    EXPECT_EQ((std::vector<unsigned int>{0, 0, 2}), valuesOf(withDefault->getEnum()));
    EXPECT_EQ("default", nameOf(withDefault->getEnum(), 0));
    CEnum* pair = cenum(withDefault, cenum(offOn));
    // The second list still adds its 0 and 1 to the values although their names are hidden by the
    // first. A name counts as found even when it is empty, so "on" never shows for 1.
    EXPECT_EQ((std::vector<unsigned int>{0, 0, 2, 0, 1}), valuesOf(pair->getEnum()));
    EXPECT_EQ("", nameOf(pair->getEnum(), 1)) << "the first list names its empty position";
    EXPECT_EQ("default", nameOf(pair->getEnum(), 0)) << "the first list names 0 before the second";
    delete pair; // owns the others

    // Either half of a pair may be missing; here the second one answers alone.
    CEnum* halfMissing = cenum(nullptr, cenum(offOn));
    EXPECT_EQ((std::vector<unsigned int>{0, 1}), valuesOf(halfMissing->getEnum()));
    delete halfMissing;

    // Number lists end with 0xFFFFFFFF, which therefore cannot be an element. The caller frees
    // them with delete[].
    unsigned int* one = path(7);
    EXPECT_EQ(7u, one[0]);
    EXPECT_EQ(0xFFFFFFFFu, one[1]);
    unsigned int* four = path(1, 2, 3, 4);
    // The copy has to find its length from the end mark: four numbers and the mark make the five
    // elements compared below.
    unsigned int* copy = copyU32List(four);
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 3, 4, 0xFFFFFFFFu}), std::vector<unsigned int>(copy, copy + 5));
    delete[] one;
    delete[] four;
    delete[] copy;
}

// Value lists of equal pairs keep one copy between them (a descriptor set
// repeats its lists), while each still answers its own pairs, copied from
// its source, and the copy goes with the last list.
TEST(EnumDescriptors, EqualPairListsShareOneCopy)
{
    // Holds the same pairs as the shared table but at another address, so sharing must go by
    // content. It is not const because a name is replaced in it later.
    MapEntry sameAsOffOn[] = {{0, "off"}, {1, "on"}, {0, nullptr}};
    const MapEntry swapped[] = {{1, "off"}, {0, "on"}, {0, nullptr}};
    const MapEntry longerName[] = {{0, "off"}, {1, "onn"}, {0, nullptr}};
    // 0x12345678 is 305419896 and 0xFFFFFFFE is 4294967294, so all four bytes of a value have to
    // survive the copy. In a pair list an entry with an empty name is still listed, unlike in a
    // list of names.
    const MapEntry wide[] = {{0x12345678u, "wide"}, {0xFFFFFFFEu, ""}, {0, nullptr}};
    const MapEntry none[] = {{0, nullptr}};
    struct Case {
        const MapEntry* source;
        const char* pairs;
    };
    const Case cases[] = {
        {offOn, "0=off 1=on"},       {sameAsOffOn, "0=off 1=on"},          {swapped, "1=off 0=on"},
        {longerName, "0=off 1=onn"}, {wide, "305419896=wide 4294967294="}, {none, ""},
    };
    // Counts from a starting value, since other shared texts may already exist. Six lists add five
    // copies: the two equal ones count once, and the list without pairs counts too.
    const size_t before = sharedTextsDistinct();
    std::vector<CEnum*> lists;
    for (const Case& c : cases)
        lists.push_back(cenum(c.source));
    EXPECT_EQ(before + 5, sharedTextsDistinct()) << "the two equal lists share one copy";
    sameAsOffOn[1].name = "changed"; // each list keeps its own copy
    for (size_t i = 0; i < lists.size(); ++i) {
        IEnum* e = lists[i]->getEnum();
        std::string pairs;
        for (unsigned int v : valuesOf(e))
            pairs += (pairs.empty() ? "" : " ") + std::to_string(v) + "=" + nameOf(e, v);
        EXPECT_EQ(cases[i].pairs, pairs) << i;
    }
    for (CEnum* list : lists)
        delete list;
    EXPECT_EQ(before, sharedTextsDistinct()) << "the copies go with their last lists";
}

// Keeps the parser next to the root of its tree, so the nodes can be read as long as this object
// exists. The root may be null after a failed parse, and tests check it before use.
struct Parsed {
    explicit Parsed(const std::string& text)
    {
        parser.feed(text.data(), static_cast<int>(text.size()));
        root = parser.finish();
    }
    JSParser parser;
    JSNode* root;
};

// Descriptor nodes: what each gives, or the line logged when refused.
TEST(EnumDescriptors, NodeReader)
{
    // A null descriptor must match "refused", and the log column must match exactly, so an empty
    // one also demands silence. Wrappers pass on refusals: a pair with one good and one bad child
    // is refused as a whole, whereas a pair with a single child is accepted.
    struct Case {
        const char* node;
        const char* values; // "v=name v=name", or "refused"
        const char* log;
    } cases[] = {
        {"{type:'static',map:['a','','c']}", "0=a 2=c", ""},
        {"{type:'static',map:['a',5,'c']}", "0=a", ""},                // a non-text ends the list
        {"{type:'static',map:{10:'ten',20:''}}", "10=ten", ""},        // empty names are skipped
        {"{type:'static',map:{10:'ten',20:3}}", "refused", ""},        // unusable, without a line
        {"{type:'static',map:{0x10:'hex'}}", "0=hex", ""},             // keys read in base 10
        {"{type:'static',map:['x'],map:['y']}", "0=x", ""},            // the first map counts
        {"{type:'static',mapx:['x']}", "refused", "bad static map\n"}, // keys compared whole
        {"{type:'static',map:7}", "refused", "bad static map\n"},
        {"{type:'static'}", "refused", "bad static map\n"},
        {"{map:['a']}", "refused", "node without type\n"},
        {"{type:5,map:['a']}", "refused", "node without type\n"},
        {"{type:'statics',map:['a']}", "refused", "unknown enum statics\n"},
        {"{type:'dyn',path:[1]}", "refused", "unknown enum dyn\n"},
        {"{type:'defenum',defid:7,defname:'none',values:{type:'static',map:['a','b']}}", "7=none 0=a 1=b", ""},
        {"{type:'defenum',defid:7,defid:'x',defname:'n'}", "7=n", ""}, // a wrong kind is ignored
        {"{type:'defenum',defid:1,defid:2,defname:'n'}", "2=n", ""},   // a later member replaces
        {"{type:'defenum',values:{type:'nope'}}", "refused", "unknown enum nope\n"},
        {"{type:'pair',c:[{type:'static',map:['a']},{type:'static',map:{5:'e'}}]}", "0=a 5=e", ""},
        {"{type:'pair',c:[{type:'static',map:['a']}]}", "0=a", ""},
        {"{type:'pair',c:[{type:'static',map:['a']},{map:1}]}", "refused", "node without type\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Parsed p(c.node);
        ASSERT_NE(nullptr, p.root);
        // Starts after parsing, so only lines from the descriptor reader are compared.
        LogCapture log;
        CEnum* d = createEnum(p.root);
        EXPECT_EQ(c.log, log.text());
        // A row that expected pairs fails here when it is refused, and a row that expected a
        // refusal fails below, since no list of pairs reads "refused".
        if (!d) {
            EXPECT_STREQ(c.values, "refused");
            continue;
        }
        std::string shown;
        IEnum* e = d->getEnum();
        for (unsigned int v : valuesOf(e))
            shown += (shown.empty() ? "" : " ") + std::to_string(v) + "=" + nameOf(e, v);
        EXPECT_EQ(c.values, shown);
        delete d;
    }
}

// Static maps of lengths around the reader's scratch room: each keeps
// every entry, in order, in both forms.
TEST(EnumDescriptors, StaticMapsOfAnyLengthKeepEveryEntry)
{
    for (int count : {0, 1, 14, 15, 16, 17, 300}) {
        std::string list = "{type:'static',map:[";
        std::string object = "{type:'static',map:{";
        std::string expected;
        // Position, key and name number are kept apart so that a mix-up shows: for i = 2 the list
        // form must give 2=n14 and the object form 7=n14.
        for (int i = 0; i < count; ++i) {
            const std::string name = "n" + std::to_string(i * 7);
            list += (i ? ",'" : "'") + name + "'";
            object += (i ? "," : "") + std::to_string(i * 3 + 1) + ":'" + name + "'";
            expected += (i ? " " : "") + std::to_string(i * 3 + 1) + "=" + name;
        }
        list += "]}";
        object += "}}";
        std::string positions;
        for (int i = 0; i < count; ++i)
            positions += (i ? " " : "") + std::to_string(i) + "=n" + std::to_string(i * 7);
        const std::pair<std::string, std::string> forms[] = {{list, positions}, {object, expected}};
        for (const auto& form : forms) {
            // The first 24 characters reach the bracket after "map:", which tells the list form
            // from the object form in a failure message.
            SCOPED_TRACE(form.first.substr(0, 24) + " count " + std::to_string(count));
            Parsed p(form.first);
            ASSERT_NE(nullptr, p.root);
            CEnum* d = createEnum(p.root);
            ASSERT_NE(nullptr, d);
            std::string shown;
            IEnum* e = d->getEnum();
            for (unsigned int v : valuesOf(e))
                shown += (shown.empty() ? "" : " ") + std::to_string(v) + "=" + nameOf(e, v);
            EXPECT_EQ(form.second, shown);
            delete d;
        }
    }
}

// While a set is open, a static map read again from the same text is the
// list read first (the list last read or any other), shared until its last owner lets go; any other text
// (even one of the same pairs), a name list, a list of another set or one
// read with no set open is a list of its own. Every list answers its own
// pairs throughout.
TEST(EnumDescriptors, ListsOfOneTextInAnOpenSetAreOneList)
{
    const char* const levels = "{type:'static',map:{'0':'none','1':'low','2':'high'}}";
    // Each sameAs names the first case of its group directly. Two rows look alike on purpose: a
    // key such as '2h' reads as 2 and 'w2', which starts with no digit, as 0, so the letters of
    // key and name run together the same way while the texts differ.
    struct Case {
        std::string node;
        int sameAs; // the earlier case whose list this is; -1 for a list of its own
        const char* pairs;
    } cases[] = {
        {levels, -1, "0=none 1=low 2=high"},
        {levels, 0, "0=none 1=low 2=high"},
        {"{type:'static',map:{'1':'none','0':'low','2':'high'}}", -1, "1=none 0=low 2=high"},
        {"{type:'static',map:{'0':'none','1':'low','2':'highs'}}", -1, "0=none 1=low 2=highs"},
        {"{type:'static',map:{'0':'none','1':'low'}}", -1, "0=none 1=low"},
        {"{type:'static',map:['none','low','high']}", -1, "0=none 1=low 2=high"},
        {"{type:'static',map:{'0':'none','1':'low','2':'high',3:''}}", -1, "0=none 1=low 2=high"},
        // The same letters without the zeros between key and name: another
        // text (the first name of a value wins).
        {"{type:'static',map:{'0':'none','1':'lo','w2':'high'}}", -1, "0=none 1=lo 0=none"},
        {"{type:'defenum',defid:9,defname:'x',values:" + std::string(levels) + "}", -1, "9=x 0=none 1=low 2=high"},
        {"{type:'static',map:{'0':'none','1':'low'}}", 4, "0=none 1=low"},
        {levels, 0, "0=none 1=low 2=high"},
        {"{type:'static',map:{'0':'none','1':'low','2':'high'},map:{'5':'five'}}", 0, "0=none 1=low 2=high"},
        // Right after the list last read (which is compared first): its text
        // and a member more, a byte less, a zero moved.
        {"{type:'static',map:{'0':'none','1':'low','2':'high','3':'x'}}", -1, "0=none 1=low 2=high 3=x"},
        {levels, 0, "0=none 1=low 2=high"},
        {"{type:'static',map:{'0':'none','1':'low','2':'hig'}}", -1, "0=none 1=low 2=hig"},
        {levels, 0, "0=none 1=low 2=high"},
        {"{type:'static',map:{'0':'none','1':'low','2h':'igh'}}", -1, "0=none 1=low 2=igh"},
        {"{type:'static',map:{'0':'none','1':'low','2h':'igh'}}", 16, "0=none 1=low 2=igh"},
    };
    // One step is enough because sameAs always points at a case that is itself -1: cases 4 and 9
    // both give group 4, and 0, 1 and 10 all give 0.
    auto group = [&cases](size_t i) { return cases[i].sameAs >= 0 ? static_cast<size_t>(cases[i].sameAs) : i; };
    auto shown = [](CEnum* d) {
        std::string pairs;
        IEnum* e = d->getEnum();
        for (unsigned int v : valuesOf(e))
            pairs += (pairs.empty() ? "" : " ") + std::to_string(v) + "=" + nameOf(e, v);
        return pairs;
    };
    // The parsed tree is gone when this returns, so a descriptor must hold nothing that points
    // into it.
    auto read = [](const std::string& text) {
        Parsed p(text);
        return createEnum(p.root);
    };
    {
        ObjectSet set;
        // The set is closed before the lists are compared, so they must go on answering after it
        // is closed.
        ASSERT_TRUE(set.open());
        std::vector<CEnum*> lists;
        for (const Case& c : cases)
            lists.push_back(read(c.node));
        set.close();
        for (size_t i = 0; i < lists.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(nullptr, lists[i]);
            EXPECT_EQ(cases[i].pairs, shown(lists[i]));
            // Compares each list with all earlier ones, so both a missed sharing and a wrong one
            // are caught.
            for (size_t j = 0; j < i; ++j)
                EXPECT_EQ(group(i) == group(j), lists[i] == lists[j]) << "against " << j;
        }
        // Owners let go one by one: the others' list still answers, and once
        // the last has gone the text read again is a new list of the set.
        for (size_t i = 0; i < lists.size(); ++i) {
            // When only the last entry is left, case 16 has already released the list it shares
            // with case 17, and the remaining owner must still get the full answer.
            if (i + 1 == lists.size()) {
                EXPECT_EQ(cases[i].pairs, shown(lists[i]));
            }
            releaseEnum(lists[i]);
        }
        // A closed set can be opened again. All owners of this text have let go by now, so the
        // read must not come upon the released list.
        ASSERT_TRUE(set.open());
        CEnum* again = read(levels);
        set.close();
        EXPECT_EQ("0=none 1=low 2=high", shown(again));
        releaseEnum(again);
        set.drop();
    }
    // A list left to its set's drop is found by no later set.
    for (int round = 0; round < 2; ++round) {
        // Neither list is released here, as the drop disposes of them. The second round reads the
        // same text and would run into the first round's list if the drop had left a trace of it.
        SCOPED_TRACE(round);
        ObjectSet set;
        ASSERT_TRUE(set.open());
        CEnum* left = read(levels);
        CEnum* shared = read(levels);
        EXPECT_EQ(left, shared);
        set.drop();
    }
    // Nor by another live set.
    {
        ObjectSet first, second;
        ASSERT_TRUE(first.open());
        CEnum* ofFirst = read(levels);
        first.close();
        ASSERT_TRUE(second.open());
        CEnum* ofSecond = read(levels);
        second.close();
        EXPECT_NE(ofFirst, ofSecond);
        // dynamic_cast to void* gives the start of the whole object, whichever base the pointer
        // refers to.
        EXPECT_TRUE(second.holdsObject(dynamic_cast<void*>(ofSecond)));
        second.drop();
        first.drop();
    }
    // With no set open, each read is a list of its own.
    CEnum* first = read(levels);
    CEnum* second = read(levels);
    EXPECT_NE(first, second);
    EXPECT_EQ("0=none 1=low 2=high", shown(second));
    releaseEnum(first);
    releaseEnum(second);
}

TEST(EnumDescriptors, NestingTooDeepIsRefused)
{
    std::string node;
    // Each level is a complete defenum node around the next one, and the 200 closing brackets end
    // them again. The parser must accept this depth, so that the refusal comes from the descriptor
    // reader.
    for (int i = 0; i < 200; ++i)
        node += "{type:'defenum',defid:1,defname:'n',values:";
    node += "{type:'static',map:['a']}";
    node += std::string(200, '}');
    Parsed p(node);
    ASSERT_NE(nullptr, p.root);
    LogCapture log;
    EXPECT_EQ(nullptr, createEnum(p.root));
    EXPECT_NE(std::string::npos, log.text().find("enum nested too deep"));
    // The cast chooses the overload that reads nodes, as createEnum also takes a table of pairs.
    EXPECT_EQ(nullptr, createEnum(static_cast<const JSNode*>(nullptr)));
}

TEST(EnumDescriptors, ValueIconsFromAnObject)
{
    Parsed p("{icons:{'0x10':4,'7':2,'010':9,x:3},list:[1]}");
    ASSERT_NE(nullptr, p.root);
    vector<ValueIcon> icons;
    // Unlike the keys of a static map, which are read in base 10, these take a prefix into
    // account: '0x10' is 16 and '010' is octal 8.
    readValueIcons(icons, p.root->child("icons"));
    ASSERT_EQ(4u, icons.size());
    struct Expected {
        unsigned int value;
        unsigned int index;
    } expected[] = {{16, 4}, {7, 2}, {8, 9}, {0, 3}}; // keys in C notation; no digits read 0
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i].value, icons[i].value);
        EXPECT_EQ(expected[i].index, icons[i].index);
        EXPECT_EQ(nullptr, icons[i].icon) << "loaded only when asked for";
    }
    // The list still holds the four entries from above, so ending up empty shows that reading
    // replaces the old content instead of adding to it.
    readValueIcons(icons, p.root->child("list"));
    EXPECT_TRUE(icons.empty()) << "not an object: an empty list";
    freeValueIcons(icons);
}

TEST(EnumDescriptors, NodeRoutines)
{
    Parsed p("{type:'x',type:'y',n:[1,'a',3],o:{k:1}}");
    ASSERT_NE(nullptr, p.root);
    // Of two members with this name the first is given, and only if it is a text: for {type:4} the
    // result is null although child("type") still finds the member.
    const JSNode* type = p.root->typeChild();
    ASSERT_NE(nullptr, type);
    EXPECT_TRUE(type->equals("x"));
    // An element that is not a number keeps its place as 0, so the positions of the others do not
    // shift.
    unsigned int* list = p.root->child("n")->toU32List();
    EXPECT_EQ((std::vector<unsigned int>{1, 0, 3, 0xFFFFFFFFu}), std::vector<unsigned int>(list, list + 4));
    delete[] list;
    // The search covers direct members only; k lies one level down, inside o.
    EXPECT_EQ(nullptr, p.root->child("k"));
    EXPECT_NE(nullptr, p.root->child("o")->child("k"));
    Parsed numeric("{type:4}");
    EXPECT_EQ(nullptr, numeric.root->typeChild());
    // A node that is not a list gives only the end mark. It is still an allocated array that the
    // caller has to free.
    unsigned int* empty = numeric.root->child("type")->toU32List();
    EXPECT_EQ(0xFFFFFFFFu, empty[0]);
    delete[] empty;
}

} // namespace
