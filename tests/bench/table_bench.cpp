// The table's row model at device-table sizes, each against the plainest
// program that does the same work: reloading and sorting against a stable
// sort of the same entries with the same comparison (and of precomputed
// key pairs), single events against the same event on a small table and
// against one vector insert or erase at the same place, finding the rows of
// a view against summing the heights, and applying a filter against running
// the predicate in a loop. The records live in one block.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "kwt/model/enum_event.h"
#include "kwt/model/event_source.h"
#include "kwt/table/table_model.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

namespace {

// Measures TableModel over made-up records and pairs most measurements with a plain loop or vector
// operation doing comparable work. BlockSource owns the records and hands out their addresses as
// IObject pointers, which the columns and the filter turn back into records through rec. Bench
// joins source, columns and model, and the benchmarks drive it by reloading, by firing events at
// the source or by asking for the row at a height. main runs them all first, then looks the times
// up by benchmark name, so the names and arguments registered must match the strings it builds.
struct BenchRecord {
    uint32_t key;
    uint32_t group;
};

// Undoes the cast made in BlockSource::object, so it may only be given pointers that came from
// there.
const BenchRecord* rec(const void* o) { return static_cast<const BenchRecord*>(o); }

// A flat source whose IObject pointers are mere handles: they point at plain records, so no
// IObject method may be called on them. The vector must keep its size after construction, since
// growing it could move the records and leave the model with stale addresses.
class BlockSource : public ITableData {
public:
    explicit BlockSource(uint32_t n) : events(createEventSource())
    {
        // The fixed seed gives every source of the same size the same records, so both sides of a
        // comparison work on equal data.
        std::mt19937 random(7);
        records.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            // With 100000 rows the keys run from 0 to 12500. The added one keeps the divisor above
            // zero for fewer than eight rows.
            records[i].key = random() % (n / 8 + 1); // ties: about eight rows a key
            records[i].group = random() % 16;
        }
    }
    void* cast(unsigned int id) override { return id == TYPE_ID ? static_cast<ITableData*>(this) : nullptr; }
    IObject* object(uint32_t i) { return reinterpret_cast<IObject*>(&records[i]); }
    IObject* getObject(uint32_t index) override { return index < records.size() ? object(index) : nullptr; }
    // Pointer subtraction counts in whole records, so the index costs no search, but the object
    // must belong to this source.
    uint32_t indexOf(IObject* o) override { return static_cast<uint32_t>(rec(o) - records.data()); }
    uint32_t nextIndex(IObject* o) override
    {
        // The last record has no successor and yields 0xFFFFFFFF, the value parentIndexOf gives
        // for every record.
        uint32_t i = indexOf(o) + 1;
        return i < records.size() ? i : 0xFFFFFFFFu;
    }
    uint32_t parentIndexOf(IObject*) override { return 0xFFFFFFFFu; }
    uint32_t positionOf(IObject* o) override { return indexOf(o); }
    uint32_t count() override { return static_cast<uint32_t>(records.size()); }
    IObjectIterator* iterate() override { return new Iterator(this); }
    string getEmptyMessage(bool*) override { return string(); }
    string getPlaceholder() override { return string(); }
    void showAll() override {}
    void getRowInfo(IObject*, RowInfo&) override {}
    string getComment(IObject*) override { return string(); }
    void getNotes(IObject*, vector<string>&) override {}
    // The records hold no comments or notes; the id is the index.
    void shapeRows(IObject* const* objects, uint32_t count, bool, RowShape* out) override
    {
        for (uint32_t i = 0; i < count; ++i) {
            RowShape s = {indexOf(objects[i]), 0, 0};
            out[i] = s;
        }
    }
    void addListener(EventListener* l) override { events->addListener(l); }
    void removeListener(EventListener* l) override { events->removeListener(l); }
    void setFilters(const vector<FilterPredicate*>&) override {}
    // In this program type 0 adds, 1 changes and 2 removes. Only the event is sent: the records
    // stay as they are, so a record reported as removed keeps its index and can be reported as
    // added again.
    void fire(uint32_t type, uint32_t index)
    {
        Reference<IEvent> e(createEnumEvent(type, index, false));
        events->fire(e);
    }

    std::vector<BenchRecord> records;

private:
    class Iterator : public IObjectIterator {
    public:
        explicit Iterator(BlockSource* s) : source(s) {}
        IObject* next() override { return at < source->records.size() ? source->object(at++) : nullptr; }
        // Shares its position with next, so the two can be mixed without skipping or repeating a
        // record. With 10 records, position 8 and room for 4 it returns 2, and after that 0 for
        // the end.
        uint32_t nextBlock(IObject** out, uint32_t room) override
        {
            uint32_t left = static_cast<uint32_t>(source->records.size()) - at;
            uint32_t n = left < room ? left : room;
            for (uint32_t i = 0; i < n; ++i)
                out[i] = source->object(at + i);
            at += n;
            return n;
        }
        // A plain pointer that keeps nothing alive, so the source must outlast its iterators.
        BlockSource* source;
        uint32_t at = 0;
    };
    Reference<EventSource> events;
};

// Serves as both columns, the flag choosing which number is compared. The remaining methods return
// empty or fixed answers, so a comparison costs little more than the call and two reads.
class KeyData : public IColumnData {
public:
    explicit KeyData(bool byGroup) : byGroup(byGroup) {}
    int paint(IDC*, IObject*, const Rect&, const Color&, const string&, bool) override { return 0; }
    IWindow* createTooltip(IDC*, IObject*, const Rect&) override { return nullptr; }
    bool alwaysHasValue() override { return true; }
    bool hasValue(IObject*) override { return true; }
    string getText(IObject*) override { return string(); }
    bool less(IObject* a, IObject* b) override
    {
        // A strict comparison: two records with equal numbers are not less in either direction,
        // which is what makes them ties for the sort.
        return byGroup ? rec(a)->group < rec(b)->group : rec(a)->key < rec(b)->key;
    }
    IListener* notifier() override { return nullptr; }
    uint32_t getCategory(IObject*) override { return 0xFFFFFFFFu; }
    string getCategoryName(IObject*) override { return string(); }
    IFont* getFont(IObject*) override { return nullptr; }
    bool byGroup;
};

// Passes keys strictly below the limit, so a limit of 781 lets through 0 to 780 and a limit of 0
// lets through nothing.
class KeyBelow : public FilterPredicate {
public:
    explicit KeyBelow(uint32_t limit) : limit(limit) {}
    bool test(const void* record) override { return rec(record)->key < limit; }
    uint32_t limit;
};

// Predicates reach their callers from a filter factory in another layer:
// made through a pointer the compiler cannot see through, so that a peer
// loop calls them as the table does instead of inlining a known type.
FilterPredicate* makeKeyBelow(uint32_t limit) { return new KeyBelow(limit); }

FilterPredicate* opaquePredicate(uint32_t limit)
{
    FilterPredicate* (*make)(uint32_t) = makeKeyBelow;
    // Makes the compiler assume the pointer may have changed, so it cannot tie the call below to
    // makeKeyBelow.
    benchmark::DoNotOptimize(make);
    return make(limit);
}

// Ignores every notice from the model, so no painting or layout work enters the times.
struct NoHost : ITableHost {
    void invalidate() override {}
    void relayout() override {}
    void selectionChanged() override {}
    void statusChanged() override {}
    void emptyMessageChanged(bool) override {}
};

// A model over a block source, sorted by key (or by group, then key).
struct Bench {
    // Source, columns and order are in place before attach and reload, so the model's first load
    // already has them. The model is declared last and therefore destroyed first, while the host,
    // source and columns it was given still exist.
    Bench(uint32_t n, bool twoKeys, bool strict = false) : source(new BlockSource(n)), model(strict, &host)
    {
        model.setSource(source.get());
        model.addColumn(keyData.get(), "Key", 40, "", true, nullptr, false);
        model.addColumn(groupData.get(), "Group", 40, "", true, nullptr, false);
        if (twoKeys) {
            vector<uint32_t> codes;
            // Group was added second and Key first, so 1 followed by 0 sorts by group and then by
            // key.
            codes.add(1);
            codes.add(0);
            model.setSortOrder(codes);
        }
        model.attach();
        model.reload();
    }
    // Runs before any member is destroyed, so the model detaches while its source is still there.
    ~Bench() { model.detach(); }
    NoHost host;
    Reference<BlockSource> source;
    Reference<KeyData> keyData{new KeyData(false)};
    Reference<KeyData> groupData{new KeyData(true)};
    TableModel model;
};

// Copies the rows in the model's current order. The vector benchmarks then shift their own copy
// and leave the model as it was.
std::vector<Row> copyRows(TableModel& model)
{
    std::vector<Row> rows;
    for (uint32_t r = 0; r < model.rowCount(); ++r)
        rows.push_back(model.row(r));
    return rows;
}

// range(0) is the number of rows, and a nonzero range(1) asks for two keys. Building the Bench,
// with its first load, happens before the timed loop.
void BM_ReloadSort(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        b.model.reload();
}

// Sorts through the model's own key chain and rowLess, so the comparisons cost the same as the
// model's. Collecting the entries through the iterator is part of the time.
void BM_StableSortSameEntries(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), state.range(1) != 0);
    const SortKey* chain = b.model.sortKeys();
    std::vector<Row> rows;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later rounds do not pay for growing the vector again.
        rows.clear();
        Reference<IObjectIterator> it(b.source->iterate());
        while (IObject* o = it->next())
            rows.push_back(Row{o, nullptr, b.source->indexOf(o), 0, 15, 0});
        std::stable_sort(rows.begin(), rows.end(),
                         [chain](const Row& x, const Row& y) { return rowLess(chain, x.object, y.object); });
        benchmark::DoNotOptimize(rows.data());
    }
}

// Needs no calls into the columns: both keys are packed into one number before sorting. Building
// the pairs is timed too.
void BM_StableSortPairs(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), state.range(1) != 0);
    bool twoKeys = state.range(1) != 0;
    std::vector<std::pair<uint64_t, uint32_t>> pairs;
    for (auto _ : state) {
        pairs.clear();
        for (uint32_t i = 0; i < b.source->records.size(); ++i) {
            const BenchRecord& r = b.source->records[i];
            // Group fills the upper 32 bits, so it decides first and key only breaks its ties.
            // Group 3 with key 5 gives 12884901893, above every record of group 2.
            uint64_t key = twoKeys ? (static_cast<uint64_t>(r.group) << 32 | r.key) : r.key;
            pairs.emplace_back(key, i);
        }
        // Looks at the packed key alone; stability, not the index, keeps ties in source order.
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        benchmark::DoNotOptimize(pairs.data());
    }
}

// A change event whose row keeps its place.
void BM_ChangeInPlace(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), false);
    uint32_t n = b.source->count();
    uint32_t i = 0;
    for (auto _ : state) {
        // The step shares no factor with 1000 or 100000, so every index comes up once before one
        // repeats, and neighbouring events land far apart. At 1000 rows the first are 919 and 838.
        i = (i + 7919) % n;
        b.source->fire(1, i);
    }
}

// An object removed and added back: two events, each one erase or insert.
void BM_RemoveAdd(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), false);
    uint32_t n = b.source->count();
    uint32_t i = 0;
    for (auto _ : state) {
        i = (i + 7919) % n;
        // Removal has to come first, because the object is already in the table when the round
        // begins.
        b.source->fire(2, i);
        b.source->fire(0, i);
    }
}

void BM_VectorEraseInsert(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), false);
    std::vector<Row> rows = copyRows(b.model);
    uint32_t n = static_cast<uint32_t>(rows.size());
    uint32_t i = 0;
    for (auto _ : state) {
        i = (i + 7919) % n;
        // The lookup is timed along with the erase and insert. The row goes back where it was, so
        // the copy keeps matching the model and the next lookup stays right.
        uint32_t at = b.model.findRow(i);
        Row saved = rows[at];
        rows.erase(rows.begin() + at);
        rows.insert(rows.begin() + at, saved);
        benchmark::DoNotOptimize(rows.data());
    }
}

// A key change that moves the row across a quarter of the table.
void BM_MovingChange(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), false);
    uint32_t n = b.source->count();
    // Keys span an eighth of the rows, so a quarter of that span is n / 32. At 100000 rows this is
    // 3125 keys of about eight rows each, or some 25000 rows.
    uint32_t quarter = n / 32;
    uint32_t i = 0;
    bool up = true;
    for (auto _ : state) {
        i = (i + 7919) % n;
        BenchRecord& r = b.source->records[i];
        // Moving down stops at 0, since the unsigned subtraction would otherwise wrap to a huge
        // key. The record must change before the event is fired, so that the new key is there when
        // listeners hear of it.
        r.key = up ? r.key + quarter : (r.key > quarter ? r.key - quarter : 0);
        up = !up;
        b.source->fire(1, i);
    }
}

// Uses the index directly as a place in the vector, so unlike BM_VectorEraseInsert no lookup is
// timed.
void BM_VectorMove(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), false);
    std::vector<Row> rows = copyRows(b.model);
    uint32_t n = static_cast<uint32_t>(rows.size());
    uint32_t i = 0;
    bool up = true;
    for (auto _ : state) {
        i = (i + 7919) % n;
        uint32_t from = i;
        // Both ends are clamped: with 100000 rows, moving up from 90000 ends at 99999 and moving
        // down from 10000 at 0. After the erase n - 1 is the vector's end, still a valid place to
        // insert.
        uint32_t to = up ? std::min(n - 1, i + n / 4) : (i > n / 4 ? i - n / 4 : 0);
        up = !up;
        Row saved = rows[from];
        rows.erase(rows.begin() + from);
        rows.insert(rows.begin() + to, saved);
        benchmark::DoNotOptimize(rows.data());
    }
}

// Jumping the view from the top to the middle and back: the middle is the
// farthest row from every place the walk may start from (the top, the end,
// the last place).
void BM_ViewJump(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), false, true);
    uint64_t far = b.model.totalHeight() / 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.model.rowAtY(far, nullptr, true));
        benchmark::DoNotOptimize(b.model.rowAtY(300, nullptr, true));
    }
}

// Looks for the same two heights as BM_ViewJump, starting from the first row each time.
void BM_SumHeights(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), false, true);
    uint64_t far = b.model.totalHeight() / 2;
    uint32_t n = b.model.rowCount();
    for (auto _ : state) {
        for (uint64_t target : {far, static_cast<uint64_t>(300)}) {
            uint64_t y = 0;
            uint32_t r = 0;
            // Stops at the row whose span holds the target; a target on a border belongs to the
            // row below. With rows of 15 and no headers, 300 gives row 20. A target past the end
            // gives n.
            while (r < n && y + b.model.row(r).height + b.model.row(r).header <= target) {
                y += b.model.row(r).height + b.model.row(r).header;
                ++r;
            }
            benchmark::DoNotOptimize(r);
        }
    }
}

// The view sits in the middle; an event changes a row near the top.
void BM_ViewAfterEventAbove(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), false, true);
    uint64_t far = b.model.totalHeight() / 2;
    // Puts the view in the middle once before timing, so the first round is like the later ones.
    b.model.rowAtY(far, nullptr, true);
    for (auto _ : state) {
        b.source->fire(1, 10);
        benchmark::DoNotOptimize(b.model.rowAtY(far, nullptr, true));
    }
}

// Keys run from 0 to an eighth of the rows: range(1) sixteenths of that
// range pass the filter.
uint32_t keyLimit(benchmark::State& state, uint32_t rows)
{
    // rows / 8 + 1 repeats the divisor BlockSource draws its keys with, so the two must change
    // together. At 100000 rows, 1 sixteenth gives a limit of 781 and 8 give 6250. The product is
    // taken in 64 bits so that it cannot overflow.
    return static_cast<uint32_t>(static_cast<uint64_t>(rows / 8 + 1) * state.range(1) / 16);
}

void BM_FilterApply(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), false, true);
    vector<ModelFilter> filters;
    filters.add(ModelFilter{opaquePredicate(keyLimit(state, b.source->count())), 0});
    for (auto _ : state) {
        // Set again each round, so the time covers handing over the filter as well as the reload
        // that follows.
        b.model.setFilters(filters);
        b.model.reload();
    }
}

void BM_PredicateLoop(benchmark::State& state)
{
    Bench b(static_cast<uint32_t>(state.range(0)), false, true);
    Reference<FilterPredicate> p(opaquePredicate(keyLimit(state, b.source->count())));
    // Fetched once outside the loop, leaving one virtual call per record as the work measured.
    FilterPredicate* predicate = p.get();
    for (auto _ : state) {
        uint32_t passed = 0;
        for (uint32_t i = 0; i < b.source->records.size(); ++i)
            passed += predicate->test(&b.source->records[i]);
        benchmark::DoNotOptimize(passed);
    }
}

// The arguments become part of the name, as in BM_ReloadSort/100000/1, and main looks results up
// by it. The three sort benchmarks need the same argument sets.
BENCHMARK(BM_ReloadSort)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StableSortSameEntries)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StableSortPairs)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);
// The small size is the yardstick for the large one: main prints the two side by side to show how
// the cost grows with the table.
BENCHMARK(BM_ChangeInPlace)->Arg(1000)->Arg(100000);
BENCHMARK(BM_RemoveAdd)->Arg(100000);
BENCHMARK(BM_VectorEraseInsert)->Arg(100000);
BENCHMARK(BM_MovingChange)->Arg(100000);
BENCHMARK(BM_VectorMove)->Arg(100000);
BENCHMARK(BM_ViewJump)->Arg(1000000);
BENCHMARK(BM_SumHeights)->Arg(1000000);
BENCHMARK(BM_ViewAfterEventAbove)->Arg(1000000);
// The second argument is the number of sixteenths of the key range that pass, read by keyLimit.
BENCHMARK(BM_FilterApply)->Args({100000, 1})->Args({100000, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PredicateLoop)->Args({100000, 1})->Args({100000, 8})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // Both turn the collector's seconds for a full benchmark name into the unit printed.
    auto ms = [&](const char* name) { return collector.seconds(name) * 1e3; };
    auto us = [&](const char* name) { return collector.seconds(name) * 1e6; };
    const char* sizes[][3] = {
        {"100k rows, one key with ties", "100000/0", "100k"},
        {"100k rows, two keys", "100000/1", "100k"},
        {"1M rows, one key with ties", "1000000/0", "1M"},
        {"1M rows, two keys", "1000000/1", "1M"},
    };
    // The second string completes the names, so 100000/0 picks the run with 100000 rows and one
    // key. Each reload time is printed twice, against either way of sorting.
    for (const auto& s : sizes) {
        std::string ours = std::string("BM_ReloadSort/") + s[1];
        std::string same = std::string("BM_StableSortSameEntries/") + s[1];
        std::string pairs = std::string("BM_StableSortPairs/") + s[1];
        printComparison(std::string("reload and sort, ") + s[0], ms(ours.c_str()), "stable sort of the same entries",
                        ms(same.c_str()), "ms");
        printComparison(std::string("reload and sort, ") + s[0], ms(ours.c_str()), "stable sort of key pairs",
                        ms(pairs.c_str()), "ms");
    }
    printComparison("change event in place at 100k rows", us("BM_ChangeInPlace/100000"), "the same at 1k rows",
                    us("BM_ChangeInPlace/1000"), "us");
    // One round on either side is a pair: two events against one erase and one insert.
    printComparison("remove and add events at 100k rows", us("BM_RemoveAdd/100000"), "vector erase and insert",
                    us("BM_VectorEraseInsert/100000"), "us");
    printComparison("moving change event at 100k rows", us("BM_MovingChange/100000"), "vector erase and insert",
                    us("BM_VectorMove/100000"), "us");
    printComparison("view rows after a jump to the middle of 1M rows", us("BM_ViewJump/1000000"), "summing the heights",
                    us("BM_SumHeights/1000000"), "us");
    // Reuses the summing time from the jump comparison, which covers the walk to the middle and
    // the short one to height 300.
    printComparison("view rows after an event above the view, 1M rows", us("BM_ViewAfterEventAbove/1000000"),
                    "summing the heights", us("BM_SumHeights/1000000"), "us");
    // The last part of the name counts sixteenths: 1 keeps about a sixteenth of the rows, and 8
    // below keeps about half.
    printComparison("filter apply at 100k rows keeping 1/16, source order", us("BM_FilterApply/100000/1"),
                    "predicate loop", us("BM_PredicateLoop/100000/1"), "us");
    printComparison("filter apply at 100k rows keeping 1/2, source order", us("BM_FilterApply/100000/8"),
                    "predicate loop", us("BM_PredicateLoop/100000/8"), "us");
    return collector.failed ? 1 : 0;
}
