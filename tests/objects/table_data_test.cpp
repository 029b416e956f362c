// The in-memory table data of tool windows: ids are indexes, the cursor
// walks the list, and listeners hear additions and resets.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "api/container/table_data.h"
#include "kwt/model/enum_event.h"

namespace {

// Type and value are copied out during the call, so no event is kept after it. The cast is
// unchecked: the recorder may only listen to a source that sends IEnumEvent.
class EnumRecorder : public EventListener {
public:
    void onEvent(IEvent* event) override
    {
        IEnumEvent* e = static_cast<IEnumEvent*>(event);
        events.push_back({e->getType(), e->getValue()});
    }
    std::vector<std::pair<unsigned int, unsigned int>> events;
};

TEST(TableData, IdsAreIndexesAndTheCursorWalksTheList)
{
    Reference<TableData> list(createTableData());
    EXPECT_EQ(0u, list->count());
    EXPECT_EQ(nullptr, list->getObject(0));
    Reference<IObjectIterator> empty(list->iterate());
    EXPECT_EQ(nullptr, empty->next());

    Reference<IObject> objects[3] = {new PlaceholderObject, new PlaceholderObject, new PlaceholderObject};
    for (auto& o : objects)
        list->add(o);
    struct Case {
        uint32_t index;
        uint32_t next;
    };
    // The step from index 2 leads past the end and gives NONE. Parent and position are NONE in
    // every row, as the list is flat.
    const Case cases[] = {{0, 1}, {1, 2}, {2, ITableData::NONE}};
    for (const Case& c : cases) {
        IObject* o = list->getObject(c.index);
        ASSERT_EQ(objects[c.index].get(), o);
        EXPECT_EQ(c.index, list->indexOf(o));
        EXPECT_EQ(c.next, list->nextIndex(o));
        EXPECT_EQ(ITableData::NONE, list->parentIndexOf(o));
        EXPECT_EQ(ITableData::NONE, list->positionOf(o));
    }
    EXPECT_EQ(nullptr, list->getObject(3));
    // It was never added, so there is no index to step from.
    Reference<PlaceholderObject> stranger(new PlaceholderObject);
    EXPECT_EQ(ITableData::NONE, list->nextIndex(stranger)) << "an object without id";
    Reference<IObjectIterator> cursor(list->iterate());
    for (auto& o : objects)
        EXPECT_EQ(o.get(), cursor->next());
    EXPECT_EQ(nullptr, cursor->next());
    EXPECT_EQ(static_cast<ITableData*>(list.get()), list->cast(ITableData::TYPE_ID));
    // A type id the list does not know gives null, not the list itself.
    EXPECT_EQ(nullptr, list->cast(ITableData::TYPE_ID + 1));
}

TEST(TableData, ListenersHearAddsAndOneResetPerClear)
{
    Reference<TableData> list(createTableData());
    Reference<EnumRecorder> a(new EnumRecorder), b(new EnumRecorder);
    list->addListener(a);
    list->addListener(b);
    Reference<IObject> first(new PlaceholderObject), second(new PlaceholderObject);
    list->add(first);
    // b leaves between the two adds, so it hears index 0 but neither index 1 nor the reset.
    list->removeListener(b);
    list->add(second);
    list->clear();
    using E = std::vector<std::pair<unsigned int, unsigned int>>;
    // clear() sends a single event for both objects, with 0xFFFFFFFF in place of an index.
    EXPECT_EQ((E{{0, 0}, {0, 1}, {4, 0xFFFFFFFFu}}), a->events);
    EXPECT_EQ((E{{0, 0}}), b->events);
    EXPECT_EQ(0u, list->count());
    // Only the test's own reference is left.
    EXPECT_EQ(1, first->getReferenceCount()) << "the list let go of its objects";
}

} // namespace
