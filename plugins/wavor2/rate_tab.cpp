/*
 * Shows a vector of per-rate numbers as a small framed table inside an object window. The
 * constructor makes the table data, build makes the frame, table and columns, and fill turns the
 * current vector into rows. The vector and the caption are borrowed pointers, so both must outlive
 * the tab.
 */
#include "plugins/wavor2/rate_tab.h"

#include "plugins/wavor2/rate_columns.h"

WAVOR2_BEGIN

namespace {

// RateStrengthTab and RatePowerTab: one class, the kind telling the
// groups and the columns.
class RateTab : public Counted<IWindowComponent> {
public:
    RateTab(RateTabKind kind, const char* caption, const vector<unsigned int>* values)
        : kind(kind), caption(caption), values(values), data(createTableData()), frame(nullptr), table(nullptr)
    {
        if (data)
            data->acquire();
    }
    // The pointers are null where build never ran or stopped early, hence the checks.
    ~RateTab() override
    {
        if (table)
            table->release();
        if (frame)
            frame->release();
        if (data)
            data->release();
    }
    void build(IBase* parent) override
    {
        // A second call keeps the existing pane and adds no second set of columns.
        if (frame)
            return;
        frame = createFramedPane(parent, caption);
        if (!frame)
            return;
        frame->acquire();
        table = createTable(frame, true);
        if (!table)
            return;
        table->acquire();
        frame->setCenter(paneWindow(table));
        table->setData(data);
        RateColumn columns[2];
        createRateColumns(kind, columns);
        for (RateColumn& c : columns) {
            table->addColumn(c.column, c.title, static_cast<unsigned int>(c.width));
            // Gives back the reference createRateColumns took for its caller.
            c.column->release();
        }
    }
    void fill() override
    {
        if (!data || !values)
            return;
        // Without this a repeated fill would add the same rows again.
        data->clear();
        vector<RateRow*> rows;
        buildRateRows(kind, *values, rows);
        for (unsigned int i = 0; i < rows.size(); ++i) {
            data->add(rows[i]);
            // buildRateRows returned the row acquired; from here on it belongs to the table data.
            rows[i]->release();
        }
    }

private:
    RateTabKind kind;
    const char* caption;
    const vector<unsigned int>* values;
    ITableData* data;
    IFramedPane* frame;
    IDataTable* table;
};

} // namespace

IWindowComponent* createRateStrengthTab(const char* caption, const vector<unsigned int>* strengths)
{
    return new RateTab(RATE_STRENGTHS, caption, strengths);
}

IWindowComponent* createRatePowerTab(const char* caption, const vector<unsigned int>* powers)
{
    return new RateTab(RATE_POWERS, caption, powers);
}

WAVOR2_END
