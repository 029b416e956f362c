#pragma once
// The pane that shows the objects of an object map as rows of a table and
// lets the user add, remove, enable, disable, comment, filter and reorder
// them: a toolbar on top, the table in the centre, the row count below. The
// rules of what is offered when come from api/table_pane; the map carries
// out every change on the device.
//
// The pane lives while its root window lives: it holds a reference on
// itself that the root window's destruction releases.
#include <stdint.h>

#include "api/table_pane/pane_commands.h"
#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/vector.h"
#include "gen/type/cmap.h"
#include "kwt/persist/persistent.h"
#include "kwt/table/table_menu_hooks.h"

class IGenericMap;
class IStatusBar;
class ISurroundedPane;
class ITable;
class ITextEdit;
class IToolbar;
class IWindow;

class TablePane : public IMapPane, public ITableMenuHooks, public IPersistent {
public:
    enum { TYPE_ID = TYPE_ID_TABLE_PANE };

    // full: the standard buttons, the keys, the toolbar state, inline
    // comments and the filter bar on "too many"; compact: no find box and no
    // status bar (and no toolbar unless full).
    TablePane(bool full, bool compact);
    ~TablePane() override;

    // ITablePane.
    void addColumn(IColumnData* column, const string& label, uint32_t width, const string& postfix, bool visible,
                   FilterFactory* filter, bool lastColumn) override;
    void addNamedColumn(const string& name, FilterFactory* filter) override;
    // IMapPane.
    void setMap(IGenericMap* map) override;
    void setTreeMode(bool on) override;
    void setLogStyle() override;
    void setEditable(bool allowEdit, bool allowRemove) override;
    // ITableMenuHooks.
    void fill(TableEvent* event, IMenu* menu) override;
    void chosen(TableEvent* event, uint32_t id) override;
    // IPersistent: the table's layout and filters, "sel" left as stored.
    void restoreState(IMessage* message) override;
    void saveState(IMessage* message, unsigned int level) override;
    void* cast(unsigned int id) override;

    // A "Freeze" toggle that stops the table following its map.
    void addFreezeButton();
    void addMenuEntry(const string& text, EventListener* handler, bool needsObject);

    IGenericMap* getMap() const { return map.get(); }
    ITable* getTable() const { return table.get(); }
    IToolbar* getToolbar() const { return toolbar.get(); }
    IStatusBar* getStatusBar() const { return statusBar.get(); }
    IWindow* getRoot() const;
    // The commands, as the buttons, keys and menu items run them.
    void add(int variant);
    void removeSelection();
    void enableSelection(bool enable);
    void commentSelection();
    void reorder(uint32_t target);
    // The rights the rules see now.
    PaneRights rights();
    void updateToolbarState();

private:
    void onButton(IEvent* event);
    void onKey(IEvent* event);
    void onActivate(IEvent* event);
    void onSelection(IEvent* event);
    void onPolicies(IEvent* event);
    void onMapError(IEvent* event);
    void onMove(IEvent* event);
    void onDestroyed(IEvent* event);
    void selectedObjects(vector<IObject*>& objectRows, vector<IObject*>& commentRows);
    void detachMap();
    void pressButton(uint32_t id);
    void showMapButtons();
    void loadIfIdle();

    struct Variant {
        string name;
        uint64_t key;
    };
    struct ExtraEntry {
        string text;
        Reference<EventListener> handler;
        bool needsObject;
    };

    Reference<ISurroundedPane> root;
    Reference<IWindow> topBar;
    Reference<IWindow> secondBar;
    Reference<IToolbar> toolbar;
    Reference<IStatusBar> statusBar;
    Reference<ITextEdit> findBox;
    Reference<ITable> table;
    Reference<IGenericMap> map;
    Reference<EventListener> policyListener;
    Reference<EventListener> errorListener;
    Reference<EventListener> buttonListener;
    Reference<EventListener> keyListener;
    Reference<EventListener> activateListener;
    Reference<EventListener> selectionListener;
    Reference<EventListener> moveListener;
    Reference<EventListener> destroyListener;
    vector<Variant> variants;
    vector<ExtraEntry> extras;
    bool full;
    bool allowEdit;
    bool allowRemove;
    bool moving;
    bool loadChecked; // the map's first load was looked after
    bool self;        // the reference on itself is held
};

// A new pane (the root window owns it).
TablePane* createTablePane(bool full, bool compact);
