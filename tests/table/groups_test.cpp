// Category strips and tree groups: which rows get a strip and how high,
// late parents, cycles in the device's parent indexes, deep chains, and no
// group node outliving the rows.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

struct GroupedTable {
    GroupedTable(bool tree = false)
    {
        m.setSource(source.get());
        m.setTreeMode(tree);
        m.addColumn(group.get(), "Group", 40, "", true, nullptr, false);
        m.addColumn(key.get(), "Key", 40, "", true, nullptr, false);
        m.setLineHeight(15);
        m.attach();
    }
    ~GroupedTable() { m.detach(); }
    std::vector<unsigned> strips()
    {
        m.sortIfPending();
        std::vector<unsigned> out;
        for (uint32_t i = 0; i < m.rowCount(); ++i)
            out.push_back(m.row(i).header);
        return out;
    }
    std::vector<uint32_t> ids() { return shownIds(m); }
    CountingHost host;
    TableModel m{false, &host};
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<GroupColumnData> group{new GroupColumnData()};
    Reference<KeyColumnData> key{new KeyColumnData()};
};

FakeRecord record(uint32_t key, uint32_t group, uint32_t parent = 0xFFFFFFFFu)
{
    FakeRecord r;
    r.key = key;
    r.group = group;
    r.parent = parent;
    return r;
}

TEST(TableCategories, StripsMarkTheFirstRowOfEachCategory)
{
    struct Case {
        std::vector<uint32_t> groups; // one row per entry, keys ascending
        std::vector<unsigned> strips;
    };
    const Case cases[] = {
        {{4}, {0}},
        {{4, 4, 4}, {0, 0, 0}},   // one category: no strip at all
        {{1, 1, 2}, {17, 0, 20}}, // row 0 gets L + 2, later ones L + 5
        {{1, 2, 3}, {17, 20, 20}},
        {{1, 2, 2, 1}, {0, 20, 0, 20}}, // row 0 compares with the last row
    };
    for (const Case& c : cases) {
        GroupedTable t;
        t.m.headerClick(5); // by key
        for (uint32_t i = 0; i < c.groups.size(); ++i)
            t.source->put(i, record(i, c.groups[i]), i);
        t.m.setShowCategories(true);
        t.m.reload();
        EXPECT_EQ(t.strips(), c.strips) << ::testing::PrintToString(c.groups);
        uint64_t sum = 0;
        for (uint32_t i = 0; i < t.m.rowCount(); ++i)
            sum += t.m.row(i).height + t.m.row(i).header;
        EXPECT_EQ(t.m.totalHeight(), sum);
    }
}

TEST(TableCategories, RowZeroFollowsTheLastRowAndStripsGoWhenSwitchedOff)
{
    GroupedTable t;
    t.m.headerClick(5);
    t.source->put(0, record(0, 1), 0);
    t.source->put(1, record(1, 1), 1);
    t.m.setShowCategories(true);
    t.m.reload();
    EXPECT_EQ(t.strips(), (std::vector<unsigned>{0, 0}));
    t.source->add(2, record(2, 2)); // a new last row in another category
    EXPECT_EQ(t.strips(), (std::vector<unsigned>{17, 0, 20}));
    t.source->remove(2); // and gone again
    EXPECT_EQ(t.strips(), (std::vector<unsigned>{0, 0}));
    t.source->add(2, record(2, 2));
    t.source->remove(0); // removing a strip's row passes it on
    EXPECT_EQ(t.strips(), (std::vector<unsigned>{17, 20}));
    t.m.setShowCategories(false);
    EXPECT_EQ(t.strips(), (std::vector<unsigned>{0, 0}));
    EXPECT_EQ(t.m.totalHeight(), 30u);
}

TEST(TableTree, ALateParentGathersItsChildren)
{
    GroupedTable t(true);
    t.m.headerClick(5);
    t.source->put(1, record(50, 0), 0);
    t.source->put(2, record(10, 0, 7), 1); // child of 7, which is not there yet
    t.source->put(3, record(20, 0, 7), 2);
    t.m.reload();
    EXPECT_EQ(t.ids(), (std::vector<uint32_t>{2, 3, 1}));
    t.source->add(7, record(60, 0));
    // The parent sorts by its own key and its children follow it.
    EXPECT_EQ(t.ids(), (std::vector<uint32_t>{1, 7, 2, 3}));
    ParentNode* group = t.m.findNode(7);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->parent, nullptr);
    EXPECT_EQ(group->parent->id, 0xFFFFFFFFu);
    t.source->remove(7);
    EXPECT_EQ(t.ids(), (std::vector<uint32_t>{2, 3, 1}));
    EXPECT_EQ(t.m.findNode(7)->parent, nullptr);
}

TEST(TableTree, ACycleOfParentIndexesIsIgnored)
{
    GroupedTable t(true);
    t.m.headerClick(5);
    // 1 and 2 name each other as parent; 3 hangs below 1.
    t.source->put(1, record(10, 0, 2), 0);
    t.source->put(2, record(20, 0, 1), 1);
    t.source->put(3, record(30, 0, 1), 2);
    t.m.reload();
    EXPECT_EQ(t.m.rowCount(), 3u);
    for (uint32_t id : {1u, 2u}) {
        ParentNode* n = t.m.findNode(id);
        ASSERT_NE(n, nullptr);
        uint32_t steps = 0;
        for (ParentNode* up = n; up; up = up->parent)
            ASSERT_LT(++steps, 4u) << "the chain above " << id << " loops";
    }
    // A change that would close a loop keeps the old link.
    ParentNode* before = t.m.findNode(1)->parent;
    t.source->change(1, record(10, 0, 3));
    EXPECT_EQ(t.m.findNode(1)->parent, before);
    EXPECT_EQ(t.m.rowCount(), 3u);
}

TEST(TableTree, DeepChainsNeedNoStackAndNodesEndWithTheRows)
{
    const uint32_t depth = 100000;
    GroupedTable t(true);
    t.m.headerClick(5);
    for (uint32_t id = 0; id < depth; ++id)
        t.source->put(id, record(depth - id, 0, id == 0 ? 0xFFFFFFFFu : id - 1), id);
    t.m.reload();
    ASSERT_EQ(t.m.rowCount(), depth);
    // Every object is its successor's parent: the order is the chain's.
    EXPECT_EQ(t.m.row(0).id, 0u);
    EXPECT_EQ(t.m.row(depth - 1).id, depth - 1);
    EXPECT_EQ(t.m.nodeCount(), depth);
    t.m.setTreeMode(false);
    EXPECT_EQ(t.m.nodeCount(), 0u);
    for (uint32_t i = 0; i < t.m.rowCount(); ++i)
        ASSERT_EQ(t.m.row(i).node, nullptr);
}

TEST(TableTree, RemovingEveryRowLeavesNoNode)
{
    GroupedTable t(true);
    t.m.headerClick(5);
    for (uint32_t id = 0; id < 20; ++id)
        t.source->put(id, record(id % 7, 0, id < 3 ? 0xFFFFFFFFu : id % 3), id);
    t.m.reload();
    EXPECT_GT(t.m.nodeCount(), 1u);
    for (uint32_t id = 0; id < 20; ++id)
        t.source->remove(id);
    EXPECT_EQ(t.m.rowCount(), 0u);
    EXPECT_EQ(t.m.nodeCount(), 0u);
}

} // namespace
