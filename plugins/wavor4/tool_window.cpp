/*
 * Builds a tool's MDI pane, toolbar and result table, and ties their life to the window object.
 * openMade() takes a temporary hold, open() makes the panes and adds the window's hold on itself,
 * and the buttons then drive the run, which calls back to change the title. When the pane is
 * destroyed, onWindowDestroyed() stops the run and lets that hold go; the destructor releases the
 * listeners and panes once no reference is left.
 */
#include "plugins/wavor4/tool_window.h"

PLUGIN_BEGIN

namespace {

// Empty when there is no map or the map makes no container, so the constructor checks before it
// takes the first row.
vector<IObjectMap*> rowsOf(CMap* resultMap)
{
    vector<IObjectMap*> rows;
    if (IObjectMap* made = resultMap ? resultMap->createContainer() : nullptr)
        rows.push_back(made);
    return rows;
}

} // namespace

ToolWindow::ToolWindow(const ToolConstants& tool, IObject* iface, CMap* resultMap)
    : ToolDevice(tool, iface, rowsOf(resultMap)), iface(iface), resultMap(resultMap), resultRows(nullptr)
{
    // The device side holds the container; the window only names it.
    if (resultMap && !containerList().empty())
        resultRows = containerList()[0];
}

ToolWindow::ToolWindow(const ToolConstants& tool, IObject* iface, const vector<IObjectMap*>& rows)
    : ToolDevice(tool, iface, rows), iface(iface), resultMap(nullptr), resultRows(nullptr)
{
}

ToolWindow::~ToolWindow()
{
    // Withdrawn first, so that no reply comes to a run that is being destroyed.
    cancelStart();
    for (BoundListener* listener : listeners) {
        // The host may keep the listener beyond this release, so it is cut off from the window
        // first.
        listener->unbind();
        listener->release();
    }
    if (table)
        table->release();
    if (toolbar)
        toolbar->release();
    if (pane)
        pane->release();
}

BoundListener* ToolWindow::keep(BoundListener* listener)
{
    listener->addRef();
    listeners.push_back(listener);
    return listener;
}

string ToolWindow::makeTitle(bool running)
{
    string title(constants().titlePrefix);
    // Read each time: a renamed interface shows its new name.
    if (iface)
        title += iface->getName();
    title += ">";
    if (running)
        title += " (running)";
    return title;
}

bool ToolWindow::open()
{
    pane = createMDIPane(makeTitle(false).c_str());
    if (!pane)
        return false;
    pane->addRef();
    // The hold that the end of the MDI window lets go.
    addRef();
    holdsItself = true;
    pane->addDestroyListener(keep(createListener(this, &ToolWindow::onWindowDestroyed)));
    registerPersistent(pane, this);

    toolbar = createToolbar(true);
    if (toolbar) {
        toolbar->addRef();
        toolbar->setInsets(toolbarInsets[0], toolbarInsets[1], toolbarInsets[2], toolbarInsets[3]);
        pane->setToolbar(toolbar);
        addButton(*toolbar, 0, "Start", &ToolWindow::onStart);
        addButton(*toolbar, 1, "Stop", &ToolWindow::onStop);
        addButton(*toolbar, 2, "Close", &ToolWindow::onClose);
        addToolButtons(*toolbar);
    }

    // Null for a window built over its own rows; addContent() below is then its chance to fill the
    // pane.
    table = resultMap ? createTablePane(false, *resultMap) : nullptr;
    if (table) {
        table->addRef();
        table->setInsets(4, 4, 0, 3);
        pane->setContent(table);
        table->setContainer(resultRows);
        resultMap->addColumns(table);
        tableReady(*table);
    }
    addContent(*pane);
    return true;
}

IBase* ToolWindow::openMade(ToolWindow* window, bool start)
{
    // A new window has no reference yet. On success this one and the window's own make two, and
    // the release below leaves one.
    window->addRef();
    IBase* made = nullptr;
    if (window->open()) {
        if (start)
            window->run().start();
        made = static_cast<IPersistent*>(window);
    }
    // Without panes this was the only hold.
    window->release();
    return made;
}

void* ToolWindow::cast(unsigned int id) { return id == WINDOW_OF ? static_cast<IWindow*>(pane) : nullptr; }

void ToolWindow::saveSettings(ISettings* settings, unsigned int)
{
    if (table)
        table->saveLayout(settings);
}

void ToolWindow::loadSettings(ISettings* settings)
{
    if (table)
        table->loadLayout(settings);
}

void ToolWindow::retitle(bool running)
{
    if (pane)
        pane->setTitle(makeTitle(running));
}

void ToolWindow::close()
{
    // Can lead to the last release through onWindowDestroyed(), so no member may be touched after
    // this call.
    if (pane)
        pane->destroy();
}

void ToolWindow::onStart(IBase*) { run().start(); }
void ToolWindow::onStop(IBase*) { run().stop(); }
void ToolWindow::onClose(IBase*) { close(); }

void ToolWindow::onWindowDestroyed(IBase*)
{
    // Buttons and rows of an ended window do nothing.
    for (BoundListener* listener : listeners)
        listener->unbind();
    run().onDestroy();
    onEnd();
    unregisterPersistent(pane);
    if (holdsItself) {
        // Cleared before the release, which may delete the window; nothing may follow it.
        holdsItself = false;
        release();
    }
}

PLUGIN_END
