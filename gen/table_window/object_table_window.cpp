/*
 * Gives table panes a document window and forwards column, map and menu calls to the pane added
 * last. Construction creates the frame, enters the window in a list where it can be found by
 * frame, and makes either one pane or an empty tab holder that addPane() fills. Saving and
 * restoring go straight to the single pane, or pane by pane through ids kept in the window's
 * message. The window holds a reference to itself that onDestroyed() gives back when the frame
 * goes.
 */
#include "gen/table_window/object_table_window.h"

#include "api/table_pane/tabbed_settings.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/persist/settings_store.h"
#include "kwt/tabs/tab_pane.h"
#include "foundation/stream.h"

namespace {

// A stored pane message is only read: an id the store does not know gives
// none.
const unsigned int PANE_READ_LEVEL = 0x4000;

ITableWindowFill* makeWindow(const string& title, bool tabbed) { return createObjectTableWindow(title, tabbed); }

// The live windows: a frame finds its table window here (the frame is a
// toolkit window and knows nothing of tables).
vector<ObjectTableWindow*>& liveWindows()
{
    // Allocated on first use and not deleted, so the list still exists for windows that go away
    // while the program shuts down.
    static vector<ObjectTableWindow*>* windows = new vector<ObjectTableWindow*>();
    return *windows;
}

ITableWindowFill* fillOf(IWindow* window) { return findObjectTableWindow(window); }

} // namespace

ObjectTableWindow* createObjectTableWindow(const string& title, bool tabbed)
{
    return new ObjectTableWindow(title, tabbed);
}

ObjectTableWindow* findObjectTableWindow(IWindow* frame)
{
    // A null frame ends the loop before the first comparison, so the answer is null and not some
    // window whose own frame is null.
    for (uint32_t i = 0; frame && i < liveWindows().size(); ++i)
        if (liveWindows()[i]->getWindow() == frame)
            return liveWindows()[i];
    return nullptr;
}

void installTableWindowMaker() { setTableWindowMaker(TableWindowMaker{makeWindow, fillOf}); }

ObjectTableWindow::ObjectTableWindow(const string& title, bool tabbed) : current(nullptr), self(true)
{
    addRef(); // released when the frame goes
    frame = createMDIPane(title, nullptr, 0, 0);
    // The list holds plain pointers, so onDestroyed() has to take this entry out before the window
    // can be deleted.
    liveWindows().add(this);
    // Counted: the frame's destroy notice holds the window to its end, so
    // that the window manager, told after this window, still saves the
    // panes' state from it.
    destroyListener = createRefListener<ObjectTableWindow>(this, &ObjectTableWindow::onDestroyed);
    frame->addDestroyListener(destroyListener);
    registerPersistent(frame.get(), this);
    // A tabbed window starts with no pane. Until the first addPane() current is null, and columns,
    // maps and menu entries sent to the window are dropped.
    if (tabbed) {
        tabs = createTabbedPane();
        frame->setCenter(tabs);
        return;
    }
    current = createTablePane(true, false);
    panes.add(current);
    frame->setCenter(current->getRoot());
    frame->setInsets(Insets(0, 0, 1, 1));
}

ObjectTableWindow::~ObjectTableWindow() {}

// The toolbar asked for is that of the pane added last, which need not be the tab selected on
// screen. Ids not handled here go to the frame.
void* ObjectTableWindow::cast(unsigned int id)
{
    if (id == TYPE_ID_TABLE_WINDOW)
        return static_cast<ITableWindowFill*>(this);
    if (id == TYPE_ID_PERSISTENT)
        return static_cast<IPersistent*>(this);
    if (id == TYPE_ID_TOOLBAR)
        return current ? current->cast(id) : nullptr;
    return frame ? frame->cast(id) : nullptr;
}

IWindow* ObjectTableWindow::getWindow() { return frame.get(); }

void ObjectTableWindow::addColumn(IColumnData* column, const string& label, uint32_t width, const string& postfix,
                                  bool visible, FilterFactory* filter, bool lastColumn)
{
    if (current)
        current->addColumn(column, label, width, postfix, visible, filter, lastColumn);
}

void ObjectTableWindow::addMenuEntry(const string& text, EventListener* handler, bool needsObject)
{
    if (current)
        current->addMenuEntry(text, handler, needsObject);
}

ISlotButtons* ObjectTableWindow::slotButtons() { return current ? current->slotButtons() : nullptr; }

ISlotRows* ObjectTableWindow::selectedRows() { return current ? current->selectedRows() : nullptr; }

void ObjectTableWindow::addNamedColumn(const string& name, FilterFactory* filter)
{
    if (current)
        current->addNamedColumn(name, filter);
}

void ObjectTableWindow::setMap(IGenericMap* map)
{
    if (current)
        current->setMap(map);
}

void ObjectTableWindow::setTreeMode(bool on)
{
    if (current)
        current->setTreeMode(on);
}

void ObjectTableWindow::setLogStyle()
{
    if (current)
        current->setLogStyle();
}

void ObjectTableWindow::setEditable(bool allowEdit, bool allowRemove)
{
    if (current)
        current->setEditable(allowEdit, allowRemove);
}

void ObjectTableWindow::setValueSelector(IValueFilter* filter, IEnum* values)
{
    // The references hold the arguments through the call. A new object that nobody counts yet is
    // thereby freed at the end when there is no pane to take it.
    Reference<IValueFilter> heldFilter(filter);
    Reference<IEnum> heldValues(values);
    if (current)
        current->setValueSelector(filter, values);
}

void ObjectTableWindow::setMapSelector(IMapProvider* provider, IEnum* keys)
{
    Reference<IMapProvider> heldProvider(provider);
    Reference<IEnum> heldKeys(keys);
    if (current)
        current->setMapSelector(provider, keys);
}

void ObjectTableWindow::addMapProvider(IMapProvider* provider)
{
    Reference<IMapProvider> held(provider);
    if (current)
        current->addMapProvider(provider);
}

void ObjectTableWindow::addMap(IBase* source)
{
    Reference<IBase> held(source);
    if (current)
        current->addMap(source);
}

uint32_t ObjectTableWindow::addStatusField(IObject* object, const member& field, IConvertor* convertor,
                                           bool blankWhenUnset, int width)
{
    Reference<IObject> heldObject(object);
    Reference<IConvertor> heldConvertor(convertor);
    // These panes number added fields from 1, because field 0 belongs to the table; a result of 0
    // therefore means that nothing was added.
    return current ? current->addStatusField(object, field, convertor, blankWhenUnset, width) : 0;
}

void ObjectTableWindow::addPane(const string& title)
{
    if (!tabs) {
        // One pane is all an untabbed window shows: further types fill it.
        logStream << "table window without tabs: pane \"" << title << "\" not added" << endl;
        return;
    }
    // The new pane becomes the target of the calls that follow, so a type's columns must be added
    // before the next addPane(). Panes and tabs are appended together, which keeps their indexes
    // equal.
    current = createTablePane(true, false);
    panes.add(current);
    tabs->addTab(title, current->getRoot(), 0);
}

void ObjectTableWindow::saveState(IMessage* message, unsigned int level)
{
    if (!message)
        return;
    if (!tabs) {
        if (current)
            current->saveState(message, level);
        return;
    }
    // The stored ids are read first so that a pane can keep the message it already has.
    // paneIdsForSave() must deliver an id for each pane, since the loop reads ids[i] without a
    // check.
    vector<uint32_t> stored, ids;
    readPaneIds(message, stored);
    paneIdsForSave(stored, panes.size(), ids);
    for (uint32_t i = 0; i < panes.size(); ++i) {
        unsigned int id = ids[i];
        // The call can change the id, so it is written back even when no message comes; the list
        // is stored only after the loop, with the final ids.
        IMessage* own = getSettings(id, &id, level + 1);
        ids[i] = id;
        if (own)
            panes[i]->saveState(own, level + 1);
    }
    writePaneIds(message, ids);
    const int selected = tabs->getSelected();
    // No selected tab is reported as a negative number and stored as tab 0.
    writeActiveTab(message, selected < 0 ? 0 : static_cast<uint32_t>(selected));
}

void ObjectTableWindow::restoreState(IMessage* message)
{
    if (!message)
        return;
    if (!tabs) {
        if (current)
            current->restoreState(message);
        return;
    }
    vector<uint32_t> ids;
    readPaneIds(message, ids);
    // Ids and panes are matched by position, so the panes must be added before restoring. With
    // three stored ids and two panes the third id is ignored; with one id the second pane keeps
    // its defaults.
    for (uint32_t i = 0; i < ids.size() && i < panes.size(); ++i) {
        if (ids[i] == NO_PANE_SETTINGS)
            continue;
        if (IMessage* own = getSettings(ids[i], nullptr, PANE_READ_LEVEL))
            panes[i]->restoreState(own);
    }
    uint32_t tab = 0;
    // The stored tab is checked against the tabs there are now and selected only when the read
    // succeeds.
    if (readActiveTab(message, static_cast<uint32_t>(tabs->getTabCount()), tab))
        tabs->select(static_cast<int>(tab));
}

void ObjectTableWindow::onDestroyed(IEvent*)
{
    // A null listener means that the notice was already handled, so a second one does nothing.
    if (!destroyListener)
        return;
    // The notice's own reference keeps this window until every listener
    // was told; dropping ours ends the cycle between the two.
    destroyListener = nullptr;
    unregisterPersistent(frame.get(), this);
    for (uint32_t i = 0; i < liveWindows().size(); ++i)
        if (liveWindows()[i] == this) {
            // The window is entered once, in its constructor, so the search can end here; going on
            // would also use an index shifted by the erase.
            liveWindows().erase(liveWindows().begin() + i);
            break;
        }
    if (self) {
        // The flag is cleared before release(), because that call may delete this object.
        self = false;
        release();
    }
}
