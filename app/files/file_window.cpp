/*
 * Connects the file list's table, toolbar and row menu to the transfers. setUpFileWindow makes one
 * row view over the pane's map and shares it among the drag source, the drop target and the
 * download action, so all three see the same rows.
 */
#include "app/files/file_window.h"

#include "app/files/file_actions.h"
#include "app/files/file_drag_source.h"
#include "app/files/file_drop_target.h"
#include "foundation/stream.h"
#include "gen/table_window/object_table_window.h"
#include "kwt/app/application.h"
#include "kwt/clipboard/window_handles.h"
#include "kwt/menu/toolbar.h"
#include "kwt/table/itable.h"

namespace {

HWND ownerWindow()
{
    IWindow* main = getMainWindow();
    return main ? nativeWindowOf(main) : nullptr;
}

class UploadButton : public EventListener {
public:
    void onEvent(IEvent*) override { uploadChosenFiles(ownerWindow()); }
};

// The reference keeps the rows alive after setUpFileWindow returns; a download needs them until it
// ends.
class DownloadAction : public EventListener {
public:
    DownloadAction(ITable* t, MapFileRows* r) : table(t), rows(r) {}
    void onEvent(IEvent*) override
    {
        vector<uint32_t> ids;
        if (table->getSelection(ids))
            downloadToChosenFolder(ownerWindow(), rows, ids);
    }

private:
    ITable* table; // the pane's table outlives its menu's entries
    Reference<MapFileRows> rows;
};

} // namespace

void setUpFileWindow(IWindow* window)
{
    ObjectTableWindow* files = findObjectTableWindow(window);
    TablePane* pane = files ? files->getCurrentPane() : nullptr;
    // Everything required is checked before the first hook is set, so a window is not left half
    // wired.
    if (!pane || !pane->getTable() || !pane->getMap()) {
        logStream << "file window without a table of files" << endl;
        return;
    }
    ITable* table = pane->getTable();
    Reference<MapFileRows> rows(new MapFileRows(pane->getMap()));
    table->setCopyHooks(new FileDragSource(table, rows));
    // No opener is passed, since upload calls one only when it has no table.
    table->setPasteHooks(new FileDropTarget(table, rows, nullptr));
    // The toolbar is optional; without one the row action below is still added.
    if (IToolbar* bar = pane->getToolbar()) {
        // An entry without text, icon or listener: the gap before the button.
        bar->addSeparator(IToolbar::AUTOMATIC_ID);
        bar->addTextButton(IToolbar::AUTOMATIC_ID, string("Upload..."), new UploadButton());
    }
    pane->addMenuEntry(string("Download"), new DownloadAction(table, rows), true);
}
