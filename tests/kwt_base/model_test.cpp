// Event sources, enumerations, enumeration events and object providers.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/event.h"
#include "kwt/model/empty_event.h"
#include "kwt/model/enum_event.h"
#include "kwt/model/event_source.h"
#include "kwt/model/object_provider.h"
#include "kwt/model/static_enum.h"

namespace {

// The event source tests observe firing through this shared log: each listener call appends its
// tag, so comparing the vector checks both who was called and in what order. Nothing resets it
// between events, so a test clears it before each fire it checks.
std::vector<int> calls;

// The tag is logged before the optional action runs, so a listener that removes itself still shows
// up in that round. The source and other pointers own nothing; the test's references keep those
// objects alive.
struct Tagged : public EventListener {
    explicit Tagged(int t) : tag(t) {}
    void onEvent(IEvent*) override
    {
        calls.push_back(tag);
        if (action)
            action(this);
    }
    int tag;
    EventSource* source = nullptr;
    EventListener* other = nullptr;
    void (*action)(Tagged*) = nullptr;
};

TEST(EventSource, FiringSeesListenersAddedMeanwhileAndSkipsTheOneAfterARemoval)
{
    Reference<EventSource> source(createEventSource());
    Reference<Tagged> a(new Tagged(1)), b(new Tagged(2)), c(new Tagged(3)), late(new Tagged(4));
    a->source = source;
    a->other = late;
    // Clearing its own action makes the change happen once, so the second fire runs over a settled
    // list.
    a->action = [](Tagged* self) {
        self->source->addListener(self->other);
        self->action = nullptr;
    };
    b->source = source;
    b->action = [](Tagged* self) {
        self->source->removeListener(self);
        self->action = nullptr;
    };
    source->addListener(a);
    source->addListener(b);
    source->addListener(c);
    calls.clear();
    Reference<IEvent> e(createEmptyEvent());
    source->fire(e);
    // Index 0 calls a, which appends late: a, b, c, late. Index 1 calls b, which removes itself:
    // a, c, late. Index 2 is now late, so c is passed over for this round only.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 4})) << "c moved under the running index";
    calls.clear();
    source->fire(e);
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
    // Only the test's own reference is left: removal gave up the source's, and firing kept none on
    // the event.
    EXPECT_EQ(b->getReferenceCount(), 1);
    EXPECT_EQ(e->getReferenceCount(), 1);
}

TEST(EventSource, RemoveDropsOneOfTwoEntries)
{
    Reference<EventSource> source(createEventSource());
    Reference<Tagged> a(new Tagged(1));
    source->addListener(a);
    source->addListener(a);
    source->removeListener(a);
    EXPECT_EQ(source->size(), 1u);
    // One reference is the test's and one belongs to the entry still listed.
    EXPECT_EQ(a->getReferenceCount(), 2);
    source->removeListener(a);
    // The list is already empty here, so this removal must change neither the size nor the
    // reference count.
    source->removeListener(a);
    EXPECT_EQ(source->size(), 0u);
    EXPECT_EQ(a->getReferenceCount(), 1);
}

TEST(StaticEnum, TextsListNonEmptyPositionsButNameEveryPosition)
{
    static const char* texts[] = {"one", "", "three", nullptr};
    Reference<IEnum> e(createEnum(texts));
    vector<unsigned int> values;
    // The value put in beforehand shows that values() appends to the caller's vector instead of
    // clearing it: 99, then positions 0 and 2.
    values.add(99);
    e->values(values);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[1], 0u);
    EXPECT_EQ(values[2], 2u);
    string name("unchanged");
    EXPECT_TRUE(e->name(1, &name));
    EXPECT_EQ(name, string(""));
    EXPECT_TRUE(e->name(2, &name));
    EXPECT_EQ(name, string("three"));
    // Position 3 is the null that ends the table, so the lookup fails and leaves the caller's
    // string as it was.
    EXPECT_FALSE(e->name(3, &name));
    EXPECT_EQ(name, string("three"));
    EXPECT_TRUE(e->name(0, nullptr));
    EXPECT_EQ(e->cast(200), static_cast<void*>(e.get()));
    EXPECT_EQ(e->cast(1), nullptr);
    EXPECT_EQ(e->getText(0), string());
    EXPECT_EQ(e->getFontStyle(0), 0u);
    EXPECT_EQ(e->notifier(), nullptr);
}

TEST(StaticEnum, MapEntriesInTableOrderFirstMatchNames)
{
    // The null text ends the table, so key 0 has no name. The repeated 7 is listed twice, but a
    // lookup by key stops at "seven".
    static MapEntry entries[] = {{7, "seven"}, {3, "three"}, {7, "again"}, {0, nullptr}};
    Reference<IEnum> e(createEnum(entries));
    vector<unsigned int> values;
    e->values(values);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 7u);
    EXPECT_EQ(values[1], 3u);
    string name;
    EXPECT_TRUE(e->name(7, &name));
    EXPECT_EQ(name, string("seven"));
    EXPECT_FALSE(e->name(0, &name));
}

TEST(EnumEvent, CarriesTypeValueAndFlag)
{
    Reference<IEnumEvent> e(createEnumEvent(4, 0xFFFFFFFFu, true));
    EXPECT_EQ(e->getType(), 4u);
    EXPECT_EQ(e->getValue(), 0xFFFFFFFFu);
    EXPECT_TRUE(e->getFlag());
    EXPECT_EQ(e->cast(200), nullptr);
}

struct Consumer : public IObjectConsumer {
    void objectFound(IObject* object) override
    {
        ++answers;
        last = object;
    }
    int answers = 0;
    // Starts as a non-null marker that is never dereferenced, so that a null answer can be told
    // from no answer at all.
    IObject* last = reinterpret_cast<IObject*>(1);
};

// Records each request and keeps the consumer without answering it, which lets the test tell a
// forwarded lookup from one answered with null on the spot.
struct Provider : public IObjectProvider {
    void lookup(const string& key, unsigned int id, IObjectConsumer* consumer) override
    {
        keys.push_back(std::string(key.c_str()));
        ids.push_back(id);
        pending = consumer;
    }
    std::vector<std::string> keys;
    std::vector<unsigned int> ids;
    IObjectConsumer* pending = nullptr;
};

TEST(ObjectProviders, FirstRegistrationWinsAndUnknownNamesAnswerNullAtOnce)
{
    Reference<Provider> first(new Provider()), second(new Provider());
    Reference<Consumer> consumer(new Consumer());
    lookupObject(string("interfaces"), string("ether1"), 5, consumer);
    EXPECT_EQ(consumer->answers, 1);
    EXPECT_EQ(consumer->last, nullptr);

    registerProvider(string("interfaces"), first);
    registerProvider(string("interfaces"), second);
    lookupObject(string("interfaces"), string("ether1"), 5, consumer);
    EXPECT_EQ(first->keys, std::vector<std::string>{"ether1"});
    EXPECT_EQ(first->ids, std::vector<unsigned int>{5});
    EXPECT_TRUE(second->keys.empty());
    EXPECT_EQ(first->pending, consumer.get()) << "the provider answers later";

    unregisterProvider(string("interfaces"), second);
    lookupObject(string("interfaces"), string("x"), 1, consumer);
    EXPECT_EQ(first->keys.size(), 2u) << "another provider cannot unregister it";
    unregisterProvider(string("interfaces"), first);
    lookupObject(string("interfaces"), string("x"), 1, consumer);
    // One answer came before any registration and one after the provider was removed; the two
    // lookups that reached the provider added none.
    EXPECT_EQ(consumer->answers, 2);
}

TEST(ObjectProviders, NamesFromDescriptorNames)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"IP Address List", "ip-address"}, {"Short", "short"}, {"", ""}, {"A\tB\nC", "a-b-c"},
        {"0123456789ABC", "0123456789"},
    };
    // Letters are lowered, blanks, tabs and newlines become dashes, and ten characters are kept:
    // "IP Address List" gives "ip-address-list", cut to "ip-address".
    for (const Case& c : cases)
        EXPECT_EQ(toLowerTrimmed(c.in), string(c.out)) << c.in;
}

} // namespace
