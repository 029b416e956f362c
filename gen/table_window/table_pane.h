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
#include "gen/table_window/status_field_watcher.h"
#include "gen/table_window/value_filter.h"
#include "gen/type/cmap.h"
#include "kwt/persist/persistent.h"
#include "kwt/table/table_menu_hooks.h"

class IComboBox;
class IConvertor;
class IEnum;
class IGenericMap;
class IStatusBar;
class ISurroundedPane;
class ITable;
class ITextEdit;
class IToolbar;
class IWindow;
struct Insets;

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

    // A combo box of values above the table: rows show when the filter
    // passes them for the chosen value; new objects get it applied.
    void setValueSelector(IValueFilter* filter, IEnum* values) override;
    void setValueSelector(ValueTest test, ValueApply apply, IEnum* values);
    // A combo box of keys above the table: the chosen key's map (and the
    // further providers' maps for it) become the table's sources.
    void setMapSelector(IMapProvider* provider, IEnum* keys) override;
    void addMapProvider(IMapProvider* provider) override;
    // A further source whose objects show as rows too.
    void addMap(IBase* source) override;
    // A window in the top bar, before the bar of the find box and selectors.
    void addToTopBar(IWindow* window);
    void setMargins(const Insets& margins);
    // A status bar field that shows a value of the object; answers its number.
    uint32_t addStatusField(IObject* object, const member& field, IConvertor* convertor, bool blankWhenUnset,
                            int width) override;
    IComboBox* getValueSelector() const { return valueCombo.get(); }
    IComboBox* getMapSelector() const { return mapCombo.get(); }
    uint32_t selectedValue() const { return selected; }

    // A "Freeze" toggle that stops the table following its map.
    void addFreezeButton();
    void addMenuEntry(const string& text, EventListener* handler, bool needsObject) override;
    // The toolbar's buttons as slots add theirs.
    ISlotButtons* slotButtons() override;
    // The table's selection over the map's objects.
    ISlotRows* selectedRows() override;

    IGenericMap* getMap() const { return map.get(); }
    ITable* getTable() const { return table.get(); }
    bool takeActivation(EventListener* listener) override;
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
    void onValueChosen(IEvent* event);
    void onMapChosen(IEvent* event);
    void onValuesChanged(IEvent* event);
    void stopWaitingForValue();
    IComboBox* makeSelector(IEnum* values, EventListener* listener);
    static bool valuePasses(IObject* object, uintptr_t pane, uintptr_t);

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
    // The toolbar as the slots' buttons, made once: a rows command keeps it
    // to enable its button, and the toolbar holds that command, so the
    // pane (not the command) owns it. Declared before the toolbar so that
    // it goes last.
    Reference<ISlotButtons> toolbarButtons;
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
    // The selectors and what they chose.
    Reference<IComboBox> valueCombo;
    Reference<IComboBox> mapCombo;
    Reference<EventListener> valueComboListener;
    Reference<EventListener> mapComboListener;
    Reference<IValueFilter> valueFilter;
    Reference<IEnum> values;
    uint32_t selected;
    uint32_t pending;
    // Listens to the values while a restored value is not among them yet.
    Reference<EventListener> pendingListener;
    vector<Reference<IMapProvider>> providers;
    // Field 0 is the row count (a null entry) when the pane made the bar.
    vector<Reference<StatusFieldWatcher>> statusFields;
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
