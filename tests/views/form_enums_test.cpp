// Lists that follow the edited object and its form: filtered by another
// field, offset texts and the object's own lists, through a form of views
// and a field lookup the test installs.
#include "views/form_enums.h"

#include "foundation/event.h"
#include "foundation/js_parser.h"
#include "foundation/predicate.h"
#include "kwt/model/enum_event.h"
#include "kwt/view/iview.h"
#include "kwt/view/object_views.h"
#include "tests/support/log_capture.h"
#include "tests/views/convertor_support.h"
#include "tests/views/live_field_view.h"
#include "views/device_tables.h"
#include "views/object_watch.h"
#include "views/predicate_reader.h"
#include "views/slot_ref.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Passes values at least its bound.
class AtLeast : public Predicate {
public:
    explicit AtLeast(uint32_t bound) : bound(bound) {}
    // The pointer is read as a uint32_t without a check, so it may only be given the address of a
    // live field value. The bound itself passes: with 10, a value of 10 is accepted and 9 is not.
    bool test(const void* value) override { return *static_cast<const uint32_t*>(value) >= bound; }
    uint32_t bound;
};

// Keeps the kinds of the events in order of arrival, so a test can check how many came as well as
// which. The cast to IEnumEvent is unchecked, so register it only where enumeration events are
// sent; a null event is skipped.
class Heard : public EventListener {
public:
    void onEvent(IEvent* e) override
    {
        if (e)
            types.push_back(static_cast<IEnumEvent*>(e)->getType());
    }
    std::vector<unsigned int> types;
};

// Gives each descriptor field its own new[] block, one byte longer than the text for the
// terminator. The text must not be null, as strlen reads it at once.
char* heapText(const char* text)
{
    char* copy = new char[strlen(text) + 1];
    strcpy(copy, text);
    return copy;
}

TEST(FormEnums, FilteredListWithoutOnFieldListsEveryFilterInOrder)
{
    enumfilter f;
    f.values = nullptr;
    f.on = nullptr;
    // The ids are deliberately out of numeric order, so a list that sorted them to 1, 5, 9 would
    // fail the comparison below.
    for (unsigned int id : {5u, 1u, 9u})
        f.filters.add(EnumFilterEntry{id, nullptr});
    CEnum* d = cenum(f);
    Reference<IEnum> e(d->getEnumFor(nullptr, nullptr));
    ASSERT_TRUE(e);
    EXPECT_EQ((std::vector<unsigned int>{5, 1, 9}), valuesOf(e));
    delete d;
}

TEST(FormEnums, FilteredListFollowsItsOnField)
{
    enumfilter f;
    f.values = nullptr;
    f.on = heapText("level");
    f.filters.add(EnumFilterEntry{1, nullptr});
    f.filters.add(EnumFilterEntry{2, new AtLeast(10)});
    f.filters.add(EnumFilterEntry{3, new AtLeast(20)});
    CEnum* d = cenum(f);
    Reference<IObjectViews> form(createObjectViews(nullptr, nullptr));
    Reference<FieldView> level(new FieldView(15));
    form->add("level", level.get());
    Reference<IEnum> e(d->getEnumFor(nullptr, form.get()));
    ASSERT_TRUE(e);
    Reference<Heard> heard(new Heard);
    // Listening starts before the first read of the list, so the event count further down also
    // shows that reading announces nothing.
    e->notifier()->addListener(heard.get());
    // At 15 the entry without a predicate passes, the bound of 10 passes and the bound of 20 does
    // not, which leaves 1 and 2.
    EXPECT_EQ((std::vector<unsigned int>{1, 2}), valuesOf(e));
    // FieldView::set calls its listeners before it returns, so the list can be read on the next
    // line without pumping messages.
    level->set(25);
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 3}), valuesOf(e));
    level->set(0);
    EXPECT_EQ((std::vector<unsigned int>{1}), valuesOf(e));
    // One event of kind 4 for each of the two set calls, for the list that grew as well as for the
    // one that shrank.
    EXPECT_EQ((std::vector<unsigned int>{4, 4}), heard->types);
    e->notifier()->removeListener(heard.get());
    // A field without a live value: only the untested entries pass.
    Reference<IObjectViews> other(createObjectViews(nullptr, nullptr));
    // The stored 30 would pass both bounds, but with live false getValue returns null. A result of
    // only 1 therefore shows that the predicates were not satisfied by a stale number.
    Reference<FieldView> dead(new FieldView(30, false));
    other->add("level", dead.get());
    Reference<IEnum> none(d->getEnumFor(nullptr, other.get()));
    EXPECT_EQ((std::vector<unsigned int>{1}), valuesOf(none));
    // Both lists are released before the descriptor they were made from is deleted.
    e = nullptr;
    none = nullptr;
    delete d;
}

TEST(FormEnums, FormWithoutTheOnFieldGivesNoListInsteadOfStopping)
{
    enumfilter f;
    f.values = nullptr;
    f.on = heapText("missing");
    f.filters.add(EnumFilterEntry{1, nullptr});
    CEnum* d = cenum(f);
    Reference<IObjectViews> form(createObjectViews(nullptr, nullptr));
    // The capture has to exist before getEnumFor runs, since the message is logged during that
    // call.
    LogCapture log;
    EXPECT_TRUE(d->getEnumFor(nullptr, form.get()) == nullptr);
    EXPECT_NE(std::string::npos, log.text().find("unknown view <missing>"));
    delete d;
}

// The fake objects: a record of named fields the lookup finds.
struct NamedRecord {
    uint32_t offset = 0;
    // Unqualified vector and string are the project's own types, filled with add; the std ones in
    // this file hold expected and recorded values.
    vector<unsigned int> ids;
    vector<string> names;
};

// Undoes the cast the tests make from NamedRecord to IObject, so the object passed in must really
// be a NamedRecord and no IObject method may be called on it. The kind tells the caller how to
// read the returned address.
void* lookupField(IObject* object, const char* name, unsigned int* kind)
{
    NamedRecord* r = reinterpret_cast<NamedRecord*>(object);
    if (strcmp(name, "offset") == 0) {
        *kind = SLOT_FIELD_U32;
        // The address of the member goes out, not a copy, so the record must outlive the lists
        // that read through it.
        return &r->offset;
    }
    if (strcmp(name, "ids") == 0) {
        *kind = SLOT_FIELD_U32_LIST;
        return &r->ids;
    }
    if (strcmp(name, "names") == 0) {
        *kind = SLOT_FIELD_TEXT_LIST;
        return &r->names;
    }
    // An unknown name gives null and leaves the kind unwritten, so the caller has to test the
    // pointer first.
    return nullptr;
}

TEST(FormEnums, OffsetTextsAddTheObjectsOffset)
{
    // The setter hands back the lookup it replaces, which is kept so that later tests find the
    // hook as it was before this one.
    auto previousSlotFieldLookup = setSlotFieldLookup(lookupField);
    NamedRecord r;
    MapEntry entries[] = {{5, "five"}, {0, nullptr}};
    struct Case {
        const char* slot;
        uint32_t offset;
        // With offset 100, id 5 reads as 100 + 5 = "105". An offset of 0 gives an empty text
        // rather than "5", and so does a slot that is not found, even though the record holds 100
        // in that case.
        const char* text;
    } cases[] = {{"offset", 0, ""}, {"offset", 100, "105"}, {"nowhere", 100, ""}};
    for (const Case& c : cases) {
        offsetenum o;
        // The inner list and the slot text are made anew in each round, because the descriptor
        // that received them is deleted at the end of the round.
        o.values = cenum(entries);
        o.slot = heapText(c.slot);
        CEnum* d = cenum(o);
        r.offset = c.offset;
        LogCapture log;
        Reference<IEnum> e(d->getEnumFor(reinterpret_cast<IObject*>(&r), nullptr));
        // The offset changes only the text: the id stays 5 in every case, including the one whose
        // slot is missing.
        EXPECT_EQ((std::vector<unsigned int>{5}), valuesOf(e));
        EXPECT_EQ(std::string(c.text), std::string(e->getText(5).c_str())) << c.slot << " " << c.offset;
        if (strcmp(c.slot, "nowhere") == 0) {
            EXPECT_NE(std::string::npos, log.text().find("SlotRef nowhere: slot not found"));
        }
        e = nullptr;
        delete d;
    }
    setSlotFieldLookup(previousSlotFieldLookup);
}

TEST(FormEnums, ObjectListsNameOnlyWhereTheNamesReach)
{
    auto previousSlotFieldLookup = setSlotFieldLookup(lookupField);
    NamedRecord r;
    for (unsigned int v : {7u, 3u, 9u})
        r.ids.add(v);
    // Names pair with ids by position, so two names for three ids cover 7 and 3 and leave 9 at
    // index 2 without one.
    r.names.add(string("seven"));
    r.names.add(string("three"));
    slotenum s;
    s.values = heapText("ids");
    s.names = heapText("names");
    CEnum* d = cenum(s);
    // The values live in the object, so without an object there is no list at all, not an empty
    // one.
    EXPECT_TRUE(d->getEnum() == nullptr);
    Reference<IEnum> e(d->getEnumFor(reinterpret_cast<IObject*>(&r), nullptr));
    EXPECT_EQ((std::vector<unsigned int>{7, 3, 9}), valuesOf(e));
    string name;
    EXPECT_TRUE(e->name(3, &name));
    EXPECT_EQ("three", std::string(name.c_str()));
    // Two different failures: 9 is listed but lies past the end of the names, while 4 is not in
    // the list.
    EXPECT_FALSE(e->name(9, &name));
    EXPECT_FALSE(e->name(4, &name));
    e = nullptr;
    delete d;
    setSlotFieldLookup(previousSlotFieldLookup);
}

TEST(FormEnums, ObjectListsWithAMissingOrMistypedSlotLogItAndGiveNoNames)
{
    auto previousSlotFieldLookup = setSlotFieldLookup(lookupField);
    NamedRecord r;
    for (unsigned int v : {7u, 3u})
        r.ids.add(v);
    r.names.add(string("seven"));
    r.names.add(string("three"));
    // Each case has exactly one bad slot. A bad values slot empties the list; a bad names slot
    // leaves 7 and 3 listed but unnamed.
    struct Case {
        const char* values;
        const char* names;
        std::vector<unsigned int> listed;
        const char* logged;
    } cases[] = {
        {"nowhere", "names", {}, "SlotRef nowhere: slot not found"},
        {"ids", "nowhere", {7, 3}, "SlotRef nowhere: slot not found"},
        // A slot of another kind is not read as a list.
        {"names", "names", {}, "SlotRef names: slot not found"},
        {"offset", "names", {}, "SlotRef offset: slot not found"},
        {"ids", "ids", {7, 3}, "SlotRef ids: slot not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values << " / " << c.names);
        slotenum s;
        s.values = heapText(c.values);
        s.names = heapText(c.names);
        CEnum* d = cenum(s);
        LogCapture log;
        Reference<IEnum> e(d->getEnumFor(reinterpret_cast<IObject*>(&r), nullptr));
        // A bad slot still gives a list object, unlike a form that lacks the field an enumfilter
        // depends on, where getEnumFor returns null.
        ASSERT_TRUE(e);
        EXPECT_EQ(c.listed, valuesOf(e));
        string name;
        // Id 7 would be "seven" if both slots were good. Here it fails either because 7 is not
        // listed or because no names could be read.
        EXPECT_FALSE(e->name(7, &name));
        EXPECT_NE(std::string::npos, log.text().find(c.logged)) << log.text();
        e = nullptr;
        delete d;
    }
    setSlotFieldLookup(previousSlotFieldLookup);
}

// The object layer's stand-in: listeners registered per object, told of
// changes as enumeration events of the change's kind.
std::multimap<IObject*, EventListener*> watching;

// Installed as the object watch hook, it keeps the registrations in a multimap, so several
// listeners can watch one object and be counted.
void recordWatch(IObject* object, EventListener* listener, bool add)
{
    if (add) {
        watching.emplace(object, listener);
        return;
    }
    for (auto it = watching.begin(); it != watching.end(); ++it)
        if (it->first == object && it->second == listener) {
            // Erases a single matching pair and stops, so a listener registered twice needs two
            // removals before the count is back to zero.
            watching.erase(it);
            return;
        }
    // Reached only when no pair matched, which turns an unbalanced removal into a test failure
    // instead of passing unnoticed.
    ADD_FAILURE() << "removed a listener that was never added";
}

void changeObject(IObject* object, unsigned int kind)
{
    Reference<IEvent> e(createEnumEvent(kind, 0, false));
    auto range = watching.equal_range(object);
    // The listeners are copied out first because onEvent may add or remove registrations, and
    // erasing the current entry would invalidate the iterator of a direct walk.
    std::vector<EventListener*> now;
    for (auto it = range.first; it != range.second; ++it)
        now.push_back(it->second);
    for (EventListener* l : now)
        l->onEvent(e.get());
}

TEST(FormEnums, ListsReadingTheObjectReannounceItsChangesButRemoval)
{
    auto previousObjectWatch = setObjectWatch(recordWatch);
    auto previousSlotFieldLookup = setSlotFieldLookup(lookupField);
    NamedRecord r;
    IObject* object = reinterpret_cast<IObject*>(&r);
    Reference<IObjectViews> form(createObjectViews(nullptr, nullptr));
    Reference<FieldView> level(new FieldView(15));
    form->add("level", level.get());
    struct Case {
        const char* kind;
        const char* on; // enumfilter's field; unused by slotenum
        // An enumfilter with an on field takes its input from the form, so it is expected to leave
        // the object unwatched; the same kind without that field watches it.
        bool watched;
    } cases[] = {{"enumfilter", nullptr, true}, {"enumfilter", "level", false}, {"slotenum", nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.on ? " on" : ""));
        CEnum* d;
        if (strcmp(c.kind, "slotenum") == 0) {
            slotenum s;
            s.values = heapText("ids");
            s.names = heapText("names");
            d = cenum(s);
        } else {
            enumfilter f;
            f.values = nullptr;
            f.on = c.on ? heapText(c.on) : nullptr;
            f.filters.add(EnumFilterEntry{1, nullptr});
            d = cenum(f);
        }
        Reference<IEnum> e(d->getEnumFor(object, form.get()));
        ASSERT_TRUE(e);
        // The record has no ids or names here, yet the slotenum is still registered: watching
        // depends on the kind of list, not on what it currently holds.
        EXPECT_EQ(c.watched ? 1u : 0u, watching.count(object));
        Reference<Heard> heard(new Heard);
        e->notifier()->addListener(heard.get());
        // Four changes are sent, one of them the removal. The watched lists pass on three, each as
        // kind 4 whatever kind came in, so the expected record is 4, 4, 4.
        for (unsigned int kind : {1u, unsigned(OBJECT_REMOVED_KIND), 3u, 0u})
            changeObject(object, kind);
        EXPECT_EQ(c.watched ? (std::vector<unsigned int>{4, 4, 4}) : std::vector<unsigned int>{}, heard->types);
        e->notifier()->removeListener(heard.get());
        e = nullptr;
        // Releasing the list has to take back its registration; a listener left behind would be
        // called after its list is gone.
        EXPECT_EQ(0u, watching.count(object));
        delete d;
    }
    // Without an object there is nothing to watch.
    enumfilter f;
    f.values = nullptr;
    f.on = nullptr;
    CEnum* d = cenum(f);
    Reference<IEnum> e(d->getEnumFor(nullptr, nullptr));
    EXPECT_TRUE(watching.empty());
    e = nullptr;
    delete d;
    setSlotFieldLookup(previousSlotFieldLookup);
    // The watch hook is restored after the lists have been released, so their removals still reach
    // recordWatch and are matched there.
    setObjectWatch(previousObjectWatch);
}

// Takes the first numeric member whatever its key, so {min:10} becomes a bound of 10. A node
// without a number gives null, meaning no predicate.
Predicate* readAtLeast(const JSNode* node)
{
    for (const JSNode* m = node->value.child; m; m = m->next)
        if (m->kind == JSNode::JS_NUMBER)
            return new AtLeast(static_cast<uint32_t>(m->value.number));
    return nullptr;
}

TEST(FormEnums, DescriptorNodesOfTheFormKinds)
{
    auto previousEnumPredicateReader = setEnumPredicateReader(readAtLeast);
    JSParser parser;
    std::string text = "{type:'enumfilter',values:{type:'static',map:{1:'one',2:'two'}},on:'level',"
                       "filters:[{id:1},{pred:{min:1}},{id:2,pred:{min:10}}]}";
    parser.feed(text.data(), static_cast<int>(text.size()));
    JSNode* root = parser.finish();
    CEnum* d = createEnum(root);
    ASSERT_TRUE(d != nullptr);
    Reference<IObjectViews> form(createObjectViews(nullptr, nullptr));
    Reference<FieldView> level(new FieldView(3));
    form->add("level", level.get());
    Reference<IEnum> e(d->getEnumFor(nullptr, form.get()));
    // At 3 the entry for id 1 has no predicate and passes, and the one for id 2 needs 10. The
    // entry with min 1 would pass too, but it has no id and so adds nothing to the list.
    EXPECT_EQ((std::vector<unsigned int>{1}), valuesOf(e));
    level->set(12);
    EXPECT_EQ((std::vector<unsigned int>{1, 2}), valuesOf(e));
    string name;
    // The filter entries carry only ids; the name comes from the static map given as the node's
    // values.
    EXPECT_TRUE(e->name(2, &name));
    EXPECT_EQ("two", std::string(name.c_str()));
    e = nullptr;
    delete d;
    setEnumPredicateReader(previousEnumPredicateReader);
}

} // namespace

namespace {

// What the latest lookup received. Tests clear the path before a step, so an empty vector
// afterwards means that no lookup took place.
std::vector<unsigned int> lookedUpPath;
Predicate* lookedUpPredicate = nullptr;

// Answers any path with the same one-entry table, so 42 in a list proves that the lookup was used.
// The path carries no length; it is read up to the 0xFFFFFFFF that ends it.
IEnum* lookupTable(const unsigned int* path, Predicate* predicate)
{
    lookedUpPath.clear();
    for (uint32_t i = 0; path[i] != 0xFFFFFFFFu; ++i)
        lookedUpPath.push_back(path[i]);
    lookedUpPredicate = predicate;
    // Static, so the rows stay valid after the function returns, for as long as a list made from
    // them may be in use.
    static MapEntry one[] = {{42, "table"}, {0, nullptr}};
    return createEnum(one);
}

// "dynamic" nodes: the device table under the first four ids of the path,
// filtered when a predicate is given; an empty list before the object layer
// installs its lookup.
TEST(FormEnums, DeviceTablesByPath)
{
    auto previousEnumPredicateReader = setEnumPredicateReader(readAtLeast);
    struct Case {
        const char* node;
        std::vector<unsigned int> path;
        bool filtered;
    } cases[] = {
        {"{type:'dynamic',path:[1,2,3,4,5,6]}", {1, 2, 3, 4}, false},
        {"{type:'dynamic',path:[24]}", {24}, false},
        {"{type:'dynamic',path:[24,2],pred:{min:3}}", {24, 2}, true},
    };
    for (const Case& c : cases) {
        JSParser parser;
        parser.feed(c.node, static_cast<int>(strlen(c.node)));
        CEnum* d = createEnum(parser.finish());
        ASSERT_TRUE(d != nullptr) << c.node;
        setDeviceTableLookup(nullptr);
        // Cleared after the descriptor is built, so the path compared below can only come from a
        // lookup made in this round.
        lookedUpPath.clear();
        setDeviceTableLookup(lookupTable);
        // The list is held by a plain pointer, so it is used only before the descriptor is
        // deleted.
        IEnum* e = d->getEnum();
        ASSERT_TRUE(e != nullptr);
        EXPECT_EQ((std::vector<unsigned int>{42}), valuesOf(e));
        EXPECT_EQ(c.path, lookedUpPath) << c.node;
        EXPECT_EQ(c.filtered, lookedUpPredicate != nullptr) << c.node;
        delete d;
    }
    // Asked for before any lookup: empty; the same list answers once a
    // lookup is installed, and asks again only when maps come or go.
    setDeviceTableLookup(nullptr);
    // The predicate reader can go back already: the rest of the test builds its descriptor from a
    // path array, not from a node.
    setEnumPredicateReader(previousEnumPredicateReader);
    unsigned int one[] = {7, 0xFFFFFFFFu};
    CEnum* d = cenum(one);
    IEnum* early = d->getEnum();
    ASSERT_TRUE(early != nullptr);
    // Without a lookup the list exists but is empty, so the caller can keep it and read it again
    // later.
    EXPECT_EQ(std::vector<unsigned int>{}, valuesOf(early));
    lookedUpPath.clear();
    setDeviceTableLookup(lookupTable);
    // The very pointer obtained before the lookup existed now gives the table, so callers need not
    // ask the descriptor again.
    EXPECT_EQ((std::vector<unsigned int>{42}), valuesOf(early));
    EXPECT_EQ(std::vector<unsigned int>{7}, lookedUpPath);
    lookedUpPath.clear();
    // The result is dropped on purpose; the read is made only to see whether it causes another
    // lookup.
    valuesOf(early);
    EXPECT_TRUE(lookedUpPath.empty()) << "asked once per change, not per use";
    // The lookup function stays the same here, so this call alone must make the list drop its
    // answer and ask again.
    deviceTablesChanged();
    EXPECT_EQ((std::vector<unsigned int>{42}), valuesOf(early));
    EXPECT_EQ(std::vector<unsigned int>{7}, lookedUpPath);
    setDeviceTableLookup(nullptr);
    EXPECT_EQ(std::vector<unsigned int>{}, valuesOf(early));
    delete d;
}

} // namespace

namespace {

std::map<unsigned int, NamedRecord*> objectsById;

// Finds the record by id and ignores the path, so the node's path of 5 is accepted but not checked
// by this test.
IObject* lookupObject(const unsigned int*, unsigned int id)
{
    auto i = objectsById.find(id);
    return i == objectsById.end() ? nullptr : reinterpret_cast<IObject*>(i->second);
}

// "remapenum": the list of the object that the master field names, made
// again when the master value changes, empty for an id without object.
TEST(FormEnums, ListOfTheObjectTheMasterFieldNames)
{
    auto previousSlotFieldLookup = setSlotFieldLookup(lookupField);
    auto previousMapObjectLookup = setMapObjectLookup(lookupObject);
    NamedRecord a, b;
    a.ids.add(1);
    a.ids.add(2);
    b.ids.add(9);
    // Id 10 leads to the list 1, 2 and id 20 to the list 9. Id 30 is left out on purpose, for the
    // step with no object.
    objectsById = {{10, &a}, {20, &b}};
    JSParser parser;
    std::string text = "{type:'remapenum',values:{type:'slotenum',values:'ids',names:'names'},master:'peer',path:[5]}";
    parser.feed(text.data(), static_cast<int>(text.size()));
    CEnum* d = createEnum(parser.finish());
    ASSERT_TRUE(d != nullptr);
    Reference<IObjectViews> form(createObjectViews(nullptr, nullptr));
    Reference<FieldView> peer(new FieldView(10));
    form->add("peer", peer.get());
    // The object argument is null: the object to read comes from the master field's value through
    // the lookup, not from the caller.
    Reference<IEnum> e(d->getEnumFor(nullptr, form.get()));
    ASSERT_TRUE(e);
    Reference<Heard> heard(new Heard);
    e->notifier()->addListener(heard.get());
    EXPECT_EQ((std::vector<unsigned int>{1, 2}), valuesOf(e));
    peer->set(20);
    EXPECT_EQ((std::vector<unsigned int>{9}), valuesOf(e));
    peer->set(30);
    EXPECT_EQ(std::vector<unsigned int>{}, valuesOf(e));
    // The change to an empty list is announced like the change to another object, so two set calls
    // give two events.
    EXPECT_EQ((std::vector<unsigned int>{4, 4}), heard->types);
    e->notifier()->removeListener(heard.get());
    // A form without the master field: no list.
    Reference<IObjectViews> other(createObjectViews(nullptr, nullptr));
    LogCapture log;
    EXPECT_TRUE(d->getEnumFor(nullptr, other.get()) == nullptr);
    e = nullptr;
    delete d;
    setMapObjectLookup(previousMapObjectLookup);
    setSlotFieldLookup(previousSlotFieldLookup);
}

} // namespace

#include "views/device_query.h"

namespace {

struct SentQuery {
    std::vector<unsigned int> path;
    unsigned int cmd;
    nv::message request;
    unsigned int objectField;
    // Holding a reference keeps the reply object alive after the sender returns, so the test can
    // answer later and in an order of its choosing.
    Reference<IDeviceQueryReply> reply;
};
std::vector<SentQuery> sentQueries;

// Stands in for the sender: it records the call and answers nothing itself. The path is copied up
// to its end mark, because only a pointer to it is passed in.
void recordQuery(const unsigned int* path, unsigned int cmd, nv::message& request, unsigned int objectField, IObject*,
                 IDeviceQueryReply* reply)
{
    SentQuery q;
    for (uint32_t i = 0; path[i] != 0xFFFFFFFFu; ++i)
        q.path.push_back(path[i]);
    q.cmd = cmd;
    q.request = request;
    q.objectField = objectField;
    q.reply = reply;
    sentQueries.push_back(q);
}

nv::message answer(std::vector<uint32_t> values, std::vector<uint32_t> bold)
{
    nv::message m;
    vector<uint32_t> v, b;
    for (uint32_t x : values)
        v.add(x);
    for (uint32_t x : bold)
        b.add(x);
    // The keys match the node's valuesid 'U11' and bvaluesid 'U12', whose digits are read as
    // hexadecimal: 11 becomes 0x11, not 17.
    m.setU32Array(0x88000011u, v);
    m.setU32Array(0x88000012u, b);
    return m;
}

// "queryenum": the bound fields go out, nothing while one is 0xFFFFFFFF,
// again only on a change; the latest request's reply gives the values and
// the bold ones, a late reply to an earlier request is ignored.
TEST(FormEnums, DeviceQueryFollowsItsBoundFields)
{
    auto previousDeviceQuerySender = setDeviceQuerySender(recordQuery);
    sentQueries.clear();
    JSParser parser;
    // The three parameters cover three cases: u5 is bound to the view vlan, u6 has no name and is
    // passed as the object field, and x7 is left out, so the form needs no view called "skipped".
    std::string text = "{type:'queryenum',params:[{id:'u5',name:'vlan'},{id:'u6'},{id:'x7',name:'skipped'}],"
                       "path:[24,2],cmd:9,valuesid:'U11',bvaluesid:'U12'}";
    parser.feed(text.data(), static_cast<int>(text.size()));
    CEnum* d = createEnum(parser.finish());
    ASSERT_TRUE(d != nullptr);
    string name;
    // Without a form nothing restricts the values, so a number is simply named by its digits.
    EXPECT_TRUE(d->getEnum()->name(77, &name));
    EXPECT_EQ("77", std::string(name.c_str()));
    Reference<IObjectViews> form(createObjectViews(nullptr, nullptr));
    Reference<FieldView> vlan(new FieldView(0xFFFFFFFFu));
    form->add("vlan", vlan.get());
    Reference<IEnum> e(d->getEnumFor(nullptr, form.get()));
    Reference<Heard> heard(new Heard);
    e->notifier()->addListener(heard.get());

    EXPECT_EQ(std::vector<unsigned int>{}, valuesOf(e));
    // The list tied to a form differs: until a reply has brought values, 5 has no name.
    EXPECT_FALSE(e->name(5, &name));
    EXPECT_TRUE(sentQueries.empty());

    // The query goes out inside set, before the list is read again, because the list listens to
    // the field.
    vlan->set(100);
    ASSERT_EQ(1u, sentQueries.size());
    EXPECT_EQ((std::vector<unsigned int>{24, 2}), sentQueries[0].path);
    EXPECT_EQ(9u, sentQueries[0].cmd);
    EXPECT_EQ(100u, sentQueries[0].request.getU32(0x08000005u, 0));
    EXPECT_EQ(0x08000006u, sentQueries[0].objectField);
    // Reading while the reply is outstanding must not send again, so the count stays at one.
    valuesOf(e);
    valuesOf(e);
    EXPECT_EQ(1u, sentQueries.size());

    vlan->set(200);
    ASSERT_EQ(2u, sentQueries.size());
    // The second request is answered while the first is still open, which sets up the late reply
    // further down.
    sentQueries[1].reply->onReply(answer({3, 4}, {4}));
    EXPECT_EQ((std::vector<unsigned int>{3, 4}), valuesOf(e));
    EXPECT_EQ(1u, e->getFontStyle(4));
    EXPECT_EQ(0u, e->getFontStyle(3));
    EXPECT_TRUE(e->name(3, &name));
    EXPECT_EQ("3", std::string(name.c_str()));
    // The earlier request's reply comes late: it changes nothing.
    sentQueries[0].reply->onReply(answer({8}, {}));
    EXPECT_EQ((std::vector<unsigned int>{3, 4}), valuesOf(e));
    // One event for three possible causes: only the accepted reply announces a change. The two set
    // calls found no values to drop, and the late reply is ignored.
    EXPECT_EQ((std::vector<unsigned int>{4}), heard->types);
    e->notifier()->removeListener(heard.get());

    // A form without a bound field gives no values and sends nothing.
    Reference<IObjectViews> other(createObjectViews(nullptr, nullptr));
    LogCapture log;
    Reference<IEnum> none(d->getEnumFor(nullptr, other.get()));
    EXPECT_EQ(std::vector<unsigned int>{}, valuesOf(none));
    EXPECT_NE(std::string::npos, log.text().find("unknown view <vlan>"));
    EXPECT_EQ(2u, sentQueries.size());
    e = nullptr;
    none = nullptr;
    // Drops the replies still held by the recorded queries before the descriptor is deleted.
    sentQueries.clear();
    delete d;
    setDeviceQuerySender(previousDeviceQuerySender);
}

} // namespace
