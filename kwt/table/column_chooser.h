#pragma once
// The "Columns" window in which the user shows and hides a table's data
// columns in one go: one check box per column sorted by label, "OK" applies
// them all and closes, "Cancel" closes; typing the first letters of a
// column's name focuses its box.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/vector.h"
#include "kwt/table/column_type_ahead.h"
#include "kwt/winmgr/window_producer.h"

class CheckBox;
class EventListener;
class IEvent;
class IMDIPane;
class IToolbar;
class ITable;
class IWindow;

class ColumnChooser : public IWindowProducer {
public:
    enum : unsigned int { OK_BUTTON = 1, CANCEL_BUTTON = 2 };

    // The table keeps the chooser and outlives it.
    explicit ColumnChooser(ITable* table);
    ~ColumnChooser() override;

    IBase* createWindow() override { return this; }
    // The chooser for the producer id, its window for every other id.
    void* cast(unsigned int id) override;

    IMDIPane* getWindow() const { return window.get(); }
    IToolbar* getToolbar() const { return toolbar.get(); }
    // The box of a table column, null for none ("Comment", no column data).
    CheckBox* getCheckBox(uint32_t column) const;

    void accept();
    void cancel();
    // A character typed at tick now; focuses the best matching box.
    void typed(char c, uint32_t now);

private:
    void onButton(IEvent* event);
    void onChar(IEvent* event);
    void onBoxChanged(IEvent* event);
    void listenForChars(IWindow* window);

    ITable* table;
    Reference<IMDIPane> window;
    Reference<IToolbar> toolbar;
    // One entry per column from the first data column on, null for none.
    vector<Reference<CheckBox>> boxes;
    // The columns with a box, in column order, and their names.
    vector<uint32_t> boxColumns;
    vector<string> boxNames;
    vector<uint8_t> boxStates;
    ColumnTypeAhead typeAhead;
    Reference<EventListener> buttonListener;
    Reference<EventListener> charListener;
    Reference<EventListener> changeListener;
};
