// Whether a table's rows command may run, asked at every selection change:
// with 100k rows selected against the same check with 3 selected. The rows
// come from the table's own row model, read as the table pane reads it
// (the count first, the ids only when needed).
#include <stdint.h>

#include <benchmark/benchmark.h>

#include "gen/slots/doit_command.h"
#include "gen/slots/slot_rows.h"
#include "kwt/table/table_model.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

namespace {

class NoHost : public ITableHost {
public:
    void invalidate() override {}
    void relayout() override {}
    void selectionChanged() override {}
    void statusChanged() override {}
    void emptyMessageChanged(bool) override {}
};

// The selection of a row model as the pane hands it to command slots.
class ModelRows : public ISlotRows {
public:
    explicit ModelRows(TableModel& m) : model(m) {}
    uint32_t count() override { return model.selection().size(); }
    uint32_t ids(vector<uint32_t>& out) override
    {
        uint32_t n = 0;
        for (U32Set::iterator i = model.selection().begin(); i != model.selection().end(); ++i, ++n)
            out.add(i->key);
        return n;
    }
    IObject* object(uint32_t) override { return nullptr; }
    void addSelectionListener(EventListener*) override {}
    void removeSelectionListener(EventListener*) override {}

private:
    TableModel& model;
};

// The check of a rows command of max 2 over that many selected rows.
void rowsCheck(benchmark::State& state, uint32_t selected)
{
    NoHost host;
    TableModel rows(false, &host);
    for (uint32_t id = 1; id <= selected; ++id)
        rows.select(id);
    Reference<ModelRows> selection(new ModelRows(rows));
    const bool expected = selected <= 2;
    for (auto _ : state) {
        // Many checks per round, so one round is long enough to time.
        for (int i = 0; i < 1000; ++i) {
            bool allowed = rowsDoitAllowed(selection.get(), 2, nullptr);
            benchmark::DoNotOptimize(allowed);
            if (allowed != expected)
                state.SkipWithError("the check answered wrongly");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("rows/100k", rowsCheck, 100000u)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("rows/3", rowsCheck, 3u)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const double large = collector.seconds("rows/100k") * 1e9 / 1000;
    const double small = collector.seconds("rows/3") * 1e9 / 1000;
    if (large > 0 && small > 0)
        printComparison("rows doit check, 100k selected", large, "the same check with 3 selected", small, "ns");
    benchmark::Shutdown();
    return collector.failed ? 1 : 0;
}
