// The table's find and select-all at device-table sizes. A keystroke that
// matches nothing reads every cell once: against std::string::find over the
// same cells formatted and lower-cased beforehand. A keystroke that extends
// a match near the focused row must not depend on the table's size: 100k
// rows against 1k. Selecting every row against inserting the same ids into
// a std::set.
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "kwt/table/table_find.h"
#include "kwt/table/table_selection.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"
#include "tests/support/fake_table_source.h"

namespace {

// Cells lie row after row in one flat vector, so the cell of row r and column c is at r * COLUMNS
// + c.
const uint32_t COLUMNS = 6;
// Must stay below the smallest row count benchmarked, 1000, because the constructor writes to this
// row without a check.
const uint32_t NEAR_ROW = 50;

// Ignores the notification, so the select-all time holds no work of an owner.
struct NullOwner : ISelectionOwner {
    void selectionNotified() override {}
};

// Cell texts by record key, as a device table's formatted values.
class CellColumnData : public KeyColumnData {
public:
    CellColumnData(const std::vector<std::string>* cells, uint32_t column) : cells(cells), column(column) {}
    string getText(IObject* row) override
    {
        // The record's key serves as the row number: key 50 in column 2 reads cell 50 * 6 + 2 =
        // 302. A key at or past the row count would read outside the vector.
        const std::string& text = (*cells)[asRecord(row)->key * COLUMNS + column];
        return string(text.data(), static_cast<uint32_t>(text.size()));
    }
    const std::vector<std::string>* cells;
    uint32_t column;
};

// Each benchmark builds its own table before its timed loop, so the setup isn't measured. Member
// order matters: host, owner and model are declared ahead of the members constructed from them,
// and the cells outlive the model whose columns read them.
struct Table {
    explicit Table(uint32_t rows) : model(false, &host), selection(model, &owner), find(model)
    {
        const char* words[] = {"Ether", "Bridge", "VLAN", "Wlan", "Running", "Slave"};
        for (uint32_t r = 0; r < rows; ++r) {
            // Row 1, column 2 gives words[3] and 1 * 7 + 2, so "Wlan-9 Port". No text made here
            // contains "zq" or "nea", in either case.
            for (uint32_t c = 0; c < COLUMNS; ++c)
                cells.push_back(std::string(words[(r + c) % 6]) + "-" + std::to_string(r * 7 + c) + " Port");
        }
        // The only cell that matches "nea" or "near". It is replaced before the lower-casing
        // below, so both vectors hold the same texts.
        cells[NEAR_ROW * COLUMNS + 2] = "Uplink near the core";
        for (const std::string& cell : cells) {
            std::string lower(cell);
            for (char& ch : lower)
                ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
            lowered.push_back(lower);
        }
        model.setSource(source.get());
        for (uint32_t c = 0; c < COLUMNS; ++c) {
            // The column keeps a pointer to this table's vector, so a Table can't be copied or
            // moved once built.
            data.push_back(new CellColumnData(&cells, c));
            model.addColumn(data.back().get(), string("C") + string(c), 60, "", true, nullptr, false);
        }
        for (uint32_t r = 0; r < rows; ++r)
            source->add(r, FakeRecord(r));
        model.reload();
        model.attach();
    }
    // Runs before any member is destroyed, so the model detaches while its source and columns
    // still exist.
    ~Table() { model.detach(); }
    QuietTableHost host;
    NullOwner owner;
    Reference<FakeTableSource> source{new FakeTableSource()};
    std::vector<Reference<CellColumnData>> data;
    std::vector<std::string> cells;
    std::vector<std::string> lowered;
    TableModel model;
    TableSelection selection;
    TableFind find;
};

void findMissing(benchmark::State& state)
{
    Table table(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        // Drops the previous search, so that each pass starts afresh instead of repeating the same
        // text on top of it.
        table.find.clear();
        benchmark::DoNotOptimize(table.find.find("zq", false, 0));
    }
}

void plainMissing(benchmark::State& state)
{
    Table table(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        bool found = false;
        // With no match, found stays false and the || never skips a search: 100000 rows cost
        // 600000 calls of find.
        for (const std::string& cell : table.lowered)
            found = found || cell.find("zq") != std::string::npos;
        benchmark::DoNotOptimize(found);
    }
}

void extendNear(benchmark::State& state)
{
    Table table(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        // Both keystrokes are timed. The match is in row 50 at either table size, so a difference
        // between the sizes comes from the row count, not from the distance to the match.
        table.find.find("nea", false, 0);
        benchmark::DoNotOptimize(table.find.find("near", false, 0));
    }
}

void selectAll(benchmark::State& state)
{
    Table table(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        // Without this, every pass after the first would select rows that are already selected.
        // The clearing is part of the measured time.
        table.model.clearSelection();
        benchmark::DoNotOptimize(table.selection.selectAll());
    }
}

void setInsert(benchmark::State& state)
{
    Table table(static_cast<uint32_t>(state.range(0)));
    std::set<uint32_t> ids;
    for (auto _ : state) {
        // Emptied within the timing, as the selection is in selectAll, so each pass inserts every
        // id anew.
        ids.clear();
        for (uint32_t r = 0; r < table.model.rowCount(); ++r)
            ids.insert(table.model.row(r).id);
        benchmark::DoNotOptimize(ids.size());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The library appends the argument to the name, giving "find_missing/100000"; the lookups
    // after the run must spell it the same way.
    benchmark::RegisterBenchmark("find_missing", findMissing)->Arg(100000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("plain_missing", plainMissing)->Arg(100000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("extend_near", extendNear)->Arg(1000)->Arg(100000);
    benchmark::RegisterBenchmark("select_all", selectAll)->Arg(100000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("set_insert", setInsert)->Arg(100000)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    double ours = collector.seconds("find_missing/100000") * 1e3;
    double peer = collector.seconds("plain_missing/100000") * 1e3;
    // A comparison is printed only when both sides have a time above zero.
    if (ours > 0 && peer > 0)
        printComparison("find keystroke without a match, 100k rows of 6 columns", ours,
                        "std::string::find over lowered cells", peer, "ms");
    // Seconds to microseconds here, unlike the milliseconds of the other pairs: 0.000005 s prints
    // as 5 us.
    ours = collector.seconds("extend_near/100000") * 1e6;
    peer = collector.seconds("extend_near/1000") * 1e6;
    if (ours > 0 && peer > 0)
        printComparison("find keystrokes extending a near match, 100k rows", ours, "the same at 1k rows", peer, "us");
    ours = collector.seconds("select_all/100000") * 1e3;
    peer = collector.seconds("set_insert/100000") * 1e3;
    if (ours > 0 && peer > 0)
        printComparison("select all of 100k rows", ours, "std::set insert of the ids", peer, "ms");
    benchmark::Shutdown();
    return collector.failed ? 1 : 0;
}
