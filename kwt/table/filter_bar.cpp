/*
 * Provides the windows for a table's filter rows: a row holds a column box, an operator box, an
 * operand widget and add and remove buttons, and the bar stacks the rows to the left of its
 * toolbar. A row's listeners look up its current position and pass the event to FilterRows, which
 * holds the row list and works on the windows through IFilterRowView. The column and operator
 * boxes get their entries from enums that ask FilterRows or the column's filter. Positions are not
 * stored in the rows, because inserting or removing a row shifts the ones after it.
 */
#include "kwt/table/filter_bar.h"

#include "foundation/color.h"
#include "kwt/app/program_instance.h"
#include "kwt/gdi/icon.h"
#include "kwt/model/enum_event.h"
#include "kwt/model/filter_factory.h"
#include "kwt/model/ienum.h"
#include "kwt/widget/icombo_box.h"
#include "kwt/widget/text_edit.h"

namespace {

const int MARGIN_LEFT = 1;
const int MARGIN_TOP = 4;
const int MARGIN_RIGHT = 1;
const int MARGIN_BOTTOM = 3;
const int ROW_GAP = 2;
const int WIDGET_GAP = 6;

enum { ADD_ROW_IMAGE = 329, REMOVE_ROW_IMAGE = 330 };

// The row buttons' images, loaded once per process for every row.
IIcon* rowButtonImage(int id)
{
    static Reference<IIcon> images[2];
    // Ids map to slots by their offset: 329 to 0 and 330 to 1. No other id may be passed, as it
    // would index outside the array.
    Reference<IIcon>& slot = images[id - ADD_ROW_IMAGE];
    if (!slot)
        slot = loadIconFromBitmap(programInstance, id, 0);
    return slot;
}

// The position is the operator code, so code 1 reads "contains not". Add new names at the end;
// inserting one earlier would relabel the codes behind it.
const char* const OPERATOR_NAMES[] = {"contains", "contains not", "is", "is not", "in", "not in", "<", "<=", ">", ">="};

void fireAllChanged(EventSource* source)
{
    Reference<IEvent> e(createEnumEvent(4, 0xFFFFFFFFu, false));
    source->fire(e);
}

class FilterRowWindow;

// The columns a row offers; the bar tells their boxes when the list changes.
class ColumnList : public IEnum {
public:
    ColumnList(FilterBar* bar, TableModel& table) : bar(bar), table(table) {}
    void values(vector<unsigned int>& list) override { bar->filterRows().columnList(list); }
    bool name(unsigned int value, string* text) override
    {
        // Accepts data columns only; the upper bound keeps the lookup inside the table's columns.
        if (value < TableModel::SYSTEM_COLUMNS || value >= table.columnCount())
            return false;
        *text = table.column(value)->name;
        return true;
    }
    // All rows share the bar's source, so columnsChanged() fires once however many rows there are.
    IListener* notifier() override { return bar->columnListSource(); }

private:
    FilterBar* bar;
    TableModel& table;
};

// The operators of the row's current column, named from the one table.
class OperatorList : public IEnum {
public:
    OperatorList(FilterBar* bar, FilterRowWindow* row) : bar(bar), row(row), changes(createEventSource()) {}
    void values(vector<unsigned int>& list) override;
    bool name(unsigned int value, string* text) override
    {
        // Refuses a code past the last name instead of reading beyond the table.
        if (value >= sizeof(OPERATOR_NAMES) / sizeof(OPERATOR_NAMES[0]))
            return false;
        *text = OPERATOR_NAMES[value];
        return true;
    }
    IListener* notifier() override { return changes; }
    // Each row has its own source, because its operators depend on the column chosen in that row.
    void changed() { fireAllChanged(changes); }

private:
    FilterBar* bar;
    FilterRowWindow* row;
    Reference<EventSource> changes;
};

class FilterRowWindow : public IWindow, public IFilterRowView {
public:
    FilterRowWindow(FilterBar* bar, TableModel& table)
        : bar(bar), columns(new ColumnList(bar, table)), operators(new OperatorList(bar, this))
    {
        columnBox = createComboBox(columns, false);
        columnBox->setSorted(true);
        operatorBox = createComboBox(operators, false);
        valueEdit = createTextEdit(false, false, false);
        valueBox = createComboBox(nullptr, true);
        valueBox->setSorted(true);
        // Both operand widgets exist from the start and take turns being visible; the edit is
        // shown first.
        valueBox->setVisible(false);
        rowToolbar = createToolbar(false);
        rowToolbar->addIconButton(1, "Add", rowButtonImage(ADD_ROW_IMAGE));
        rowToolbar->addIconButton(2, "Remove", rowButtonImage(REMOVE_ROW_IMAGE));
        listen(columnListener, &FilterRowWindow::onColumn);
        listen(operatorListener, &FilterRowWindow::onOperator);
        listen(operandListener, &FilterRowWindow::onOperand);
        listen(addListener, &FilterRowWindow::onAdd);
        listen(removeListener, &FilterRowWindow::onRemove);
        columnBox->addSelectListener(columnListener);
        operatorBox->addSelectListener(operatorListener);
        valueEdit->addChangeListener(operandListener);
        valueBox->addSelectListener(operandListener);
        // Selections and keys in this box both count as operand changes, as do changes in the
        // edit.
        valueBox->addKeyListener(operandListener);
        rowToolbar->setListener(1, addListener);
        rowToolbar->setListener(2, removeListener);
        add(columnBox);
        add(operatorBox);
        add(valueEdit);
        add(valueBox);
        add(rowToolbar);
    }

    void realize(IWindow* parent) override { createLightweight(parent); }
    void layout() override;
    Point computeSize(int width, int height) override;

    uint32_t columnValue() override
    {
        unsigned int v = 0;
        return columnBox->getValue(&v) ? v : FilterRows::NONE;
    }
    bool operatorValue(uint32_t* op) override
    {
        unsigned int v = 0;
        // Without a value the caller's variable is left untouched.
        if (!operatorBox->getValue(&v))
            return false;
        *op = v;
        return true;
    }
    string operandText() override { return operandWidget()->getTrimmedText(); }
    void showOperandNames(IEnum* names) override
    {
        valueBox->setEnum(names);
        // Clears what the box held from an earlier use, so an old operand does not reappear with
        // the new names.
        valueBox->setText(string());
        valueEdit->setVisible(false);
        valueBox->setVisible(true);
    }
    void showOperandEdit() override
    {
        valueEdit->setText(string());
        valueEdit->setVisible(true);
        valueBox->setVisible(false);
    }
    void selectColumn(uint32_t column) override { columnBox->setValue(column); }
    void selectOperator(uint32_t op) override { operatorBox->setValue(op); }
    void setOperandText(const string& text) override
    {
        // Fills both widgets, so it works whichever is visible. Call it after showOperandNames()
        // or showOperandEdit(), since these empty the widget they show.
        valueBox->setText(text);
        valueEdit->setText(text);
    }
    void reloadOperators() override { operators->changed(); }
    void mark(Part part, Mark how) override
    {
        Color colour = how == CHANGED ? Color(0, 0, 255) : how == REFUSED ? Color(255, 0, 0) : Color(0u);
        if (part == COLUMN) {
            columnBox->setForeground(colour);
        } else if (part == OPERATOR) {
            operatorBox->setForeground(colour);
        } else if (how == PLAIN) {
            // Going back to plain resets both widgets, so a hidden one does not return in an old
            // colour; the other marks go to the visible one.
            valueEdit->setForeground(colour);
            valueBox->setForeground(colour);
        } else {
            operandWidget()->setForeground(colour);
        }
    }
    void focusOperand() override
    {
        if (valueEdit->isVisible()) {
            valueEdit->requestFocus();
            uint32_t end = valueEdit->getText().length();
            // An empty selection at the end puts the caret behind the text, so typing appends to
            // it.
            valueEdit->setSelection(end, end);
        } else {
            valueBox->requestFocus();
        }
    }

    // Null while the bar's list does not hold this row, as during its construction; the operator
    // list then gets no entries.
    Column* column() { return rowIndex() == FilterRows::NONE ? nullptr : bar->filterRows().currentColumn(rowIndex()); }
    int columnBoxWidth() { return columnBox->computeSize(-1, -1).x; }
    int operatorBoxWidth() { return operatorBox->computeSize(-1, -1).x; }
    // The widths every row of the bar uses, so that the boxes line up.
    int sharedColumnWidth = 0;
    int sharedOperatorWidth = 0;

private:
    void listen(Reference<EventListener>& slot, void (FilterRowWindow::*method)(IEvent*))
    {
        slot = createListener(this, method);
    }
    IWindow* operandWidget()
    {
        // The edit's visibility is the one record of which operand widget is in use; reading,
        // marking and focusing all follow it.
        return valueEdit->isVisible() ? static_cast<IWindow*>(valueEdit) : static_cast<IWindow*>(valueBox);
    }
    uint32_t rowIndex() { return bar->rowOf(this); }
    void onColumn(IEvent*)
    {
        // A row that is not in the bar's list has no position to report, so its events are
        // dropped; the other handlers do the same.
        if (rowIndex() != FilterRows::NONE)
            bar->filterRows().columnChanged(rowIndex());
    }
    void onOperator(IEvent*)
    {
        if (rowIndex() != FilterRows::NONE)
            bar->filterRows().operatorChanged(rowIndex());
    }
    void onOperand(IEvent*)
    {
        if (rowIndex() != FilterRows::NONE)
            bar->filterRows().operandChanged(rowIndex());
    }
    void onAdd(IEvent*)
    {
        if (rowIndex() != FilterRows::NONE)
            bar->filterRows().insertRowAfter(rowIndex());
    }
    void onRemove(IEvent*)
    {
        if (rowIndex() != FilterRows::NONE)
            bar->filterRows().removeRow(rowIndex());
    }

    FilterBar* bar;
    Reference<ColumnList> columns;
    Reference<OperatorList> operators;
    Reference<IComboBox> columnBox;
    Reference<IComboBox> operatorBox;
    Reference<ITextEdit> valueEdit;
    Reference<IComboBox> valueBox;
    Reference<IToolbar> rowToolbar;
    Reference<EventListener> columnListener;
    Reference<EventListener> operatorListener;
    Reference<EventListener> operandListener;
    Reference<EventListener> addListener;
    Reference<EventListener> removeListener;
};

void OperatorList::values(vector<unsigned int>& list)
{
    if (Column* c = row->column())
        c->filter->listOperators(list);
}

// Widgets left to right, each centred in the row's height, 6 pixels apart;
// the operand takes what is left.
void FilterRowWindow::layout()
{
    Rect r = getClientAreaBounds();
    int height = r.bottom - r.top;
    Point tools = rowToolbar->computeSize(-1, -1);
    // A shared width of 0 means the bar has not set one yet; the row then uses its own box's
    // width.
    int columnWidth = sharedColumnWidth ? sharedColumnWidth : columnBoxWidth();
    int operatorWidth = sharedOperatorWidth ? sharedOperatorWidth : operatorBoxWidth();
    // With a row of 400, boxes of 100 and 80 and tools of 40, the operand gets 400 - 100 - 80 - 40
    // - 18 = 162.
    int operand = (r.right - r.left) - columnWidth - operatorWidth - tools.x - 3 * WIDGET_GAP;
    if (operand < 0)
        operand = 0;
    int x = r.left;
    // Captures x by reference, so the steps between the calls move the next widget. The height is
    // asked for at the final width: 20 in a row of 24 starts 2 below the top.
    auto place = [&](IWindow* w, int width) {
        int h = w->computeSize(width, -1).y;
        int y = r.top + (height - h) / 2;
        w->setBounds(nullptr, Rect(x, y, x + width, y + h), 0);
    };
    place(columnBox, columnWidth);
    x += columnWidth + WIDGET_GAP;
    place(operatorBox, operatorWidth);
    x += operatorWidth + WIDGET_GAP;
    place(valueEdit, operand);
    // Same rectangle as the edit, so swapping the two needs no new layout.
    place(valueBox, operand);
    x += operand + WIDGET_GAP;
    place(rowToolbar, tools.x);
}

Point FilterRowWindow::computeSize(int width, int)
{
    int h = 0;
    IWindow* widgets[] = {columnBox, operatorBox, valueEdit, valueBox, rowToolbar};
    int w = 3 * WIDGET_GAP;
    for (IWindow* widget : widgets) {
        Point p = widget->computeSize(-1, -1);
        if (p.y > h)
            h = p.y;
        // The value box shares the edit's place, so it adds no width of its own, but its height
        // still counts.
        if (widget != valueBox)
            w += p.x;
    }
    // Never narrower than the widgets need; a width of -1 asks for just that.
    return Point(width > w ? width : w, h);
}

} // namespace

FilterBar::FilterBar(TableModel& model, IToolbar* filterToolbar)
    : table(model), toolbar(filterToolbar), columnLists(createEventSource()), rows(model, this)
{
    // Added before any row, which makes it the first child that createRowView() counts on.
    add(toolbar);
    toolbar->setButtonEnabled(0, false);
}

FilterBar::~FilterBar() {}

// The rows' windows are children of the bar and go with it.
void FilterBar::destroyed()
{
    rows.dropViews();
    IWindow::destroyed();
}

// Searches by identity and answers NONE for a view that is not in the list.
uint32_t FilterBar::rowOf(IFilterRowView* view)
{
    for (uint32_t i = 0; i < rows.rowCount(); ++i) {
        if (rows.rowView(i) == view)
            return i;
    }
    return FilterRows::NONE;
}

IFilterRowView* FilterBar::createRowView(uint32_t position)
{
    FilterRowWindow* row = new FilterRowWindow(this, table);
    // Rows stack in list order behind the toolbar, the first child.
    IWindow* before = nullptr;
    // The new row is not in the list yet, so this finds the row now at that position: with three
    // rows, position 1 goes before the second and position 3 is appended.
    if (position < rows.rowCount())
        before = static_cast<FilterRowWindow*>(rows.rowView(position));
    if (before)
        addBefore(row, before);
    else
        add(row);
    return row;
}

void FilterBar::destroyRowView(IFilterRowView* view)
{
    FilterRowWindow* row = static_cast<FilterRowWindow*>(view);
    // Holds the row until both calls below are done, even if one of them drops the last other
    // reference.
    Reference<FilterRowWindow> keep(row);
    row->destroy();
    remove(row);
}

void FilterBar::setFilterButtonEnabled(bool enabled) { toolbar->setButtonEnabled(0, enabled); }

void FilterBar::columnsChanged() { fireAllChanged(columnLists); }

void FilterBar::relayout()
{
    // The bar's height depends on its number of rows, so the parent has to share out the space
    // again; without a parent the bar lays out just itself.
    if (IWindow* parent = getParent())
        parent->relayout();
    else
        IWindow::relayout();
}

void FilterBar::focusFirstRow()
{
    if (rows.rowCount() > 0)
        rows.rowView(0)->focusOperand();
}

// The "Filter" toolbar at the top right; the rows fill the rest of the
// width, stacked from the top, all with the first row's column-box width
// and the widest operator box, so that operators and operands line up.
void FilterBar::layout()
{
    Rect r = getClientAreaBounds();
    r.left += MARGIN_LEFT;
    r.top += MARGIN_TOP;
    r.right -= MARGIN_RIGHT;
    r.bottom -= MARGIN_BOTTOM;
    Point tools = toolbar->computeSize(-1, -1);
    toolbar->setBounds(nullptr, Rect(r.right - tools.x, r.top, r.right, r.top + tools.y), 0);
    int columnWidth = 0;
    int operatorWidth = 0;
    // Needs a pass of its own: the widest operator box is known only after every row was asked,
    // and the first row already has to use it.
    for (uint32_t i = 0; i < rows.rowCount(); ++i) {
        FilterRowWindow* row = static_cast<FilterRowWindow*>(rows.rowView(i));
        if (i == 0)
            columnWidth = row->columnBoxWidth();
        int w = row->operatorBoxWidth();
        if (w > operatorWidth)
            operatorWidth = w;
    }
    int y = r.top;
    // Keeps 8 pixels between rows and toolbar: 600 inside the margins and a toolbar of 80 leave
    // 512. In a narrow bar this can go below 0, so the bounds below clamp it.
    int width = r.right - r.left - tools.x - 8;
    for (uint32_t i = 0; i < rows.rowCount(); ++i) {
        FilterRowWindow* row = static_cast<FilterRowWindow*>(rows.rowView(i));
        // Set before the row gets its bounds, because the row's layout() reads both widths.
        row->sharedColumnWidth = columnWidth;
        row->sharedOperatorWidth = operatorWidth;
        int h = row->computeSize(width, -1).y;
        row->setBounds(nullptr, Rect(r.left, y, r.left + (width > 0 ? width : 0), y + h), 0);
        y += h + ROW_GAP;
    }
}

Point FilterBar::computeSize(int, int)
{
    Point tools = toolbar->computeSize(-1, -1);
    int rowWidth = 0;
    int rowHeight = 0;
    for (uint32_t i = 0; i < rows.rowCount(); ++i) {
        Point p = static_cast<FilterRowWindow*>(rows.rowView(i))->computeSize(-1, -1);
        if (p.x > rowWidth)
            rowWidth = p.x;
        if (p.y > rowHeight)
            rowHeight = p.y;
    }
    // Counts every row at the height of the tallest, with a gap after each, the last included:
    // three rows of 22 give 3 * 24 = 72.
    int stacked = static_cast<int>(rows.rowCount()) * (rowHeight + ROW_GAP);
    // Rows and toolbar stand side by side, so the taller decides: 72 against a toolbar of 26 gives
    // 72, and 79 with the margins.
    int height = tools.y > stacked ? tools.y : stacked;
    return Point(MARGIN_LEFT + MARGIN_RIGHT + rowWidth + 8 + tools.x, MARGIN_TOP + MARGIN_BOTTOM + height);
}
