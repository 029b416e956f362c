// The table menu, from the header's button or a right click on the rows, and
// the column chooser it opens.
#include "kwt/table/table_window.h"

#include <windows.h>

#include "kwt/mdi/mdi_pane.h"
#include "kwt/menu/menu.h"
#include "kwt/table/inline_comments.h"
#include "kwt/table/table_event.h"
#include "kwt/table/table_menu.h"
#include "kwt/table/table_popup_menu.h"
#include "kwt/winmgr/window_manager.h"

bool TableWindow::onRButtonUp(int, const Point& point)
{
    if (!inRowArea(point) || !menuHooks)
        return false;
    uint32_t row = rowAt(point);
    const bool onComment = row < rows.rowCount() && rowMouse.onCommentLine(point, rowBand());
    selection.contextClick(row, onComment);
    repaint();
    openMenu(row < rows.rowCount() ? rows.row(row).id : TableModel::NONE, point, onComment);
    return true;
}

void TableWindow::openMenu(uint32_t id, const Point& point, bool onComment)
{
    // The menu's loop dispatches messages: the owner may destroy the table,
    // and the source may drop the row's object, before the choice returns.
    Reference<ITable> self(this);
    Reference<ITableMenuHooks> hooks(menuHooks);
    TableMenuState state{isWindowManagerActive(), findEdit.get() != nullptr, getInlineComments()};
    vector<TableMenuItem> items;
    TableMenu::items(rows, state, items);
    Reference<IMenu> menu(createTableMenu(items));
    uint32_t column = dataColumnAt(point.x);
    uint32_t r = rows.findRow(id);
    IObject* object = r == TableModel::NONE ? nullptr : rows.row(r).object;
    if (hooks) {
        Reference<TableEvent> event(new TableEvent(this, object, column, TableEvent::NONE, 0, onComment));
        hooks->fill(event.get(), menu.get());
    }
    uint32_t chosen = menu->track(this, toScreen(point));
    if (hasFlag(FLAG_DESTROYED) || chosen == 0)
        return;
    if (chosen >= TableMenu::FIRST_HOOK_ITEM) {
        if (!hooks)
            return;
        // The object as the row shows it now; none when the row went away.
        r = rows.findRow(id);
        object = r == TableModel::NONE ? nullptr : rows.row(r).object;
        Reference<TableEvent> event(new TableEvent(this, object, column, TableEvent::NONE, 0, onComment && object));
        hooks->chosen(event.get(), chosen);
        return;
    }
    uint32_t top = topRowId();
    switch (TableMenu::choose(rows, chosen, getInlineComments())) {
    case TableMenu::CHANGED:
        rangesChanged();
        scrollToRowTop(top);
        repaint();
        break;
    case TableMenu::OPEN_CHOOSER: openColumnChooser(); break;
    case TableMenu::FOCUS_FIND:
        if (findEdit)
            findEdit->requestFocus();
        break;
    case TableMenu::CONTINUE_FIND: findText(true); break;
    default: break;
    }
}

void TableWindow::onMenuButton(IEvent*)
{
    Rect b = menuButton->getBounds();
    openMenu(TableModel::NONE, Point(b.left, b.bottom));
}

void TableWindow::openColumnChooser()
{
    if (!chooser) {
        chooser = new ColumnChooser(this);
        if (!chooserListener)
            chooserListener = createListener(this, &TableWindow::onChooserDestroyed);
        chooser->getWindow()->addDestroyListener(chooserListener);
    }
    // An open chooser comes to the front.
    openWindow(chooser.get(), nullptr);
}

void TableWindow::onChooserDestroyed(IEvent*) { chooser = nullptr; }

void TableWindow::closeColumnChooser()
{
    if (!chooser)
        return;
    Reference<ColumnChooser> closing(chooser);
    chooser = nullptr;
    IMDIPane* window = closing->getWindow();
    window->removeDestroyListener(chooserListener);
    if (window->isRealized())
        window->destroy();
}
