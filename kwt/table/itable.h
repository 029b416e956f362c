#pragma once
// The table widget as its owners drive it: row sources, columns, modes,
// sorting, filters and the selection (type id 10). Painting, input, find,
// the table menu and layout persistence add their operations where they
// are built.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/type_ids.h"
#include "foundation/vector.h"
#include "kwt/table/table_model.h"
#include "kwt/window/iwindow.h"

class ICopyHooks;
class IMessage;
class IPasteHooks;
class IStatusText;
class ITableMenuHooks;
class ITextEdit;
struct IDataObject;

class ITable : public IWindow {
public:
    enum : unsigned int { TYPE_ID = TYPE_ID_TABLE };

    virtual void setSource(IBase* source) = 0;
    virtual void addSource(IBase* source) = 0;
    virtual ITableData* getSource() = 0;
    virtual void setTopPane(IWindow* pane) = 0;
    virtual void setFilterBarVisible(bool visible) = 0;
    virtual bool isFilterBarVisible() = 0;
    // Applies the bar's unapplied changes at once; answers whether it did.
    virtual bool isFilterActive() = 0;
    virtual void setTreeMode(bool on) = 0;
    virtual void setStrictOrdering(bool on) = 0;
    virtual void showFlags(bool on) = 0;
    virtual void setShowCategories(bool on) = 0;
    virtual bool getShowCategories() = 0;
    virtual void setDetailMode(bool on) = 0;
    virtual bool getDetailMode() = 0;
    virtual void enableComments(bool on) = 0;
    virtual void setDetailModeAllowed(bool allowed) = 0;
    virtual void setSortOrder(const vector<uint32_t>& codes) = 0;
    virtual void getSortOrder(vector<uint32_t>& codes) = 0;
    virtual void setRowFilter(RowFilter filter, uintptr_t first, uintptr_t second) = 0;
    virtual void reload() = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void addColumn(IColumnData* data, const string& name, uint32_t width, const string& title, bool visible,
                           FilterFactory* filter, bool pinned) = 0;
    virtual void addFilterColumn(const string& name, FilterFactory* filter) = 0;
    virtual void setColumnVisible(uint32_t dataIndex, bool visible) = 0;
    virtual void setColumnVisibleByName(const string& name, bool visible) = 0;
    virtual void showRow(uint32_t id) = 0;
    virtual void setAutoScroll(bool on) = 0;
    virtual void setVisibleRows(uint32_t rows, bool fixed) = 0;
    // The flags column wide enough for that many flag letters; 0 hides it.
    virtual void setFlagsWidth(uint32_t flags) = 0;
    virtual bool hasHardFilterColumns() = 0;
    virtual bool hasSelection() = 0;
    virtual uint32_t getSelection(vector<uint32_t>& ids) = 0;
    // The number of selected rows, without copying their ids.
    virtual uint32_t getSelectionCount() = 0;
    virtual bool hasMarked() = 0;
    virtual uint32_t getMarked(vector<uint32_t>& ids) = 0;
    // The id of the row under a point (moved down 8 pixels when asked).
    virtual uint32_t idAt(const Point& point, bool lowerHalf) = 0;
    virtual uint32_t getSelectedIds(vector<uint32_t>& ids) = 0;
    // Selection by the user: one row at a time, or any (the default); every
    // change gives each selection listener an empty event.
    virtual void setSingleSelection(bool on) = 0;
    virtual void selectAll() = 0;
    virtual void addSelectionListener(EventListener* listener) = 0;
    virtual void removeSelectionListener(EventListener* listener) = 0;
    // Where the row count goes ("3 items out of 10 (2 selected)"); set at
    // once and after every reload, source event and selection change.
    virtual void setStatusText(IStatusText* text) = 0;
    // The edit, elsewhere in the window, whose text the table finds as the
    // user types; its keys the edit does not use work the table.
    virtual void setFindEdit(ITextEdit* edit) = 0;
    // Gets a TableEvent when the user activates a row (Enter, double click)
    // and, with alsoOnSelect, whenever a click or key selects one.
    virtual void setActivateListener(EventListener* listener, bool alsoOnSelect) = 0;
    virtual void removeActivateListener() = 0;
    // The owner's side of the table menu; a right click opens the menu only
    // when hooks are set.
    virtual void setMenuHooks(ITableMenuHooks* hooks) = 0;
    // Opens the table menu for the row with that id (NONE for no row) at a
    // point of the table and carries out the choice.
    virtual void openMenu(uint32_t id, const Point& point) = 0;
    // Gives the key (with TableKeyBindings::CTRL for Ctrl+key) to the
    // listener as a TableKeyEvent with the command while the table has the
    // focus; a later binding of the key replaces the earlier one.
    virtual void addKeyBinding(uint32_t key, EventListener* listener, uint32_t command) = 0;

    // Rows moved by dragging them: setting a listener enters strict ordering
    // (the mode alone) and makes the table a drop target. The listener gets
    // a TableEvent for the dragged row whose target is the id of the row it
    // goes before (NONE: after the last). Removal leaves strict ordering.
    virtual void setMoveListener(EventListener* listener) = 0;
    virtual void removeMoveListener(EventListener* listener) = 0;
    // Copying and dragging rows out, pasting and dropping in; copy() and
    // paste() go through the clipboard and answer whether data moved.
    virtual void setCopyHooks(ICopyHooks* hooks) = 0;
    virtual void setPasteHooks(IPasteHooks* hooks) = 0;
    virtual bool copy() = 0;
    virtual bool paste() = 0;
    // Data dragged over the table, dropped onto it, or taken away again, as
    // the table's drop target reports them; the answers are drop effects.
    virtual unsigned int dragOver(IDataObject* data, unsigned int keys, const Point& point) = 0;
    virtual unsigned int drop(IDataObject* data, unsigned int keys, const Point& point) = 0;
    virtual void dragLeave() = 0;

    // The table pane's settings: the layout values and the filter rows. A
    // restore runs after the columns were added.
    virtual void saveLayout(IMessage* settings, uint32_t depth) = 0;
    virtual void restoreLayout(IMessage* settings) = 0;

    // The row model, for the painting and input sides.
    virtual TableModel& model() = 0;
    // The content positions of the scroll bars.
    virtual uint32_t scrollTop() = 0;
    virtual uint32_t scrollLeft() = 0;
    // Scrolls by kind (table_geometry's kinds; other kinds move by pixels).
    virtual void scrollVertically(int kind, int64_t amount) = 0;
    virtual void scrollHorizontally(int kind, uint32_t position) = 0;
};

// A new table (count 0: the keeper takes the reference).
ITable* createTable(bool strictOrdering);
