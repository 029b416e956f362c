/*
 * Puts a table, a toolbar, a find box, selectors and a status bar into one root window and ties
 * them to the object map on show. setMap() is the hub: it moves the listeners to the new map,
 * gives the table its source and shows the buttons the map supports. Buttons, keys and the context
 * menu end in the same add, remove, enable and comment methods, while selection and policy events
 * recompute which buttons are enabled. The pane holds a reference to itself from its constructor
 * until onDestroyed(), which first unhooks it from whatever could still call it.
 */
#include "gen/table_window/table_pane.h"

#include <windows.h>

#include "api/container/map_event.h"
#include "api/container/object_map.h"
#include "api/object/object.h"
#include "api/packer/ipacker.h"
#include "api/table_pane/object_window_hooks.h"
#include "api/table_pane/reorder_plan.h"
#include "foundation/message_fields.h"
#include "foundation/stream.h"
#include "gen/slots/slot_buttons.h"
#include "gen/slots/slot_rows.h"
#include "kwt/app/program_instance.h"
#include "kwt/gdi/icon.h"
#include "kwt/menu/menu.h"
#include "kwt/menu/toolbar.h"
#include "kwt/menu/toolbar_event.h"
#include "kwt/panes/flow_pane.h"
#include "kwt/panes/surrounded_pane.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/status_bar/status_text.h"
#include "kwt/clipboard/clipboard.h"
#include "kwt/clipboard/copy_hooks.h"
#include "kwt/table/itable.h"
#include "kwt/table/rows_copy.h"
#include "kwt/table/table_event.h"
#include "kwt/table/table_key_bindings.h"
#include "kwt/table/table_key_event.h"
#include "kwt/model/ienum.h"
#include "kwt/persist/settings_message.h"
#include "kwt/persist/settings_values.h"
#include "kwt/widget/icombo_box.h"
#include "kwt/widget/static_text.h"
#include "kwt/widget/text_edit.h"

namespace {

const uint32_t FILTER_KEY = 0x2F;     // with Ctrl: the key code, not the main keyboard's slash
const uint32_t KEY_RELOAD = 0x100;    // the F5 binding's command, outside the button ids
const uint32_t KEY_COPY_ROWS = 0x101; // Ctrl+C: the selected rows as text

struct ButtonSpec {
    uint32_t id;
    const char* text; // null: a separator
    int bitmap;       // the icon's bitmap resource
    int disabled;     // the disabled look's, 0 for none
};

// Separators carry ids too, so that they can be hidden along with the buttons beside them. Their
// ids 3, 6, 8, 10 and 13 are repeated as plain numbers in the code below, so a change here must be
// made there as well.
const ButtonSpec BUTTONS[] = {
    {BUTTON_ADD, "Add", 410, 430},
    {BUTTON_REMOVE, "Remove", 411, 431},
    {3, nullptr, 0, 0},
    {BUTTON_ENABLE, "Enable", 412, 432},
    {BUTTON_DISABLE, "Disable", 413, 433},
    {6, nullptr, 0, 0},
    {BUTTON_COMMENT, "Comment", 414, 434},
    {8, nullptr, 0, 0},
    {BUTTON_FILTER, "Filter", 415, 0},
    {10, nullptr, 0, 0},
    {BUTTON_COPY, "Copy", 418, 436},
    {BUTTON_PASTE, "Paste", 419, 0},
    {13, nullptr, 0, 0},
};
const uint32_t BUTTON_COUNT = sizeof(BUTTONS) / sizeof(BUTTONS[0]);

// The toolbar's icons, loaded once, the first time a pane is built, and
// kept for the life of the program.
IIcon* buttonIcon(uint32_t index)
{
    static IIcon* icons[BUTTON_COUNT] = {};
    static bool loaded = false;
    if (!loaded) {
        // Set before the loop, whatever it yields: an icon that fails to load stays null and is
        // not tried again, and its button shows its text instead.
        loaded = true;
        for (uint32_t i = 0; i < BUTTON_COUNT; ++i)
            if (BUTTONS[i].bitmap) {
                icons[i] = loadIconFromBitmap(programInstance, BUTTONS[i].bitmap, BUTTONS[i].disabled);
                // A new object counts no reference yet: this one keeps it
                // beyond the buttons that show it.
                if (icons[i])
                    icons[i]->addRef();
            }
    }
    return index < BUTTON_COUNT ? icons[index] : nullptr;
}

struct KeySpec {
    uint32_t key;
    uint32_t command;
};

// Several keys may share a command. Commands that are button ids go through pressButton() and so
// depend on the button's state; KEY_RELOAD and KEY_COPY_ROWS are handled by onKey() itself and
// work whatever the toolbar shows.
const KeySpec KEYS[] = {
    {VK_INSERT, BUTTON_ADD},
    {VK_DELETE, BUTTON_REMOVE},
    {VK_ADD, BUTTON_ENABLE},
    {TableKeyBindings::CTRL | 'E', BUTTON_ENABLE},
    {VK_SUBTRACT, BUTTON_DISABLE},
    {TableKeyBindings::CTRL | 'D', BUTTON_DISABLE},
    {TableKeyBindings::CTRL | 'M', BUTTON_COMMENT},
    {TableKeyBindings::CTRL | FILTER_KEY, BUTTON_FILTER},
    {VK_F5, KEY_RELOAD},
    {TableKeyBindings::CTRL | 'C', KEY_COPY_ROWS},
};

bool packerHas(IGenericMap* map, unsigned int tag)
{
    IPacker* packer = map ? map->getPacker() : nullptr;
    return packer && packer->hasUnpackField(tag);
}

// Sets one tagged field of the object and has the owner commit it. The value must point to the
// type the field takes: a uint8_t for the enabled flag, a string for the comment. Nothing is
// committed when the object, its packer or its owner is missing, or when the packer refuses the
// value.
void commitTagged(IObject* object, unsigned int tag, const void* value)
{
    IPacker* packer = object ? object->getPacker() : nullptr;
    if (!packer || !object->getOwner() || !packer->setValue(tag, object, value))
        return;
    object->getOwner()->commitChanges(object, nullptr);
}

} // namespace

TablePane* createTablePane(bool full, bool compact) { return new TablePane(full, compact); }

// The two flags give three useful shapes. Full and not compact has the buttons, keys, find box and
// status bar; neither flag set leaves the toolbar empty and adds no keys; compact alone has just
// the table, with toolbar and status bar made later on demand.
TablePane::TablePane(bool full, bool compact)
    : selected(0), pending(0), full(full), allowEdit(true), allowRemove(true), moving(false), loadChecked(false),
      self(true)
{
    addRef(); // released when the root window goes
    root = createSurroundedPane(0, 0);
    destroyListener = createListener<TablePane>(this, &TablePane::onDestroyed);
    root->addDestroyListener(destroyListener);

    table = createTable(false);
    table->setMenuHooks(this);
    activateListener = createListener<TablePane>(this, &TablePane::onActivate);
    table->setActivateListener(activateListener, false);
    selectionListener = createListener<TablePane>(this, &TablePane::onSelection);
    table->addSelectionListener(selectionListener);
    root->setCenter(table);

    IFlowPane* top = createFlowPane(6, false, false);
    topBar = top;
    root->setTop(top);
    if (full || !compact) {
        toolbar = createToolbar(false);
        top->add(toolbar);
        top->setInsets(Insets(0, 2, 0, 2));
        toolbar->setInsets(Insets(0, 0, 2, 0));
    }
    keyListener = createListener<TablePane>(this, &TablePane::onKey);
    if (full) {
        buttonListener = createListener<TablePane>(this, &TablePane::onButton);
        for (uint32_t i = 0; i < BUTTON_COUNT; ++i) {
            const ButtonSpec& b = BUTTONS[i];
            if (!b.text) {
                toolbar->addSeparator(b.id);
                continue;
            }
            // The text is the tooltip; a button whose icon did not load
            // shows it as its label instead.
            IIcon* icon = buttonIcon(i);
            toolbar->addButton(b.id, icon ? string() : string(b.text), icon, string(b.text));
            toolbar->setListener(b.id, buttonListener);
        }
        toolbar->setToggle(BUTTON_FILTER);
        // The pane is in no window yet and nothing is laid out: the buttons
        // are hidden as they are, without the relayout of the whole pane
        // that setButtonVisible asks for each one.
        for (const ButtonSpec& b : BUTTONS)
            if (b.id != BUTTON_FILTER && b.id != 10)
                toolbar->getButton(b.id)->setVisible(false);
        for (const KeySpec& k : KEYS)
            table->addKeyBinding(k.key, keyListener, k.command);
    }
    IFlowPane* second = createFlowPane(6, true, false);
    secondBar = second;
    top->add(second);
    second->add(createStaticText());
    if (!compact) {
        findBox = createTextEdit(false, false, false);
        second->add(findBox);
        table->setFindEdit(findBox);
        statusBar = createStatusBar();
        statusBar->setMargins(Insets(0, -1, -1, 0));
        statusBar->addField(0);
        statusBar->setFieldWeight(0, 10);
        Reference<IStatusText> count(createStatusText(statusBar, 0));
        table->setStatusText(count);
        root->setBottom(statusBar);
        // The empty entry stands for field 0, which the table writes itself. With it in place
        // statusFields.size() is the next free field id, and onDestroyed() skips it.
        statusFields.add(Reference<StatusFieldWatcher>());
    }
    // These listeners are made once and handed to every map in turn, so that detachMap() can
    // remove the very objects setMap() added.
    policyListener = createListener<TablePane>(this, &TablePane::onPolicies);
    errorListener = createListener<TablePane>(this, &TablePane::onMapError);
    moveListener = createListener<TablePane>(this, &TablePane::onMove);
    if (full)
        updateToolbarState();
}

TablePane::~TablePane() {}

IWindow* TablePane::getRoot() const { return root.get(); }

// The pane answers for its parts, with null for a toolbar or status bar it does not have; ids not
// listed go to the root window.
void* TablePane::cast(unsigned int id)
{
    switch (id) {
    case TYPE_ID_TABLE_PANE: return this;
    case TYPE_ID_TABLE: return table.get();
    case TYPE_ID_TOOLBAR: return toolbar.get();
    case TYPE_ID_STATUS_BAR: return statusBar.get();
    case TYPE_ID_PERSISTENT: return static_cast<IPersistent*>(this);
    default: return root ? root->cast(id) : nullptr;
    }
}

void TablePane::addColumn(IColumnData* column, const string& label, uint32_t width, const string& postfix, bool visible,
                          FilterFactory* filter, bool lastColumn)
{
    table->addColumn(column, label, width, postfix, visible, filter, lastColumn);
}

void TablePane::addNamedColumn(const string& name, FilterFactory* filter) { table->addFilterColumn(name, filter); }

void TablePane::setTreeMode(bool on) { table->setTreeMode(on); }

void TablePane::setLogStyle()
{
    table->setAutoScroll(true);
    addFreezeButton();
}

void TablePane::addFreezeButton()
{
    if (!toolbar)
        return;
    toolbar->addButton(BUTTON_FREEZE, string("Freeze"), nullptr, string());
    toolbar->setToggle(BUTTON_FREEZE);
    // A pane that is not full has made no button listener yet, but the freeze button needs one to
    // reach onButton().
    if (!buttonListener)
        buttonListener = createListener<TablePane>(this, &TablePane::onButton);
    toolbar->setListener(BUTTON_FREEZE, buttonListener);
}

namespace {

// The selection as command slots see it, over the map the pane shows now.
// The pane's toolbar holds the commands that hold it, so it holds the pane
// without a count (the pane outlives its toolbar's buttons).
class PaneRows : public ISlotRows {
public:
    PaneRows(ITable* t, TablePane* p) : table(t), pane(p) {}
    uint32_t count() override { return table->getSelectionCount(); }
    uint32_t ids(vector<uint32_t>& out) override { return table->getSelection(out); }
    IObject* object(uint32_t id) override { return pane->getMap() ? pane->getMap()->findObject(id) : nullptr; }
    void addSelectionListener(EventListener* listener) override { table->addSelectionListener(listener); }
    void removeSelectionListener(EventListener* listener) override { table->removeSelectionListener(listener); }

private:
    Reference<ITable> table;
    TablePane* pane;
};

} // namespace

// Each call makes a new object without a reference, so the caller has to hold it.
ISlotRows* TablePane::selectedRows() { return table ? new PaneRows(table.get(), this) : nullptr; }

ISlotButtons* TablePane::slotButtons()
{
    // A compact pane has no toolbar until a command of its type asks for
    // one: the command's button would otherwise never show.
    if (!toolbar) {
        toolbar = createToolbar(false);
        toolbar->setInsets(Insets(0, 0, 2, 0));
        addToTopBar(toolbar.get());
    }
    // Made once for the toolbar and kept, so that all commands of the pane share one set of
    // buttons.
    if (!toolbarButtons)
        toolbarButtons = slotButtonsOf(toolbar.get());
    return toolbarButtons.get();
}

void TablePane::addMenuEntry(const string& text, EventListener* handler, bool needsObject)
{
    // chosen() finds an entry by its position: the id MENU_EXTRA + 2 is the third one added.
    // Entries may therefore only be appended.
    extras.add(ExtraEntry{text, Reference<EventListener>(handler), needsObject});
}

void TablePane::addToTopBar(IWindow* window)
{
    // New windows go before the second bar, which keeps the find box and the selectors at the end
    // of the row.
    topBar->addBefore(window, secondBar);
    root->relayout();
}

// The root pane's insets are its margins.
void TablePane::setMargins(const Insets& margins)
{
    root->setInsets(margins);
    // The root keeps its size: its children move inside it now.
    if (root->isRealized())
        root->layout();
    root->relayout();
}

void TablePane::addMap(IBase* source) { table->addSource(source); }

// Used by both the value and the map selector. It runs once for each of them: a later list only
// replaces the box's enum, so the select listener is not added twice.
IComboBox* TablePane::makeSelector(IEnum* list, EventListener* listener)
{
    IComboBox* combo = createComboBox(list, false);
    combo->setAutoGrow(true);
    combo->setSorted(true);
    secondBar->add(combo);
    combo->addSelectListener(listener);
    root->relayout();
    return combo;
}

// The table calls this for its rows and hands back the pane pointer given to setRowFilter(). That
// pointer is not counted, so onDestroyed() must take the filter away. Without a value filter every
// row passes.
bool TablePane::valuePasses(IObject* object, uintptr_t pane, uintptr_t)
{
    TablePane* self = reinterpret_cast<TablePane*>(pane);
    return !self->valueFilter || self->valueFilter->test(object, self->values, self->selected);
}

void TablePane::setValueSelector(IValueFilter* filter, IEnum* list)
{
    // This must come before values changes, because the waiting listener sits on the old list's
    // notifier and is looked up through that member.
    stopWaitingForValue();
    valueFilter = filter;
    values = list;
    vector<unsigned int> all;
    if (list)
        list->values(all);
    // The first value of the list is preselected, or 0 when the list is empty or null.
    selected = all.empty() ? 0 : all[0];
    table->setRowFilter(&TablePane::valuePasses, reinterpret_cast<uintptr_t>(this), 0);
    if (!valueComboListener)
        valueComboListener = createListener<TablePane>(this, &TablePane::onValueChosen);
    if (valueCombo)
        valueCombo->setEnum(list);
    else
        valueCombo = makeSelector(list, valueComboListener);
    if (!all.empty())
        valueCombo->setValue(selected); // the choice event applies the filter
    else
        table->reload();
}

void TablePane::setValueSelector(ValueTest test, ValueApply apply, IEnum* list)
{
    // The reference holds the wrapped functions until the other overload has stored the filter.
    Reference<IValueFilter> filter(createValueFilter(test, apply));
    setValueSelector(filter, list);
}

void TablePane::onValueChosen(IEvent*)
{
    unsigned int chosen = 0;
    // With nothing chosen in the box the filter is asked about value 0.
    selected = valueCombo && valueCombo->getValue(&chosen) ? chosen : 0;
    table->reload();
}

// A restored value the list does not hold yet is chosen once the list
// announces it.
void TablePane::onValuesChanged(IEvent*)
{
    if (!values || !valueCombo)
        return;
    string name;
    // The list may announce a change that does not bring the awaited value; the pane then goes on
    // waiting.
    if (!values->name(pending, &name))
        return;
    uint32_t value = pending;
    // Waiting ends before the value is set, so later changes of the list cannot replace what the
    // user chooses afterwards.
    stopWaitingForValue();
    valueCombo->setValue(value);
}

void TablePane::stopWaitingForValue()
{
    if (!pendingListener)
        return;
    if (values && values->notifier())
        values->notifier()->removeListener(pendingListener);
    pendingListener = nullptr;
}

void TablePane::setMapSelector(IMapProvider* provider, IEnum* keys)
{
    setMap(nullptr);
    // The main provider goes to the front: providers[0] supplies the map on show and those behind
    // it only add rows. This holds also when addMapProvider() was called earlier.
    providers.insert(providers.begin(), Reference<IMapProvider>(provider));
    if (!mapComboListener)
        mapComboListener = createListener<TablePane>(this, &TablePane::onMapChosen);
    if (mapCombo)
        mapCombo->setEnum(keys);
    else
        mapCombo = makeSelector(keys, mapComboListener);
    unsigned int key = 0;
    // A key the box already shows is applied at once. The handler reads the key from the box and
    // ignores its event, hence the null.
    if (mapCombo->getValue(&key))
        onMapChosen(nullptr);
}

void TablePane::onMapChosen(IEvent*)
{
    unsigned int key = 0;
    IGenericMap* chosen = nullptr;
    if (mapCombo && mapCombo->getValue(&key) && !providers.empty() && providers[0])
        chosen = providers[0]->getMap(key);
    // The reference keeps the chosen map alive while setMap() lets go of the old one and changes
    // the table's source.
    Reference<IGenericMap> keep(chosen);
    // A missing key or provider leads to setMap(nullptr), which empties the pane.
    setMap(chosen);
    if (!chosen)
        return;
    // The further maps come after setMap(), since setting the table's source there would come too
    // late for rows added before it.
    for (uint32_t i = 1; i < providers.size(); ++i)
        addMap(providers[i] ? providers[i]->getMap(key) : nullptr);
}

void TablePane::addMapProvider(IMapProvider* provider)
{
    providers.add(Reference<IMapProvider>(provider));
    unsigned int key = 0;
    IGenericMap* extra = nullptr;
    // With a map on show and a key chosen, the new provider's map joins at once; otherwise
    // onMapChosen() fetches it at the next choice.
    if (map && mapCombo && mapCombo->getValue(&key) && provider)
        extra = provider->getMap(key);
    addMap(extra);
}

uint32_t TablePane::addStatusField(IObject* object, const member& field, IConvertor* convertor, bool blankWhenUnset,
                                   int width)
{
    // A compact pane gets its status bar with the first field, whose id is then 0. In the other
    // panes the ids start at 1.
    if (!statusBar) {
        statusBar = createStatusBar();
        root->setBottom(statusBar);
    }
    const uint32_t id = statusFields.size();
    statusBar->addField(id);
    // The width is a weight relative to the other fields, where the table's own field has 10: a
    // width of 5 weighs half as much. Zero or less counts as 1.
    statusBar->setFieldWeight(id, width > 0 ? static_cast<unsigned int>(width) : 1);
    Reference<IStatusText> text(createStatusText(statusBar, id));
    statusFields.add(
        Reference<StatusFieldWatcher>(new StatusFieldWatcher(object, field, convertor, blankWhenUnset, text)));
    root->relayout();
    return id;
}

void TablePane::setEditable(bool edit, bool remove)
{
    allowEdit = edit;
    allowRemove = remove;
    if (full)
        updateToolbarState();
}

// Takes the pane's listeners off the map but leaves the map member alone, so it must run before
// that member changes. The move listener comes off only if setMap() put it on, which the moving
// flag remembers.
void TablePane::detachMap()
{
    if (!map)
        return;
    map->removePolicyListener(policyListener);
    map->removeErrorListener(errorListener);
    if (moving)
        table->removeMoveListener(moveListener);
    moving = false;
}

// Accepts null to show nothing. The old map is detached first, then the table and the listeners
// follow the new one, and the buttons come last because they depend on the map and its variants.
void TablePane::setMap(IGenericMap* next)
{
    const bool hadMap = map.get() != nullptr;
    detachMap();
    map = next;
    // Lets loadIfIdle() consider one load for the new map.
    loadChecked = false;
    table->setSource(next);
    variants.clear();
    if (next) {
        next->addPolicyListener(policyListener);
        next->addErrorListener(errorListener);
        if (next->isOrdered()) {
            table->setStrictOrdering(true);
            if (next->supportsMove()) {
                table->setMoveListener(moveListener);
                moving = true;
            }
        }
        if (IObjectFactory* factory = next->getFactory()) {
            vector<IObjectFactory::Listed> kinds;
            factory->listTypes(kinds);
            // One type needs no choice, so variants is either empty or holds at least two entries.
            // An empty list makes the Add button and menu create the map's default object.
            if (kinds.size() > 1)
                for (uint32_t i = 0; i < kinds.size(); ++i)
                    variants.add(Variant{kinds[i].name, kinds[i].typeValue});
        }
        loadIfIdle();
        // A throwaway object that is not added to the map; it is asked for its flags to set the
        // width of the flags column and freed at the end of the block.
        Reference<IObject> sample(next->createObject(nv::message(), NO_OBJECT_ID));
        if (sample) {
            vector<IFlag*> flags;
            table->setFlagsWidth(sample->getFlags(flags));
        }
    }
    if (!full)
        return;
    if (next) {
        showMapButtons();
        if (!variants.empty()) {
            Reference<IMenu> menu(createPopupMenu());
            // Item ids start at 1 because onButton() takes command 0 as a click on the button
            // itself.
            for (uint32_t i = 0; i < variants.size(); ++i)
                menu->addItem(i + 1, variants[i].name, false);
            toolbar->setButtonMenu(BUTTON_ADD, menu);
        } else if (hadMap) {
            // The previous map may have left its type menu on the button, where it would offer
            // types this map does not have.
            toolbar->setButtonMenu(BUTTON_ADD, nullptr);
        }
    } else {
        // Without a map only the filter button and its separator keep their visibility.
        for (const ButtonSpec& b : BUTTONS)
            if (b.id != BUTTON_FILTER && b.id != 10)
                toolbar->setButtonVisible(b.id, false);
        table->enableComments(false);
    }
    updateToolbarState();
    root->relayout();
}

// Decides which buttons are visible, from what the map supports; whether a visible one is enabled
// depends on rights and selection and is left to updateToolbarState(). It needs a map, so setMap()
// calls it only for one that is not null.
void TablePane::showMapButtons()
{
    const bool add = map->supportsAdd(), remove = map->supportsRemove();
    toolbar->setButtonVisible(BUTTON_ADD, add);
    toolbar->setButtonVisible(BUTTON_REMOVE, remove);
    toolbar->setButtonVisible(3, add || remove);
    // The enable buttons write a field of the object, so they need both a packer that knows the
    // field and a map that can be written.
    const bool enable = packerHas(map, FIELD_TAG_ENABLED) && !map->isReadOnly();
    toolbar->setButtonVisible(BUTTON_ENABLE, enable);
    toolbar->setButtonVisible(BUTTON_DISABLE, enable);
    toolbar->setButtonVisible(6, enable);
    if (packerHas(map, FIELD_TAG_COMMENT)) {
        toolbar->setButtonVisible(BUTTON_COMMENT, !map->isReadOnly());
        toolbar->setButtonVisible(8, !map->isReadOnly());
        // Comments are switched on for a read-only map as well; only the button that edits them
        // stays hidden.
        table->enableComments(true);
    }
}

// Gathers what both the toolbar and the context menu decide on, so the two follow the same rights.
// It is read afresh for each use, because the map's policies can change while it is shown.
PaneRights TablePane::rights()
{
    PaneRights r;
    r.allowEdit = allowEdit;
    r.allowRemove = allowRemove;
    if (!map)
        return r;
    r.mapSet = true;
    r.readOnly = map->isReadOnly();
    r.canAdd = map->canAdd();
    r.canRemove = map->canRemove();
    r.canChange = map->canChange();
    r.hasEnable = packerHas(map, FIELD_TAG_ENABLED);
    r.hasComment = packerHas(map, FIELD_TAG_COMMENT);
    return r;
}

// Splits the selection into selected objects and marked comment lines. Results of findObject() are
// added as they come, null included, and are not counted, so the lists are only for use at once.
void TablePane::selectedObjects(vector<IObject*>& objectRows, vector<IObject*>& commentRows)
{
    objectRows.clear();
    commentRows.clear();
    if (!map)
        return;
    vector<uint32_t> ids;
    table->getSelectedIds(ids);
    for (uint32_t i = 0; i < ids.size(); ++i)
        objectRows.add(map->findObject(ids[i]));
    vector<uint32_t> marked;
    table->getMarked(marked);
    for (uint32_t i = 0; i < marked.size(); ++i)
        commentRows.add(map->findObject(marked[i]));
}

void TablePane::updateToolbarState()
{
    if (!full || !toolbar)
        return;
    vector<IObject*> objectRows, commentRows;
    selectedObjects(objectRows, commentRows);
    const ToolbarState state = toolbarState(rights(), summarizeSelection(objectRows, commentRows));
    // The ids skipped are the separators, which have no enabled state.
    for (uint32_t id = 1; id < BUTTON_IDS; ++id)
        if (id != 3 && id != 6 && id != 8 && id != 10 && id != 13)
            toolbar->setButtonEnabled(id, state.enabled[id]);
}

// Keys act through the button, so a hidden or disabled button blocks its key too: Insert does
// nothing on a map that does not support adding.
void TablePane::pressButton(uint32_t id)
{
    if (!toolbar)
        return;
    IWindow* button = toolbar->getButton(id);
    if (!button || !button->isVisible() || !button->isEnabled())
        return;
    toolbar->clickButton(id);
}

void TablePane::onButton(IEvent* event)
{
    ToolbarEvent* e = static_cast<ToolbarEvent*>(event);
    switch (e->getButtonId()) {
    // A plain click has command 0 and gives -1, the default type. Menu items count from 1, so
    // command 2 adds variants[1].
    case BUTTON_ADD: add(e->getCommand() > 0 ? e->getCommand() - 1 : -1); break;
    case BUTTON_REMOVE: removeSelection(); break;
    case BUTTON_ENABLE: enableSelection(true); break;
    case BUTTON_DISABLE: enableSelection(false); break;
    case BUTTON_COMMENT: commentSelection(); break;
    // The button is a toggle: its checked state, and not the click, says whether the bar is to
    // show.
    case BUTTON_FILTER: table->setFilterBarVisible(toolbar->isChecked(BUTTON_FILTER)); break;
    case BUTTON_COPY: table->copy(); break;
    case BUTTON_PASTE: table->paste(); break;
    case BUTTON_FREEZE: table->setPaused(toolbar->isChecked(BUTTON_FREEZE)); break;
    default: break;
    }
}

void TablePane::onKey(IEvent* event)
{
    const uint32_t command = static_cast<TableKeyEvent*>(event)->getCommand();
    if (command == KEY_RELOAD) {
        // The reload is asked of the map directly and needs no button; without a map the key does
        // nothing.
        if (map)
            map->startGetAll(0);
        return;
    }
    if (command == KEY_COPY_ROWS) {
        Reference<ICopyHooks> rowsText(createRowsCopyHooks(table.get()));
        copyToClipboard(table.get(), rowsText.get());
        return;
    }
    pressButton(command);
}

void TablePane::add(int variant)
{
    if (!map)
        return;
    Reference<IObject> object;
    // A negative index, or one beyond the list, asks the map for its default kind of object.
    if (variant < 0 || static_cast<uint32_t>(variant) >= variants.size()) {
        object = map->createObject(nv::message(), NO_OBJECT_ID);
    } else if (IObjectFactory* factory = map->getFactory()) {
        object = factory->createByType(variants[variant].key);
        if (object) {
            // The factory is given only the type, so the owner and the mark for "no id yet" are
            // set here before anything uses the object.
            object->setOwner(map);
            object->setID(NO_OBJECT_ID);
        }
    }
    if (!object)
        return;
    if (valueFilter)
        valueFilter->apply(object, values, selected);
    openObjectWindow(object);
}

void TablePane::removeSelection()
{
    if (!map)
        return;
    // Holds the map through the loops, even if an event raised by a removal gives the pane another
    // one.
    Reference<IGenericMap> keep(map);
    vector<uint32_t> ids, marked;
    table->getSelectedIds(ids);
    table->getMarked(marked);
    // A row that is both selected and marked is removed whole, so its comment need not be cleared.
    // With 4 and 7 selected and 7 and 9 marked, objects 4 and 7 are removed and only 9 loses its
    // comment.
    for (uint32_t i = 0; i < ids.size(); ++i) {
        for (uint32_t j = 0; j < marked.size(); ++j)
            if (marked[j] == ids[i]) {
                marked.erase(marked.begin() + j);
                break;
            }
    }
    for (uint32_t i = 0; i < ids.size(); ++i)
        if (IObject* object = keep->findObject(ids[i]))
            keep->removeObject(object, nullptr);
    const string empty;
    for (uint32_t i = 0; i < marked.size(); ++i) {
        IObject* object = keep->findObject(marked[i]);
        // An empty string clears the comment; read-only objects keep theirs.
        if (object && !paneReadOnly(object))
            commitTagged(object, FIELD_TAG_COMMENT, &empty);
    }
}

void TablePane::enableSelection(bool enable)
{
    if (!map)
        return;
    Reference<IGenericMap> keep(map);
    vector<uint32_t> ids;
    table->getSelectedIds(ids);
    // The packer gets a pointer to this byte, so it must have the size of the stored flag and not
    // be a bool passed as it is.
    const uint8_t value = enable ? 1 : 0;
    for (uint32_t i = 0; i < ids.size(); ++i) {
        IObject* object = keep->findObject(ids[i]);
        if (object && !paneReadOnly(object))
            commitTagged(object, FIELD_TAG_ENABLED, &value);
    }
}

void TablePane::commentSelection()
{
    if (!map)
        return;
    vector<uint32_t> ids;
    // Selected objects take precedence over marked comment lines, and only the first id is used,
    // as one comment is edited at a time.
    if (!table->getSelectedIds(ids))
        table->getMarked(ids);
    if (ids.empty())
        return;
    openObjectComment(map->findObject(ids[0]));
}

void TablePane::reorder(uint32_t target)
{
    if (!map)
        return;
    Reference<IGenericMap> keep(map);
    vector<uint32_t> dragged, order;
    table->getSelectedIds(dragged);
    // An object map gives its ids in display order, which is the order the user dragged in;
    // another kind of map gives its plain list.
    if (ObjectMap* objects = static_cast<ObjectMap*>(keep->cast(TYPE_ID_OBJECT_SOURCE)))
        objects->collectDisplayIds(order);
    else
        keep->collectIds(order);
    // Ids of objects that went away during the drag are not in the order:
    // the plan skips them.
    vector<ReorderStep> steps;
    // The end of the list has three names here: a drop on no row is TableEvent::NONE, the plan
    // calls it REORDER_END, and moveObject() takes NO_OBJECT_ID.
    planReorder(dragged, target == TableEvent::NONE ? REORDER_END : target, order, steps);
    // The steps are carried out in the plan's order; one whose object is gone by now is left out.
    for (uint32_t i = 0; i < steps.size(); ++i)
        if (IObject* object = keep->findObject(steps[i].id))
            keep->moveObject(object, steps[i].before == REORDER_END ? NO_OBJECT_ID : steps[i].before, nullptr);
}

void TablePane::onMove(IEvent* event) { reorder(static_cast<TableEvent*>(event)->getTarget()); }

bool TablePane::takeActivation(EventListener* listener)
{
    // The given listener takes the place of the pane's own, so onActivate() no longer opens object
    // windows. onDestroyed() removes whichever is set.
    table->setActivateListener(listener, false);
    return true;
}

void TablePane::onActivate(IEvent* event)
{
    TableEvent* e = static_cast<TableEvent*>(event);
    IObject* object = e->getObject();
    if (!object)
        return;
    // A double click on a row's comment line edits the comment, which a
    // read-only object keeps as it is.
    if (e->isCommentRow()) {
        if (!paneReadOnly(object))
            openObjectComment(object);
        return;
    }
    openObjectWindow(object);
}

void TablePane::onSelection(IEvent*) { updateToolbarState(); }

void TablePane::onPolicies(IEvent*)
{
    // New policies can make the map ready for its first load and can change the rights behind the
    // buttons, so both are looked at again.
    loadIfIdle();
    updateToolbarState();
}

// A map whose device grants notification credit starts no load of its own
// when it subscribes; the pane that shows it asks for the rows once, when
// the policies are in and nothing loads or has loaded yet.
void TablePane::loadIfIdle()
{
    // A map that is not ready leaves loadChecked unset, so the next policy event tries again.
    if (!map || loadChecked || !map->isReady())
        return;
    // Set even if no load follows. A map that is emptied later is thus not loaded again by a
    // policy event.
    loadChecked = true;
    ObjectMap* objects = static_cast<ObjectMap*>(map->cast(TYPE_ID_OBJECT_SOURCE));
    if (objects && !objects->isLoading() && objects->size() == 0 && objects->canGetAll())
        objects->startGetAll(0);
}

void TablePane::onMapError(IEvent* event)
{
    MapEvent* e = static_cast<MapEvent*>(event);
    // Only a full pane whose table has hard filter columns reacts: when the map reports too many
    // rows, the filter bar opens so that the user can narrow the request.
    if (e->kind() != MAP_ERROR || e->index() != ERROR_TOOMUCH || !full || !table->hasHardFilterColumns())
        return;
    table->setFilterBarVisible(true);
    // The bar was opened without a click, so the toggle has to be brought into line with it.
    if (toolbar)
        toolbar->setChecked(BUTTON_FILTER, true);
}

// Builds the context menu from the same rights as the toolbar. paneMenuItems() decides on the
// entries, and the ids given here are what chosen() gets back.
void TablePane::fill(TableEvent* event, IMenu* menu)
{
    IObject* object = event ? event->getObject() : nullptr;
    vector<string> names;
    for (uint32_t i = 0; i < variants.size(); ++i)
        names.add(variants[i].name);
    vector<PaneExtraEntry> extraEntries;
    for (uint32_t i = 0; i < extras.size(); ++i)
        extraEntries.add(PaneExtraEntry{extras[i].text, extras[i].needsObject});
    vector<PaneMenuItem> items;
    paneMenuItems(rights(), object != nullptr, paneReadOnly(object), names, extraEntries, items);
    uint32_t separators = 0;
    for (uint32_t i = 0; i < items.size(); ++i) {
        const PaneMenuItem& item = items[i];
        if (item.id == MENU_SEPARATOR) {
            // Separators are numbered from 1 to give each its own id within the menu.
            menu->addSeparator(++separators);
        } else if (!item.submenu.empty()) {
            Reference<IMenu> sub(createPopupMenu());
            for (uint32_t k = 0; k < item.submenu.size(); ++k)
                sub->addItem(MENU_VARIANT + k, item.submenu[k], false);
            menu->addSubmenu(item.id, item.text, sub);
        } else {
            menu->addItem(item.id, item.text, false);
        }
    }
}

void TablePane::chosen(TableEvent* event, uint32_t id)
{
    // The object only tells that the menu was opened on a row. Remove, enable and disable then act
    // on the whole selection, while the comment entry edits this object.
    IObject* object = event ? event->getObject() : nullptr;
    if (id == MENU_SELECT_ALL)
        table->selectAll();
    else if (id == MENU_ADD)
        add(-1);
    else if (id == MENU_REMOVE && object)
        removeSelection();
    else if ((id == MENU_ENABLE || id == MENU_DISABLE) && object)
        enableSelection(id == MENU_ENABLE);
    else if (id == MENU_COMMENT && object)
        openObjectComment(object);
    else if (id >= MENU_VARIANT && id < MENU_EXTRA)
        add(static_cast<int>(id - MENU_VARIANT));
    else if (id >= MENU_EXTRA && id - MENU_EXTRA < extras.size()) {
        // The reference keeps the handler alive during its own call, even if that call changes the
        // list of entries.
        Reference<EventListener> handler(extras[id - MENU_EXTRA].handler);
        if (handler)
            handler->onEvent(event);
    }
}

void TablePane::saveState(IMessage* message, unsigned int level)
{
    unsigned int value = 0;
    // Both kinds of selector share the key "sel", and the map selector wins when there are two;
    // restoreState() tests them in the same order. With no choice made, a value selector removes
    // the stored entry while a map selector leaves it.
    if (mapCombo) {
        if (mapCombo->getValue(&value))
            message->set("sel", packData(value));
    } else if (valueCombo) {
        if (valueCombo->getValue(&value))
            message->set("sel", packData(value));
        else
            message->remove("sel");
    }
    table->saveLayout(message, level);
}

void TablePane::restoreState(IMessage* message)
{
    table->restoreLayout(message);
    // A stored choice of any other size than 4 bytes is not one.
    unsigned int value = 0;
    // A value goes to the map box if there is one, else to the value box if the list knows it.
    // Failing that it becomes pending until the list announces it. The selectors must be set up
    // before this call, or the stored choice has nowhere to go.
    if (getU32(message->get("sel"), &value)) {
        string name;
        if (mapCombo) {
            mapCombo->setValue(value);
        } else if (valueCombo && values && values->name(value, &name)) {
            // An earlier wait is dropped first, or its older value could later overwrite this one.
            stopWaitingForValue();
            valueCombo->setValue(value);
        } else if (valueCombo && values && values->notifier()) {
            // Without this the listener of an earlier wait would stay on the notifier when
            // pendingListener is replaced.
            stopWaitingForValue();
            pending = value;
            pendingListener = createListener<TablePane>(this, &TablePane::onValuesChanged);
            values->notifier()->addListener(pendingListener);
        }
    }
    if (toolbar)
        toolbar->setChecked(BUTTON_FILTER, table->isFilterBarVisible());
}

// Takes the pane out of everything that may outlive its window: the map, the value list's notifier
// and the owners the status fields listen to. detachMap() and stopWaitingForValue() read map and
// values, so both must run before those members are cleared.
void TablePane::onDestroyed(IEvent*)
{
    table->setMenuHooks(nullptr);
    table->removeActivateListener();
    table->removeSelectionListener(selectionListener);
    detachMap();
    if (valueCombo)
        valueCombo->removeSelectListener(valueComboListener);
    if (mapCombo)
        mapCombo->removeSelectListener(mapComboListener);
    if (full && toolbar)
        toolbar->removeAllListeners();
    stopWaitingForValue();
    for (uint32_t i = 0; i < statusFields.size(); ++i)
        if (statusFields[i])
            statusFields[i]->detach();
    // The row filter holds a plain pointer to this pane and must be gone before release().
    table->setRowFilter(nullptr, 0, 0);
    valueFilter = nullptr;
    values = nullptr;
    providers.clear();
    map = nullptr;
    if (self) {
        // Cleared first, because release() may delete the pane and no member can be touched after
        // it.
        self = false;
        release();
    }
}
