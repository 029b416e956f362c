// Painting one view of a table, under Wine: the header and a window's worth
// of rows from the middle of 1M rows, against the same view in the middle
// of 1k rows. A paint reaches only the rows in view, from the place the
// last paint kept, so the table's size must not show in its time. The
// columns are the real text and ratio columns drawing on a bitmap.
#include <windows.h>

#include <stddef.h>
#include <stdio.h>

#include "foundation/member.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/table/table_painter.h"
#include "tests/support/bench_report.h"
#include "tests/support/dib_canvas.h"
#include "tests/support/fake_table_source.h"
#include "views/number_convertors.h"
#include "views/table_columns.h"

namespace {

// Keys of the same range at both sizes, so that the cells' texts are alike.
const uint32_t KEYS = 1000003;

member field(size_t offset)
{
    member m;
    init(m, static_cast<uint32_t>(offset), mbr_type_generic(4));
    return m;
}

struct View {
    explicit View(uint32_t rows)
        : model(false, &host), painter(model), canvas(800, 600), dc(new IDC(nullptr, canvas.dc()))
    {
        model.setLineHeight(static_cast<uint32_t>(getEMSize(1.15f)));
        model.setSource(source.get());
        member key = field(offsetof(FakeRecord, key));
        member group = field(offsetof(FakeRecord, group));
        model.addColumn(colText(key, integerConvertor(0, 0x7FFFFFFF, -1, 0), false), "Key", 80, "", true, nullptr,
                        false);
        model.addColumn(colText(group, integerConvertor(0, 0x7FFFFFFF, -1, 0), true), "Group", 80, "", true, nullptr,
                        false);
        model.addColumn(colRatio(key, 1, 0, KEYS), "Load", 160, "", true, nullptr, false);
        model.addColumn(colText(key, integerConvertor(0, 0x7FFFFFFF, -1, 0), false), "Copy", 80, "", true, nullptr,
                        false);
        destroy(key);
        destroy(group);
        for (uint32_t id = 0; id < rows; ++id)
            source->put(id, FakeRecord((id * 2654435761u) % KEYS, id % 16), id);
        model.reload();
        area.client = Rect(0, 0, canvas.width, canvas.height);
        area.header = static_cast<uint32_t>(getEMSize(1.3f));
        area.clip = area.client;
        area.scrollTop = model.rowTop(model.rowCount() / 2);
    }

    QuietTableHost host;
    Reference<FakeTableSource> source{new FakeTableSource()};
    TableModel model;
    TablePainter painter;
    DibCanvas canvas;
    Reference<IDC> dc;
    TablePaintArea area;
};

double now()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds a paint, from a quarter second of paints.
double paintMilliseconds(View& view)
{
    uint32_t paints = 0;
    double start = now();
    double elapsed = 0;
    do {
        view.painter.paint(view.dc, view.area);
        ++paints;
        elapsed = now() - start;
    } while (elapsed < 0.25);
    return elapsed * 1e3 / paints;
}

} // namespace

int main()
{
    View large(1000000);
    View small(1000);
    // The first paint walks to the middle; the views then stay there, as a
    // window's paints do between scrolls.
    large.painter.paint(large.dc, large.area);
    small.painter.paint(small.dc, small.area);
    // The best of five rounds taken in turn, so that a busy moment of the
    // machine falls on both sides alike.
    double best[2] = {0, 0};
    for (int round = 0; round < 5; ++round) {
        double l = paintMilliseconds(large), s = paintMilliseconds(small);
        if (round == 0 || l < best[0])
            best[0] = l;
        if (round == 0 || s < best[1])
            best[1] = s;
    }
    printComparison("paint one view, 1M rows", best[0], "the same view at 1k rows", best[1], "ms");
    return 0;
}
