// Sorting a device table by a text column over an integer convertor, the
// way the text columns order their rows (the field through its convertor),
// against the same sort through a column that compares the u32 key
// directly: the price of ordering through the convertor. Once as the
// table's reload with its sort, once as a stable sort of the same entries
// alone, where the comparisons are all the work.
#include <benchmark/benchmark.h>

#include <stddef.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kwt/table/sort_key.h"
#include "kwt/table/table_model.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"
#include "tests/support/fake_table_source.h"
#include "views/converted_field.h"
#include "views/number_convertors.h"

namespace {

const uint32_t ROWS = 100000;

// What the text column does for a table's order: the field through its
// convertor (drawing is the Windows side's and plays no part here).
class ConvertedKeyColumn : public KeyColumnData {
public:
    ConvertedKeyColumn(const member& key, IConvertor* convertor) : field(key, convertor) {}
    string getText(IObject* row) override { return field.text(row); }
    bool less(IObject* a, IObject* b) override { return field.less(a, b); }
    uint32_t getCategory(IObject* row) override { return field.category(row); }
    string getCategoryName(IObject* row) override { return field.categoryName(row); }
    ConvertedField field;
};

member keyMember()
{
    member key;
    init(key, offsetof(FakeRecord, key), mbr_type_generic(4));
    return key;
}

// Keys in random order with ties, about eight rows a key; sorted by the
// one column, through the convertor or directly.
struct Sorted {
    explicit Sorted(bool converted) : model(false, &host)
    {
        member key = keyMember();
        Reference<IColumnData> column(
            converted ? static_cast<IColumnData*>(new ConvertedKeyColumn(key, integerConvertor(0, 0x7FFFFFFF, -1, 0)))
                      : new KeyColumnData());
        destroy(key);
        data = column;
        std::mt19937 random(7);
        for (uint32_t id = 0; id < ROWS; ++id)
            source->put(id, FakeRecord(random() % (ROWS / 8 + 1)), id);
        model.setSource(source.get());
        model.addColumn(data, "Key", 60, "", true, nullptr, false);
        model.reload();
    }
    QuietTableHost host;
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<IColumnData> data;
    TableModel model;
};

void BM_ReloadSortBy(benchmark::State& state)
{
    Sorted s(state.range(0) != 0);
    for (auto _ : state)
        s.model.reload();
}

void BM_StableSortBy(benchmark::State& state)
{
    Sorted s(state.range(0) != 0);
    const SortKey* chain = s.model.sortKeys();
    std::vector<IObject*> shuffled;
    for (uint32_t id = 0; id < ROWS; ++id)
        shuffled.push_back(asObject(s.source->record(id)));
    std::vector<IObject*> rows;
    for (auto _ : state) {
        rows = shuffled;
        std::stable_sort(rows.begin(), rows.end(), [chain](IObject* a, IObject* b) { return rowLess(chain, a, b); });
        benchmark::DoNotOptimize(rows.data());
    }
}

// The fastest of five runs of each: the machine may be busy with other work
// during one side's runs, and only the fastest shows the sort itself.
double fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

BENCHMARK(BM_ReloadSortBy)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("fastest", fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StableSortBy)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("fastest", fastest)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    auto ms = [&](const char* name, int converted) {
        return collector.seconds(std::string(name) + "/" + std::to_string(converted) + "/repeats:5_fastest") * 1e3;
    };
    printComparison("reload and sort 100k rows by a text column over an integer convertor", ms("BM_ReloadSortBy", 1),
                    "a column comparing the u32 directly", ms("BM_ReloadSortBy", 0), "ms");
    printComparison("stable sort of 100k entries by a text column over an integer convertor", ms("BM_StableSortBy", 1),
                    "a column comparing the u32 directly", ms("BM_StableSortBy", 0), "ms");
    return collector.failed ? 1 : 0;
}
