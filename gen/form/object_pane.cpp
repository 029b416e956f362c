#include "gen/form/object_pane.h"

#include "api/container/map_event.h"
#include "api/container/object_holder.h"
#include "api/container/object_map.h"
#include "api/object/object.h"
#include "api/object/object_owner.h"
#include "foundation/member.h"
#include "foundation/message_fields.h"
#include "foundation/stream.h"
#include "gen/form/collapsible_section.h"
#include "gen/form/object_grid_panes.h"
#include "gen/form/owner_changes.h"
#include "kwt/box/box.h"
#include "kwt/gdi/dpi.h"
#include "kwt/panes/field_pane.h"
#include "kwt/panes/grid_pane.h"
#include "kwt/panes/stack_pane.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/panes/surrounded_pane.h"
#include "kwt/tabs/tab_pane.h"
#include "gen/form/add_view_to_pane.h"
#include "kwt/view/iview.h"
#include "kwt/view/object_views.h"
#include "kwt/widget/header.h"
#include "kwt/widget/separator.h"

namespace {

const int GRID_COLUMN_MARGIN = 6;

// One notice: a status bar of one red field.
class NoticeLine : public INoticeLine {
public:
    explicit NoticeLine(IStatusBar* bar) : bar(bar) {}
    void setText(const string& text) override { bar->setFieldText(0, text); }
    void destroy() override { bar->destroy(); }

private:
    Reference<IStatusBar> bar;
};

} // namespace

ObjectPane::ObjectPane(IObject* o, int mode, bool style)
    : fieldStyle(style), current(nullptr), object(o), polls(o), laidOut(0)
{
    body = createSurroundedPane(0, 0);
    // The rows above the pages and the pages share one column: the rows
    // get their height first, so a section that opens is seen, and the
    // last part takes what is left.
    column = createStackPane(0, Insets(0, 0, 0, 0));
    body->setCenter(column.get());
    if (mode == PANE_TABS) {
        tabPane = createTabbedPane();
        column->add(tabPane.get());
    } else if (mode >= 2) {
        gridPane = createGridPane(0, 0, false);
        gridPane->setColumns(static_cast<unsigned int>(mode));
        column->add(gridPane.get());
    } else {
        current = rows();
    }
    destroyListener = createListener<ObjectPane>(this, &ObjectPane::onTopDestroyed);
    body->addDestroyListener(destroyListener.get());
    setObject(o);
}

// Where a switch group's rows go: the field pane current when it was made,
// and its own tab page in the tab forms.
class ObjectPane::SwitchPlace : public ISwitchHost {
public:
    SwitchPlace(ObjectPane* pane, IFieldPane* rows, int page) : pane(pane), rows(rows), page(page) {}
    void placeRow(IView* view, const string& postfix) override
    {
        addViewToPane(rows, view, postfix);
        ++pane->laidOut;
    }
    void relayout() override { pane->relayout(); }
    void showPage(bool shown) override
    {
        if (page >= 0 && pane->tabPane)
            pane->tabPane->setTabVisible(page, shown);
    }

private:
    ObjectPane* pane;
    IFieldPane* rows; // held by the pane's pages or rows
    int page;
};

ObjectPane::~ObjectPane()
{
    ended();
    for (SwitchPlace* place : switchPlaces)
        delete place;
    if (body && destroyListener)
        body->removeDestroyListener(destroyListener.get());
}

void* ObjectPane::cast(unsigned int id)
{
    if (id == TYPE_ID_OBJECT_PANE)
        return static_cast<IObjectPane*>(this);
    if (id == TYPE_ID_TOOLBAR)
        return toolbar.get();
    if (id == TYPE_ID_PERSISTENT)
        return static_cast<IPersistent*>(this);
    if (id == TYPE_ID_TAB_PANE)
        return tabPane.get();
    return body ? body->cast(id) : nullptr;
}

IWindow* ObjectPane::window() { return body.get(); }

IFieldPane* ObjectPane::rows()
{
    if (current)
        return current;
    if (!lead) {
        int em = getEMSize(0.4f);
        lead = createFieldPane(fieldStyle);
        lead->setInsets(Insets(em, em, em, em));
        column->addBefore(lead.get(), column->getChild(nullptr));
    }
    return lead.get();
}

void ObjectPane::addView(const char* name, IView* view, const string& postfix)
{
    if (!view)
        return;
    if (delegate) {
        delegate->addNamedView(name, view, postfix);
        return;
    }
    if (currentViews)
        currentViews->add(name, view);
    addViewToPane(rows(), view, postfix);
    ++laidOut;
}

void ObjectPane::addViewTo(IView* view, ViewSink* sink, const string& postfix)
{
    if (delegate) {
        delegate->addViewTo(view, sink, postfix);
        return;
    }
    IObjectPane::addViewTo(view, sink, postfix);
}

void ObjectPane::addPersistent(void* persistent)
{
    if (persistent)
        persistents.add(static_cast<IPersistent*>(persistent));
}

void ObjectPane::restoreState(IMessage* message)
{
    if (tabPane)
        tabPane->restoreState(message);
    for (IPersistent* p : persistents)
        p->restoreState(message);
}

void ObjectPane::saveState(IMessage* message, unsigned int level)
{
    if (tabPane)
        tabPane->saveState(message);
    for (IPersistent* p : persistents)
        p->saveState(message, level);
}

void ObjectPane::registerView(const char* name, IView* view)
{
    if (view && currentViews)
        currentViews->add(name, view);
}

void ObjectPane::addWide(IWindow* window)
{
    if (!window)
        return;
    rows()->insertFullRowAfter(window, nullptr);
    rowWindows.add(Reference<IWindow>(window));
}

void ObjectPane::setMargins(const Insets& margins) { rows()->setInsets(margins); }

void ObjectPane::setToolbar(IBase* bar) { toolbar = bar; }

IView* ObjectPane::findView(IObject* of, const char* name)
{
    for (Reference<IObjectViews>& set : viewSets) {
        if (of && set->getObject() != static_cast<IBase*>(of))
            continue;
        if (IView* view = set->find(name))
            return view;
    }
    // Views of a switch group's alternatives live in the group.
    for (Reference<SwitchGroup>& group : switchGroups)
        if (!of || static_cast<IBase*>(of) == group->object())
            if (IView* view = group->find(name))
                return view;
    return nullptr;
}

IObject* ObjectPane::setObject(IObject* o)
{
    if (delegate)
        return delegate->setObject(o);
    Reference<IObject> previous(currentObject);
    currentObject = o;
    currentViews = nullptr;
    if (!o)
        return previous.get();
    for (Reference<IObjectViews>& set : viewSets)
        if (set->getObject() == static_cast<IBase*>(o)) {
            currentViews = set;
            return previous.get();
        }
    currentViews = createOwnedViews(o);
    viewSets.add(currentViews);
    // The caller holds the objects it sets; the view set holds each too.
    return previous.get();
}

IObject* ObjectPane::addSubObject(IObject* sub, const uint32_t* path, uint32_t getCommand, uint32_t pollMs)
{
    if (!sub || !path)
        return currentObject.get();
    // The holder first: the view set then listens to it, which starts the
    // polls.
    polls.add(sub, path, getCommand, pollMs);
    return setObject(sub);
}

ConditionGroup* ObjectPane::addConditionGroup(bool showHide)
{
    Reference<ConditionGroup> group(new ConditionGroup(this, showHide));
    conditionGroups.add(group);
    return group.get();
}

CollapsibleSection* ObjectPane::addCollapsible(const string& title, bool* expanded)
{
    // The form's view set holds the section, which holds its views.
    Reference<CollapsibleSection> section(new CollapsibleSection(currentObject.get(), rows(), title, expanded));
    if (delegate) {
        // A section of a deck's page is one of the page's views: it hides,
        // shows and is checked with the page.
        delegate->addNamedView(nullptr, section.get(), string());
        return section.get();
    }
    registerView(nullptr, section.get());
    return currentViews ? section.get() : nullptr;
}

SwitchGroup* ObjectPane::makeSwitch(ISwitchSelector* made, const string* pageTitle)
{
    Reference<ISwitchSelector> selector(made);
    int page = -1;
    if (pageTitle) {
        page = addSection(*pageTitle, 0);
        if (!tabPane)
            page = -1;
    }
    SwitchPlace* place = new SwitchPlace(this, rows(), page);
    switchPlaces.add(place);
    Reference<SwitchGroup> group(new SwitchGroup(currentObject.get(), selector.get(), place, pageTitle != nullptr));
    switchGroups.add(group);
    // The form's set loads, stores and checks the group, which does so for
    // the shown alternative.
    registerView(nullptr, group.get());
    return group.get();
}

SwitchGroup* ObjectPane::addGroup(IValue* selector, const uint32_t* stored)
{
    return makeSwitch(valueSelector(selector, stored), nullptr);
}

SwitchGroup* ObjectPane::addTabGroup(const string& title, IValue* selector, const uint32_t* stored)
{
    return makeSwitch(valueSelector(selector, stored), &title);
}

namespace {

const uint32_t* u32At(void* record, const member& field)
{
    if (!record || !field.type || field.type->size != sizeof(uint32_t)) {
        logStream << "form: a switch over a value that is no u32 is refused" << endl;
        return nullptr;
    }
    return reinterpret_cast<const uint32_t*>(static_cast<unsigned char*>(record) + field.offset);
}

} // namespace

SwitchGroup* ObjectPane::addSwitch(void* record, const member& field)
{
    const uint32_t* at = u32At(record, field);
    return at ? makeSwitch(fieldSelector(at), nullptr) : nullptr;
}

SwitchGroup* ObjectPane::addTabSwitch(const string& title, void* record, const member& field)
{
    const uint32_t* at = u32At(record, field);
    return at ? makeSwitch(fieldSelector(at), &title) : nullptr;
}

bool ObjectPane::isModified()
{
    for (Reference<IObjectViews>& set : viewSets)
        if (set->isModified())
            return true;
    return false;
}

void ObjectPane::reloadViews()
{
    for (Reference<IObjectViews>& set : viewSets)
        set->load();
}

void ObjectPane::updateViews()
{
    for (Reference<IObjectViews>& set : viewSets)
        set->update();
}

bool ObjectPane::commit(bool showErrors)
{
    for (Reference<IObjectViews>& set : viewSets) {
        string title, text;
        if (!set->validate(title, text)) {
            if (showErrors && !text.empty())
                showMessageBox(title, text, nullptr);
            return false;
        }
    }
    for (Reference<IObjectViews>& set : viewSets)
        set->store();
    return true;
}

bool ObjectPane::waitForChecks(EventListener* listener)
{
    // The listener hears the end of the first set whose checks run; a
    // later set's checks are waited for by the commit that follows.
    for (Reference<IObjectViews>& set : viewSets)
        if (set->isValidating(listener))
            return true;
    return false;
}

void ObjectPane::cancelChecks()
{
    for (Reference<IObjectViews>& set : viewSets)
        set->cancelValidation();
}

ITabPane* ObjectPane::ensureTabs(const string& title)
{
    if (!tabPane) {
        // A page asked for outside tab mode: the pages go below the rows.
        tabPane = createTabbedPane();
        column->add(tabPane.get());
        if (current && current != lead.get())
            logStream << "form: tab page \"" << title << "\" outside tab mode goes below the rows" << endl;
        rows();
    }
    return tabPane.get();
}

int ObjectPane::addTab(const string& title, IBase* page)
{
    if (!page || !page->cast(TYPE_ID_WINDOW)) {
        logStream << "form: tab page \"" << title << "\" has no window; refused" << endl;
        return -1;
    }
    ensureTabs(title);
    addedPages.add(Reference<IBase>(page));
    // A caller's page takes no rows: it stays out of useTab's pages.
    return tabPane->addTab(title, page, 0);
}

IFieldPane* ObjectPane::newPage(const string& title, uint32_t order)
{
    ensureTabs(title);
    int em = getEMSize(0.4f);
    Reference<IFieldPane> page(createFieldPane(fieldStyle));
    page->setInsets(Insets(em, em, em, em));
    tabPane->addTab(title, page.get(), order);
    pages.add(page);
    pageTitles.add(title);
    pageOrders.add(order);
    return page.get();
}

int ObjectPane::addSection(const string& title, uint32_t order)
{
    if (tabPane) {
        // The tab pane keeps pages sorted by order, a new page after those
        // of an equal or lower order.
        int position = 0;
        for (uint32_t o : pageOrders)
            if (o <= order)
                ++position;
        current = newPage(title, order);
        return position;
    }
    Reference<IWindow> header(createHeader(title));
    rows()->insertFullRowAfter(header.get(), nullptr);
    rowWindows.add(header);
    return 0;
}

void ObjectPane::useTab(const string& title)
{
    for (uint32_t i = 0; i < pageTitles.size(); ++i)
        if (pageTitles[i] == title) {
            current = pages[i].get();
            return;
        }
    logStream << "form: no tab page \"" << title << "\"; its views stay where the form was" << endl;
}

void ObjectPane::selectTab(int index)
{
    if (tabPane && index >= 0 && index < tabPane->getTabCount())
        tabPane->select(index);
}

void ObjectPane::addGridColumn()
{
    if (!gridPane) {
        logStream << "form: a grid column outside grid mode; its views stay in the rows" << endl;
        return;
    }
    Reference<IFieldPane> column(createFieldPane(false));
    column->setInsets(Insets(GRID_COLUMN_MARGIN, GRID_COLUMN_MARGIN, GRID_COLUMN_MARGIN, GRID_COLUMN_MARGIN));
    gridPane->add(column.get());
    columns.add(column);
    current = column.get();
}

ObjectGrid* ObjectPane::addObjectGrid(const string& title, uint32_t count)
{
    Reference<ObjectGrid> grid(createObjectGrid(currentObject.get(), title, count));
    grids.add(grid);
    // Laid out as a row of the current field pane, or handed to the
    // delegate (a deck's page) like any view.
    addView(nullptr, grid.get(), string());
    return grid.get();
}

void ObjectPane::tab(const string& caption)
{
    for (uint32_t i = 0; i < pageTitles.size(); ++i)
        if (pageTitles[i] == caption) {
            current = pages[i].get();
            return;
        }
    current = newPage(caption, 0);
}

void ObjectPane::separator()
{
    Reference<IWindow> line(createSeparator(false));
    rows()->insertFullRowAfter(line.get(), nullptr);
    rowWindows.add(line);
}

// Nothing here lets the pane go, so a pane that lives on its maker's stack
// is never counted here.
void ObjectPane::onTopDestroyed(IEvent*) { ended(); }

void ObjectPane::ended()
{
    for (Reference<IObjectViews>& set : viewSets)
        set->cancelValidation();
    polls.end();
    // The groups stop listening to their source views and let go of the
    // views they govern.
    for (Reference<ConditionGroup>& group : conditionGroups)
        group->letGo();
    conditionGroups.clear();
    for (Reference<SwitchGroup>& group : switchGroups)
        group->letGo();
    switchGroups.clear();
    for (Reference<ObjectGrid>& grid : grids)
        grid->letGo();
    grids.clear();
    currentViews = nullptr;
    persistents.clear();
    delegate = nullptr;
    viewSets.clear();
}

INoticeLine* ObjectPane::makeLine()
{
    if (!noticeStack) {
        noticeStack = createStackPane(0, Insets(0, 0, 0, 0));
        body->setBottom(noticeStack.get());
    }
    Reference<IStatusBar> bar(createStatusBar());
    bar->addField(0);
    bar->setFieldColor(0, Color(255, 0, 0));
    noticeStack->add(bar.get());
    return new NoticeLine(bar.get());
}

void ObjectPane::relayout() { body->relayout(); }

IObjectPane* createObjectPane(IObject* object, int mode, bool fieldStyle)
{
    return new ObjectPane(object, mode, fieldStyle);
}
