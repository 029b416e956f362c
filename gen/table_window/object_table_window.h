#pragma once
// The document window of one table pane, or of a tab per pane, in the main
// window's workspace. Descriptor types and services fill it as they fill a
// pane: every operation goes to the current pane, the one added last.
//
// Its settings: an untabbed window's pane writes straight into the window's
// message; a tabbed one keeps each pane's message under its own id
// ("panes") and the selected tab ("active").
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/vector.h"
#include "gen/table_window/table_pane.h"
#include "gen/type/table_window_fill.h"
#include "kwt/persist/persistent.h"

class IMDIPane;
class ITabPane;

class ObjectTableWindow : public ITableWindowFill, public IPersistent, public virtual IBase {
public:
    ObjectTableWindow(const string& title, bool tabbed);
    ~ObjectTableWindow() override;

    // ITablePane and IMapPane: to the current pane.
    void addColumn(IColumnData* column, const string& label, uint32_t width, const string& postfix, bool visible,
                   FilterFactory* filter, bool lastColumn) override;
    void addNamedColumn(const string& name, FilterFactory* filter) override;
    void setValueSelector(IValueFilter* filter, IEnum* values) override;
    void setMapSelector(IMapProvider* provider, IEnum* keys) override;
    void addMapProvider(IMapProvider* provider) override;
    void addMap(IBase* source) override;
    uint32_t addStatusField(IObject* object, const member& field, IConvertor* convertor, bool blankWhenUnset,
                            int width) override;
    void setMap(IGenericMap* map) override;
    void setTreeMode(bool on) override;
    void setLogStyle() override;
    void setEditable(bool allowEdit, bool allowRemove) override;
    void addMenuEntry(const string& text, EventListener* handler, bool needsObject) override;
    ISlotButtons* slotButtons() override;
    ISlotRows* selectedRows() override;
    // ITableWindowFill.
    void addPane(const string& title) override;
    IWindow* getWindow() override;
    // IPersistent.
    void restoreState(IMessage* message) override;
    void saveState(IMessage* message, unsigned int level) override;
    void* cast(unsigned int id) override;

    TablePane* getCurrentPane() const { return current; }
    uint32_t getPaneCount() const { return panes.size(); }
    TablePane* getPane(uint32_t index) const { return index < panes.size() ? panes[index] : nullptr; }
    ITabPane* getTabs() const { return tabs.get(); }

private:
    void onDestroyed(IEvent* event);

    Reference<IMDIPane> frame;
    Reference<ITabPane> tabs;
    Reference<EventListener> destroyListener;
    TablePane* current; // lives through its own reference while its window lives
    vector<TablePane*> panes;
    bool self;
};

ObjectTableWindow* createObjectTableWindow(const string& title, bool tabbed);
// The table window whose frame that is, or null.
ObjectTableWindow* findObjectTableWindow(IWindow* frame);
// Lets descriptor types and services open table windows (setTableWindowMaker).
void installTableWindowMaker();
