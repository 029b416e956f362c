#pragma once
// The window side of a table model in tests: counts what the model asks for.
#include <vector>

#include "kwt/table/table_model.h"

struct CountingHost : ITableHost {
    void invalidate() override { ++invalidates; }
    void relayout() override { ++relayouts; }
    void selectionChanged() override { ++selections; }
    void statusChanged() override { ++statuses; }
    void emptyMessageChanged(bool shown) override { emptyShown = shown; }
    int invalidates = 0;
    int relayouts = 0;
    int selections = 0;
    int statuses = 0;
    bool emptyShown = false;
};

// The ids of the shown rows in display order, after any pending sort.
inline std::vector<uint32_t> shownIds(TableModel& m)
{
    m.sortIfPending();
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < m.rowCount(); ++i)
        out.push_back(m.row(i).id);
    return out;
}
