// The row list against its own reload: random event sequences under every
// combination of ordering, filtering, grouping and detail that matters, and
// after every event (with any pending sort run) the rows, their heights and
// strips, the total and the tree nodes equal those of a table that reloads
// from the same sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

struct Config {
    const char* name;
    bool strict;
    bool keyColumns;
    std::vector<uint32_t> order;
    bool categories;
    bool tree;
    bool filter;
    bool relatedFilter;
    bool rowFilter;
    bool detail;
    uint32_t pairs;
};

bool oddGroupsOnly(IObject* object, uintptr_t, uintptr_t) { return asRecord(object)->group != 2; }

struct RowListFixture {
    Reference<FakeTableSource> primary{new FakeTableSource()};
    Reference<FakeTableSource> related{new FakeTableSource()};
    Reference<KeyColumnData> key{new KeyColumnData()};
    Reference<GroupColumnData> group{new GroupColumnData()};
    Reference<KeyColumnData> relatedKey{new KeyColumnData()};
};

void configure(TableModel& m, RowListFixture& f, const Config& c)
{
    m.setSource(f.primary.get());
    m.setTreeMode(c.tree);
    if (c.keyColumns) {
        m.addColumn(f.key.get(), "Key", 60, "", true, nullptr, false);
        m.addColumn(f.group.get(), "Group", 60, "", true, nullptr, false);
        m.addSource(f.related.get());
        m.addColumn(f.relatedKey.get(), "Related", 60, "", true, nullptr, false);
        if (!c.order.empty()) {
            vector<uint32_t> codes;
            for (uint32_t code : c.order)
                codes.add(code);
            m.setSortOrder(codes);
        }
    }
    m.setStrictOrdering(c.strict);
    m.setShowCategories(c.categories);
    vector<ModelFilter> filters;
    if (c.filter)
        filters.add(ModelFilter{new KeyPredicate(5, 0), 0});
    if (c.relatedFilter)
        filters.add(ModelFilter{new KeyPredicate(4, 1), 1});
    m.setFilters(filters);
    if (c.rowFilter)
        m.setRowFilter(oddGroupsOnly, 0, 0);
    if (c.detail) {
        m.setDetailMode(true);
        m.setDetailPairs(c.pairs);
    }
    m.reload();
}

struct Snapshot {
    std::vector<std::tuple<uint32_t, unsigned, unsigned>> rows;
    uint64_t total = 0;
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> nodes;
    bool operator==(const Snapshot& o) const { return rows == o.rows && total == o.total && nodes == o.nodes; }
};

std::string describe(const Snapshot& s)
{
    std::ostringstream out;
    for (const auto& r : s.rows)
        out << std::get<0>(r) << "/" << std::get<1>(r) << "+" << std::get<2>(r) << " ";
    out << "total " << s.total << " nodes";
    for (const auto& n : s.nodes)
        out << " " << std::get<0>(n) << "^" << std::get<1>(n) << "x" << std::get<2>(n);
    return out.str();
}

const uint32_t IDS = 48;

Snapshot snapshot(TableModel& m)
{
    m.sortIfPending();
    Snapshot s;
    for (uint32_t i = 0; i < m.rowCount(); ++i) {
        const Row& r = m.row(i);
        s.rows.emplace_back(r.id, r.height, r.header);
        EXPECT_EQ(m.findRow(r.id), i) << "row index of id " << r.id;
    }
    s.total = m.totalHeight();
    for (uint32_t id = 0; id <= IDS; ++id) {
        uint32_t key = id == IDS ? 0xFFFFFFFFu : id;
        if (ParentNode* n = m.findNode(key))
            s.nodes.emplace_back(key, n->parent ? n->parent->id : 0xFFFFFFFEu, n->refs);
    }
    EXPECT_EQ(s.nodes.size(), m.nodeCount());
    return s;
}

FakeRecord randomRecord(std::mt19937& random, uint32_t id)
{
    FakeRecord r;
    r.key = random() % 12; // many ties
    r.group = random() % 3;
    // Parents only below the own id: device trees have no cycles here (the
    // cycle case has a test of its own); absent parents arrive later.
    r.parent = id == 0 || random() % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(random() % id);
    r.notes = random() % 5 == 0 ? random() % 3 : 0;
    if (random() % 4 == 0)
        r.comment = "c" + std::to_string(random() % 3);
    return r;
}

std::vector<uint32_t> present(FakeTableSource& s) { return s.ids(); }

void runSequence(const Config& c, uint32_t seed, uint32_t events, uint32_t blockSize)
{
    std::mt19937 random(seed);
    RowListFixture f;
    f.primary->blockSize = blockSize;
    for (uint32_t id = 0; id < IDS; ++id) {
        if (random() % 2)
            f.primary->put(id, randomRecord(random, id), static_cast<uint32_t>(random() % (f.primary->count() + 1)));
        if (random() % 3)
            f.related->put(id, FakeRecord(static_cast<uint32_t>(random() % 9)), id);
    }
    CountingHost host;
    TableModel table(false, &host);
    configure(table, f, c);
    table.attach();
    for (uint32_t step = 0; step < events; ++step) {
        uint32_t what = random() % 14;
        uint32_t id = random() % IDS;
        FakeTableSource& p = *f.primary;
        std::vector<uint32_t> ids = present(p);
        uint32_t some = ids.empty() ? id : ids[random() % ids.size()];
        std::string done;
        switch (what) {
        case 0:
        case 1:
            if (!p.record(id)) {
                p.add(id, randomRecord(random, id), static_cast<uint32_t>(random() % (p.count() + 1)));
                done = "add";
            }
            break;
        case 2:
        case 3:
        case 4: {
            if (!p.record(some))
                break;
            FakeRecord r = *p.record(some);
            FakeRecord fresh = randomRecord(random, some);
            switch (random() % 4) {
            case 0: r.key = fresh.key; break;
            case 1: r.group = fresh.group; break;
            case 2: r.parent = fresh.parent; break;
            default:
                r.notes = fresh.notes;
                r.comment = fresh.comment;
                break;
            }
            FakeRecord before = *p.record(some);
            p.change(some, r);
            done = "change of " + std::to_string(some) + " parent " + std::to_string(before.parent) + "->" +
                   std::to_string(r.parent) + " key " + std::to_string(before.key) + "->" + std::to_string(r.key) +
                   " group " + std::to_string(before.group) + "->" + std::to_string(r.group);
            break;
        }
        case 5:
        case 6:
            if (p.record(some)) {
                p.remove(some);
                done = "remove";
            }
            break;
        case 7:
            if (p.record(some)) {
                done = "move of " + std::to_string(some) + " from key " + std::to_string(p.record(some)->key);
                // Sometimes the moved object changed too, and only the move
                // is reported.
                if (random() % 3 == 0)
                    p.record(some)->key = random() % 12;
                p.move(some, static_cast<uint32_t>(random() % p.count()));
                done += " to " + std::to_string(p.record(some)->key);
            }
            break;
        case 8:
            // Events about nothing that changed, or an object that is not there.
            p.fire(p.record(id) ? random() % 2 : random() % 4, id);
            done = "spurious";
            break;
        case 9: {
            for (int k = 0; k < 5; ++k) {
                uint32_t x = random() % IDS;
                if (p.record(x))
                    p.erase(x);
                else
                    p.put(x, randomRecord(random, x), static_cast<uint32_t>(random() % (p.count() + 1)));
            }
            p.fire(4 + random() % 2, 0xFFFFFFFFu);
            done = "reset";
            break;
        }
        case 10:
        case 11: {
            FakeTableSource& r = *f.related;
            if (r.record(id) && random() % 3 == 0) {
                r.remove(id);
            } else {
                FakeRecord x;
                x.key = random() % 9;
                if (r.record(id))
                    r.change(id, x);
                else
                    r.add(id, x, id);
            }
            done = "related";
            break;
        }
        case 12:
            f.related->fire(4, 0xFFFFFFFFu);
            done = "related reset";
            break;
        default:
            if (p.record(some)) {
                FakeRecord r = *p.record(some);
                r.key = random() % 12;
                p.change(some, r);
                done = "key";
            }
            break;
        }
        Snapshot mine = snapshot(table);
        CountingHost otherHost;
        TableModel fresh(false, &otherHost);
        configure(fresh, f, c);
        Snapshot expected = snapshot(fresh);
        ASSERT_TRUE(mine == expected) << c.name << " seed " << seed << " step " << step << " after " << done
                                      << "\n ours " << describe(mine) << "\n want " << describe(expected);
        uint32_t n = table.rowCount();
        ASSERT_TRUE(table.focusedRow == TableModel::NONE || table.focusedRow < n) << step;
        ASSERT_TRUE(table.anchorRow == TableModel::NONE || table.anchorRow < n) << step;
        ASSERT_TRUE(table.dragInsertRow == TableModel::NONE || table.dragInsertRow <= n) << step;
        ASSERT_TRUE(table.dropInsertRow == TableModel::NONE || table.dropInsertRow <= n) << step;
        // Selected ids always have rows: hidden and removed ones leave.
        for (U32Set::iterator i = table.selection().begin(); i != table.selection().end(); ++i)
            ASSERT_NE(table.findRow(i->key), TableModel::NONE) << "selected " << i->key << " step " << step;
        if (n > 0 && random() % 4 == 0)
            table.select(table.row(static_cast<uint32_t>(random() % n)).id);
        // The next event starts from indexes somewhere in the rows again.
        if (n > 0 && random() % 2) {
            table.focusedRow = static_cast<uint32_t>(random() % n);
            table.anchorRow = static_cast<uint32_t>(random() % n);
            table.dragInsertRow = static_cast<uint32_t>(random() % (n + 1));
            table.dropInsertRow = static_cast<uint32_t>(random() % (n + 1));
        }
    }
    table.detach();
}

const Config configs[] = {
    {"source order", true, true, {}, false, false, false, false, false, false, 0},
    {"no keys", false, false, {}, false, false, true, false, false, false, 0},
    {"one key", false, true, {}, false, false, false, false, false, false, 0},
    {"two keys descending", false, true, {1, 255}, false, false, true, false, false, false, 0},
    {"related key first", false, true, {2, 0}, false, false, false, true, false, false, 0},
    {"categories", false, true, {1, 0}, true, false, false, false, false, false, 0},
    {"categories in source order", true, true, {1}, true, false, true, false, false, false, 0},
    {"tree sorted", false, true, {0}, false, true, false, false, false, false, 0},
    {"tree filtered with categories", false, true, {254, 0}, true, true, true, false, true, false, 0},
    {"tree in source order", true, true, {}, false, true, false, false, false, false, 0},
    {"detail mode", false, true, {0}, false, false, false, false, false, true, 2},
    {"detail before layout", true, true, {}, false, false, true, true, false, true, 0},
};

TEST(RowList, IncrementalRowsEqualAReloadAfterEveryEvent)
{
    // Reloads read the primary source one by one or in blocks of these sizes.
    const uint32_t seeds[][2] = {{1, 0}, {2, 1}, {3, 3}, {17, 0}, {101, 2}, {202, 7}};
    for (const Config& c : configs) {
        for (const auto& seed : seeds) {
            runSequence(c, seed[0], 500, seed[1]);
            if (HasFatalFailure())
                return;
        }
    }
}

// A reload against the plain loop over the source: the objects its predicate
// keeps, in source order, each as high as its lines, whatever the blocks the
// source reads in (smaller than, across and beyond the reload's own block).
TEST(RowList, ReloadKeepsWhatAPredicateLoopKeepsInBlocksOfAnySize)
{
    const uint32_t line = 10;
    std::mt19937 random(5);
    Reference<FakeTableSource> source(new FakeTableSource());
    for (uint32_t id = 0; id < 700; ++id) {
        FakeRecord r(static_cast<uint32_t>(random() % 12));
        r.notes = random() % 4 == 0 ? static_cast<uint32_t>(random() % 3) : 0;
        if (random() % 3 == 0)
            r.comment = "c";
        source->put(id, r, static_cast<uint32_t>(random() % (source->count() + 1)));
    }
    Reference<KeyPredicate> predicate(new KeyPredicate(3, 1));
    for (uint32_t blockSize : {0u, 1u, 5u, 255u, 256u, 257u, 1000u}) {
        for (bool filtered : {false, true}) {
            source->blockSize = blockSize;
            CountingHost host;
            TableModel table(false, &host);
            table.setSource(source.get());
            table.setLineHeight(line);
            vector<ModelFilter> filters;
            if (filtered)
                filters.add(ModelFilter{predicate.get(), 0});
            table.setFilters(filters);
            table.reload();
            std::vector<std::pair<uint32_t, uint32_t>> expected, ours;
            uint64_t total = 0;
            for (uint32_t id : source->ids()) {
                const FakeRecord* r = source->record(id);
                if (filtered && !predicate->test(r))
                    continue;
                uint32_t height = line * (1 + (r->comment.empty() ? 0 : 1) + r->notes);
                expected.emplace_back(id, height);
                total += height;
            }
            for (uint32_t i = 0; i < table.rowCount(); ++i) {
                ours.emplace_back(table.row(i).id, table.row(i).height);
                EXPECT_EQ(i, table.findRow(table.row(i).id));
            }
            EXPECT_EQ(expected, ours) << "blocks of " << blockSize << (filtered ? ", filtered" : "");
            EXPECT_EQ(total, table.totalHeight()) << "blocks of " << blockSize;
        }
    }
}

// A source that claims fewer objects than its iterator gives, so that a
// reload grows past what it reserved, and that answers no id for objects
// whose key is the one named, so that a reload drops rows it made room for.
class ShortCountSource : public FakeTableSource {
public:
    uint32_t count() override { return claimed < FakeTableSource::count() ? claimed : FakeTableSource::count(); }
    void shapeRows(IObject* const* objects, uint32_t n, bool comments, RowShape* out) override
    {
        FakeTableSource::shapeRows(objects, n, comments, out);
        for (uint32_t i = 0; i < n; ++i)
            if (asRecord(objects[i])->key == idless)
                out[i].id = TableModel::NONE;
    }
    uint32_t claimed = 0xFFFFFFFFu;
    uint32_t idless = 0xFFFFFFFFu;
};

// One table reloaded again and again while the source grows, shrinks, lies
// about its count and drops ids: every time its rows are the plain loop's,
// whatever the rows of the reload before left in the table's block.
TEST(RowList, RepeatedReloadsEqualAPlainLoopWhateverTheBlockHeld)
{
    const uint32_t line = 7;
    std::mt19937 random(11);
    Reference<ShortCountSource> source(new ShortCountSource());
    Reference<KeyPredicate> predicate(new KeyPredicate(2, 0));
    CountingHost host;
    TableModel table(false, &host);
    table.setSource(source.get());
    table.setLineHeight(line);
    uint32_t nextId = 0;
    const uint32_t blockSizes[] = {0, 1, 5, 256, 257, 1000};
    for (uint32_t round = 0; round < 60; ++round) {
        // Grow or shrink to anything from none to 1499 objects; the count
        // the source claims is not its size.
        uint32_t size = static_cast<uint32_t>(source->ids().size());
        uint32_t target = static_cast<uint32_t>(random() % 1500);
        if (round % 10 == 9)
            target = 0;
        while (size < target) {
            FakeRecord r(static_cast<uint32_t>(random() % 12));
            r.notes = random() % 5 == 0 ? static_cast<uint32_t>(random() % 3) : 0;
            if (random() % 4 == 0)
                r.comment = "c";
            source->put(nextId++, r, static_cast<uint32_t>(random() % (size + 1)));
            ++size;
        }
        while (size > target) {
            source->erase(source->ids()[random() % size]);
            --size;
        }
        source->blockSize = blockSizes[random() % 6];
        uint32_t claims = static_cast<uint32_t>(random() % 3);
        source->claimed = claims == 0 ? 0xFFFFFFFFu : claims == 1 ? size / 3 : 0;
        source->idless = random() % 2 ? static_cast<uint32_t>(random() % 12) : 0xFFFFFFFFu;
        bool filtered = random() % 2 != 0;
        vector<ModelFilter> filters;
        if (filtered)
            filters.add(ModelFilter{predicate.get(), 0});
        table.setFilters(filters);
        table.reload();

        std::vector<std::tuple<uint32_t, const void*, uint32_t>> expected, ours;
        uint64_t total = 0;
        for (uint32_t id : source->ids()) {
            const FakeRecord* r = source->record(id);
            if ((filtered && !predicate->test(r)) || r->key == source->idless)
                continue;
            uint32_t height = line * (1 + (r->comment.empty() ? 0 : 1) + r->notes);
            expected.emplace_back(id, r, height);
            total += height;
        }
        for (uint32_t i = 0; i < table.rowCount(); ++i) {
            const Row& row = table.row(i);
            ours.emplace_back(row.id, row.object, row.height);
            ASSERT_EQ(nullptr, row.node) << "round " << round << " row " << i;
            ASSERT_EQ(i, table.findRow(row.id)) << "round " << round << " row " << i;
        }
        ASSERT_EQ(expected, ours) << "round " << round << ", " << size << " objects, blocks of " << source->blockSize
                                  << ", count " << source->count() << (filtered ? ", filtered" : "");
        ASSERT_EQ(total, table.totalHeight()) << "round " << round;
    }
    table.detach();
}

// Most blocks a reload reads hold only rows of one line with ids, and a
// reload writes those a block at a time; a block with one row that is not
// such (a comment, notes, no id) anywhere in it, ids out of order, or a line
// too high for a row's height must come out as the row-by-row loop makes it.
// Each case is checked against the plain loop over the source: the rows,
// their heights, the total and the index (every shown id found at its row,
// every other id found nowhere).
TEST(RowList, BlocksOfPlainRowsWithRareOthersEqualAPlainLoop)
{
    const uint32_t IDLESS = 99;
    struct Case {
        uint32_t size;
        uint32_t oddOneIn; // 0: no odd rows
        bool inIdOrder;
        uint32_t line;
    };
    const Case cases[] = {
        {0, 0, true, 7},          {1, 0, true, 7},         {256, 0, true, 7},         {1500, 0, true, 7},
        {1500, 0, false, 7},      {1500, 2000, true, 7},   {1500, 300, true, 7},      {1500, 300, false, 7},
        {1500, 40, true, 7},      {1500, 40, false, 7},    {257, 1, true, 7},         {700, 0, true, 0xFFFF},
        {700, 300, true, 0xFFFF}, {700, 0, true, 0x10000}, {700, 40, false, 0x10000},
    };
    std::mt19937 random(23);
    for (const Case& c : cases) {
        for (uint32_t blockSize : {0u, 1u, 5u, 256u, 257u, 1000u}) {
            for (bool filtered : {false, true}) {
                Reference<ShortCountSource> source(new ShortCountSource());
                source->idless = IDLESS;
                source->blockSize = blockSize;
                for (uint32_t id = 0; id < c.size; ++id) {
                    FakeRecord r(static_cast<uint32_t>(random() % 12));
                    if (c.oddOneIn && random() % c.oddOneIn == 0) {
                        switch (random() % 3) {
                        case 0: r.comment = "c"; break;
                        case 1: r.notes = 1 + static_cast<uint32_t>(random() % 2); break;
                        default: r.key = IDLESS; break;
                        }
                    }
                    // Out of id order: one row in twenty at a random place.
                    uint32_t position = id;
                    if (!c.inIdOrder && random() % 20 == 0)
                        position = static_cast<uint32_t>(random() % (id + 1));
                    source->put(id, r, position);
                }
                Reference<KeyPredicate> predicate(new KeyPredicate(6, 0));
                CountingHost host;
                TableModel table(false, &host);
                table.setSource(source.get());
                table.setLineHeight(c.line);
                vector<ModelFilter> filters;
                if (filtered)
                    filters.add(ModelFilter{predicate.get(), 0});
                table.setFilters(filters);
                table.reload();

                std::vector<std::tuple<uint32_t, const void*, uint32_t>> expected, ours;
                uint64_t total = 0;
                std::vector<bool> shown(c.size, false);
                for (uint32_t id : source->ids()) {
                    const FakeRecord* r = source->record(id);
                    if ((filtered && !predicate->test(r)) || r->key == IDLESS)
                        continue;
                    uint64_t lines = 1 + (r->comment.empty() ? 0 : 1) + r->notes;
                    uint32_t height = static_cast<uint32_t>(std::min<uint64_t>(lines * c.line, 0xFFFF));
                    expected.emplace_back(id, r, height);
                    total += height;
                    shown[id] = true;
                }
                std::ostringstream what;
                what << c.size << " objects, one in " << c.oddOneIn << " odd, "
                     << (c.inIdOrder ? "in id order" : "out of order") << ", line " << c.line << ", blocks of "
                     << blockSize << (filtered ? ", filtered" : "");
                for (uint32_t i = 0; i < table.rowCount(); ++i) {
                    const Row& row = table.row(i);
                    ours.emplace_back(row.id, row.object, row.height);
                    ASSERT_EQ(nullptr, row.node) << what.str() << ", row " << i;
                    ASSERT_EQ(0u, row.header) << what.str() << ", row " << i;
                }
                ASSERT_EQ(expected, ours) << what.str();
                ASSERT_EQ(total, table.totalHeight()) << what.str();
                for (uint32_t id = 0; id < c.size; ++id) {
                    uint32_t at = table.findRow(id);
                    if (shown[id])
                        ASSERT_TRUE(at < table.rowCount() && table.row(at).id == id) << what.str() << ", id " << id;
                    else
                        ASSERT_EQ(TableModel::NONE, at) << what.str() << ", id " << id;
                }
                table.detach();
            }
        }
    }
}

// Keeps records whose key is 1, counting the objects it was asked about.
class MarkedPredicate : public FilterPredicate {
public:
    bool test(const void* record) override
    {
        ++asked;
        return asRecord(record)->key == 1;
    }
    uint32_t asked = 0;
};

// Passes everything: a second filter sends a reload down its general road.
class AnyPredicate : public FilterPredicate {
public:
    bool test(const void*) override { return true; }
};

// A filter that keeps all, none, every other, a random half or sixteenth,
// long runs or a single object, against the reference filter: the same
// rows in source order (objects, ids, heights, no group, no slot lost), the
// predicate asked once an object, and one invalidate and one relayout a
// reload whatever it kept. Each under a filter alone and beside a second
// one, with blocks of every size, rows of one line or some with notes, and
// ids ascending or descending.
TEST(RowList, FilteredReloadEqualsAReferenceFilterUnderEveryKeepPattern)
{
    const uint32_t N = 1100;
    struct Pattern {
        const char* name;
        bool (*keeps)(uint32_t position, std::mt19937& random);
    };
    const Pattern patterns[] = {
        {"all", [](uint32_t, std::mt19937&) { return true; }},
        {"none", [](uint32_t, std::mt19937&) { return false; }},
        {"alternating", [](uint32_t p, std::mt19937&) { return p % 2 == 0; }},
        {"random half", [](uint32_t, std::mt19937& r) { return r() % 2 == 0; }},
        {"random sixteenth", [](uint32_t, std::mt19937& r) { return r() % 16 == 0; }},
        {"runs of 300", [](uint32_t p, std::mt19937&) { return p / 300 % 2 == 1; }},
        {"first only", [](uint32_t p, std::mt19937&) { return p == 0; }},
        {"last only", [](uint32_t p, std::mt19937&) { return p == N - 1; }},
    };
    const uint32_t line = 9;
    std::mt19937 random(31);
    for (const Pattern& pattern : patterns) {
        for (bool withNotes : {false, true}) {
            for (bool descending : {false, true}) {
                Reference<FakeTableSource> source(new FakeTableSource());
                for (uint32_t p = 0; p < N; ++p) {
                    FakeRecord r(pattern.keeps(p, random) ? 1 : 0);
                    if (withNotes && random() % 7 == 0)
                        r.notes = 1 + static_cast<uint32_t>(random() % 2);
                    // Descending ids: each new id goes before all others.
                    source->put(p, r, descending ? 0 : p);
                }
                for (uint32_t blockSize : {0u, 1u, 256u, 257u, 1000u}) {
                    for (bool second : {false, true}) {
                        source->blockSize = blockSize;
                        Reference<MarkedPredicate> marked(new MarkedPredicate());
                        CountingHost host;
                        TableModel table(false, &host);
                        table.setSource(source.get());
                        table.setLineHeight(line);
                        vector<ModelFilter> filters;
                        filters.add(ModelFilter{marked.get(), 0});
                        if (second)
                            filters.add(ModelFilter{new AnyPredicate(), 0});
                        table.setFilters(filters);
                        host.invalidates = host.relayouts = 0;
                        table.reload();

                        std::vector<std::tuple<uint32_t, const void*, uint32_t>> expected, ours;
                        uint64_t total = 0;
                        for (uint32_t id : source->ids()) {
                            const FakeRecord* r = source->record(id);
                            if (r->key != 1)
                                continue;
                            uint32_t height = line * (1 + r->notes);
                            expected.emplace_back(id, r, height);
                            total += height;
                        }
                        std::ostringstream what;
                        what << pattern.name << (withNotes ? ", some notes" : "")
                             << (descending ? ", ids descending" : "") << ", blocks of " << blockSize
                             << (second ? ", two filters" : "");
                        for (uint32_t i = 0; i < table.rowCount(); ++i) {
                            const Row& row = table.row(i);
                            ours.emplace_back(row.id, row.object, row.height);
                            ASSERT_EQ(nullptr, row.node) << what.str() << ", row " << i;
                            ASSERT_EQ(0u, row.header) << what.str() << ", row " << i;
                            ASSERT_EQ(i, table.findRow(row.id)) << what.str() << ", row " << i;
                        }
                        ASSERT_EQ(expected, ours) << what.str();
                        ASSERT_EQ(total, table.totalHeight()) << what.str();
                        EXPECT_EQ(N, marked->asked) << what.str();
                        EXPECT_EQ(1, host.invalidates) << what.str();
                        EXPECT_EQ(1, host.relayouts) << what.str();
                        EXPECT_EQ(0, host.selections) << what.str();
                        table.detach();
                    }
                }
            }
        }
    }
}

} // namespace
