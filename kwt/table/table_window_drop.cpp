// Drops onto the table: paste hooks decide, else a local copy in strict
// ordering moves its row; and the image of the rows a drag carries.
#include "kwt/table/table_window.h"

#include <windows.h>

#include "kwt/clipboard/window_handles.h"
#include "kwt/drag_drop/drag_context.h"
#include "kwt/drag_drop/drop_target.h"
#include "kwt/gdi/bitmap.h"
#include "kwt/gdi/dc.h"
#include "kwt/table/table_event.h"
#include "kwt/table/table_ticks.h"

void TableWindow::setMoveListener(EventListener* listener)
{
    moveListener = listener;
    rows.setStrictOrderingFlag(true);
    // Before the window is realized nothing is registered here; realize() does it if a listener or
    // paste hooks are set by then.
    if (isRealized() && !pasteHooks)
        registerDrop();
}

void TableWindow::removeMoveListener(EventListener* listener)
{
    if (moveListener.get() == listener)
        moveListener = nullptr;
    rows.setStrictOrderingFlag(false);
}

void TableWindow::setPasteHooks(IPasteHooks* hooks)
{
    pasteHooks = hooks;
    if (hooks && isRealized() && !rows.isStrictOrdering())
        registerDrop();
}

// The flag takes the result of the registration, so a failed attempt can be repeated by a later
// call while a successful one is not made twice.
void TableWindow::registerDrop()
{
    if (!dropRegistered)
        dropRegistered = registerDropTarget(this, static_cast<IPasteHooks*>(this));
}

void TableWindow::dropAutoScroll(const Point& point)
{
    int32_t pixels = rowMouse.autoScroll(point, rowBand(), tableTickCount());
    if (pixels != 0)
        scrollVertically(-1, pixels);
}

unsigned int TableWindow::dragOver(IDataObject* data, unsigned int, const Point& point)
{
    // Scrolling comes first, so the hooks and the row mouse judge the point against the rows as
    // they lie after the scroll.
    dropAutoScroll(point);
    unsigned int effect = 0;
    if (point.y >= rowBand().top) {
        // Paste hooks take precedence: with hooks set, a strict ordering move is not considered,
        // even when they refuse the data.
        if (pasteHooks)
            effect = pasteHooks->canPaste(this, data, point);
        else if (rows.isStrictOrdering() && data && isLocalCopy(data))
            effect = rowMouse.moveEffect(point, rowBand());
    }
    if (rowMouse.markDrop(effect, point, rowBand()))
        repaintNow();
    // Keeps only the copy, move and link bits: 0x80000002, a move with the scroll bit, comes back
    // as 2.
    return effect & 7;
}

unsigned int TableWindow::drop(IDataObject* data, unsigned int, const Point& point)
{
    if (rowMouse.leave())
        repaintNow();
    rowMouse.focusDrop(point, rowBand());
    if (pasteHooks) {
        // The local reference keeps the hooks alive through the call, even if paste() replaces or
        // clears the table's own.
        Reference<IPasteHooks> hooks(pasteHooks);
        return hooks->paste(this, data, point) ? 1 : 0;
    }
    if (!rows.isStrictOrdering() || !data || !isLocalCopy(data))
        return 0;
    RowMove move = rowMouse.dropMove(point, rowBand());
    if (moveListener && move.row != RowMouse::NONE) {
        Reference<EventListener> listener(moveListener);
        Reference<TableEvent> event(
            new TableEvent(this, rows.row(move.row).object, dataColumnAt(point.x), move.targetId, 0));
        listener->onEvent(event.get());
    }
    return DROPEFFECT_MOVE;
}

// The argument-less dragLeave() passes null here, so dragLeft() of the hooks must accept null
// data.
void TableWindow::leaveDrag(IDataObject* data)
{
    if (rowMouse.leave())
        repaintNow();
    if (pasteHooks) {
        Reference<IPasteHooks> hooks(pasteHooks);
        hooks->dragLeft(this, data);
    }
}

bool TableWindow::createDragImage(IDragContext* context, const Point& point)
{
    if (!isRealized() || !context)
        return false;
    TablePaintArea area = paintArea();
    HDC handle = GetDC(getHandle());
    Reference<IDC> screen(new IDC(getHandle(), handle));
    int32_t top = 0;
    Reference<IBitmap> image(painter.createDragImage(screen, area, point, &top));
    bool made = false;
    BITMAP size;
    if (image && GetObjectA(image->getHandle(), sizeof size, &size)) {
        // The image keeps its height in the window while the grab point becomes relative to it:
        // with top 40, a 20 pixel high bitmap spans 40 to 60, and a point at y 50 grabs it at 10.
        Rect placed(0, top, size.bmWidth, top + size.bmHeight);
        Reference<IDC> target(context->beginImage(placed, Point(point.x, point.y - top), SysColor(5)));
        if (target) {
            Reference<IDC> source(createCompatibleDC(screen));
            source->selectBitmap(image);
            made = target->bitBlt(placed, source, SRCCOPY, Point(0, 0));
        }
    }
    // The wrapper lets go of the DC before ReleaseDC gives the handle back; there must be no early
    // return between GetDC and here.
    screen = nullptr;
    ReleaseDC(getHandle(), handle);
    return made;
}
