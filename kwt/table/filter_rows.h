#pragma once
// The filter bar's logic, apart from its widgets: rows of column, operator
// and operand; what a change of each marks; how the rows become the table's
// filters; and how they are kept in the table's settings. The windowed bar
// gives each row its widgets through IFilterRowView and answers the bar's
// host calls.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/table/table_model.h"

class IEnum;
class IMessage;

// The widgets of one row as the logic sees them.
class IFilterRowView {
public:
    virtual ~IFilterRowView() {}
    // The column box's value (a table column index), NONE when it has none.
    virtual uint32_t columnValue() = 0;
    // The operator box's value; false when it has none.
    virtual bool operatorValue(uint32_t* op) = 0;
    // The trimmed text of the visible operand widget.
    virtual string operandText() = 0;
    // Names to pick the operand from (the value box) or a free text (the edit);
    // either way the operand's text is emptied.
    virtual void showOperandNames(IEnum* names) = 0;
    virtual void showOperandEdit() = 0;
    virtual void selectColumn(uint32_t column) = 0;
    virtual void selectOperator(uint32_t op) = 0;
    // Sets the text of both operand widgets.
    virtual void setOperandText(const string& text) = 0;
    // The operator box lists the current column's operators anew.
    virtual void reloadOperators() = 0;
    enum Part { COLUMN, OPERATOR, OPERAND };
    enum Mark { PLAIN, CHANGED, REFUSED };
    virtual void mark(Part part, Mark how) = 0;
    virtual void focusOperand() = 0;
};

// What the bar asks of its window.
class IFilterBarHost {
public:
    virtual ~IFilterBarHost() {}
    virtual IFilterRowView* createRowView(uint32_t position) = 0;
    virtual void destroyRowView(IFilterRowView* view) = 0;
    virtual void setFilterButtonEnabled(bool enabled) = 0;
    // The column boxes list their columns anew.
    virtual void columnsChanged() = 0;
    virtual void relayout() = 0;
};

class FilterRows {
public:
    enum : uint32_t { NONE = 0xFFFFFFFFu };

    FilterRows(TableModel& table, IFilterBarHost* host);
    // The views belong to the host's window: they go with it.
    ~FilterRows();
    // Forgets every view without asking the host: its window is being
    // destroyed together with them.
    void dropViews() { views.clear(); }

    uint32_t rowCount() const { return views.size(); }
    IFilterRowView* rowView(uint32_t row) const { return views[row]; }
    void addRow();
    void insertRowAfter(uint32_t row);
    void removeRow(uint32_t row);
    void removeAllRows();

    // The columns a row's column box offers: data columns with a filter
    // factory (only those with device filters while the source shows an
    // empty-list message).
    void columnList(vector<uint32_t>& columns);
    void setHardFiltersOnly(bool on);
    bool hardFiltersOnly() const { return hardOnly; }

    // The widgets' changes.
    void columnChanged(uint32_t row);
    void operatorChanged(uint32_t row);
    void operandChanged(uint32_t row);
    void markPending();
    bool isPending() const { return pending; }

    // The column of a row and its factory, or null.
    Column* currentColumn(uint32_t row);
    // 1: the entry holds the row's filter; 0: the row gives none; -1: refused.
    int makeFilter(uint32_t row, ModelFilter& entry);
    void buildFilters(vector<ModelFilter>& filters);
    // The "Filter" button: builds the filters, hands those of the primary
    // source's columns to it, and reloads when filters were or are active.
    void applyFilters();
    // Presses the button when something is pending; answers whether it did.
    bool applyIfPending();

    void saveFilters(IMessage* settings, uint32_t depth);
    bool restoreFilters(IMessage* settings);

private:
    FilterRows(const FilterRows&) = delete;
    FilterRows& operator=(const FilterRows&) = delete;

    bool hasOperand(uint32_t row) { return !views[row]->operandText().empty(); }
    void saveRow(uint32_t row, IMessage* message);
    void restoreRow(uint32_t row, IMessage* message);

    TableModel& table;
    IFilterBarHost* host;
    vector<IFilterRowView*> views;
    bool pending;
    bool hardOnly;
};
