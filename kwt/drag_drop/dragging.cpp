/*
 * Runs one OLE drag from start to finish. doDragging has the hooks fill a new data object, adds
 * the toolkit's own marks and the drag image, then blocks in DoDragDrop while a DropSource answers
 * OLE. The result needs both a drop and an effect.
 */
#include "kwt/drag_drop/dragging.h"

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include "kwt/clipboard/clipboard_data.h"
#include "kwt/clipboard/clipboard_formats.h"
#include "kwt/clipboard/copy_hooks.h"
#include "kwt/clipboard/data_object.h"
#include "kwt/clipboard/window_handles.h"
#include "kwt/com/com_object.h"
#include "kwt/drag_drop/drag_image.h"
#include "kwt/drag_drop/drop_source.h"
#include "kwt/window/iwindow.h"

// Hands the source window's image to the shell's drag-image helper.
static void attachImage(IBase* source, DragImage* image, IDataObject* data, const Point& point)
{
    IDragSourceHelper* helper =
        static_cast<IDragSourceHelper*>(createCOMObject(CLSID_DragDropHelper, IID_IDragSourceHelper));
    if (!helper)
        return;
    IWindow* window = source ? static_cast<IWindow*>(source->cast(IWindow::TYPE_ID)) : nullptr;
    // The window paints first, as the helper needs the bitmap in the record. The helper owns the
    // bitmap only after success; otherwise the image object still deletes it.
    if (window && window->createDragImage(image, point)) {
        if (SUCCEEDED(helper->InitializeFromBitmap(image->record(), data)))
            image->handedOver();
    }
    helper->Release();
}

bool doDragging(IBase* source, ICopyHooks* hooks, const Point& point)
{
    unsigned int effectFormat = getDropEffectFormat();
    unsigned int loopFormat = getShellDragLoopFormat();
    IDataObject* data = createDataObject(hooks);
    if (!hooks || !hooks->copy(source, data)) {
        data->Release();
        return false;
    }
    Reference<DragImage> image(new DragImage());
    DropSource* dropSource = new DropSource(hooks, data);
    DWORD preferred = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // Set after the hooks' copy, these marks replace anything the hooks stored under the same
    // format and otherwise follow the source's own formats in the enumeration.
    setData(data, effectFormat, &preferred, sizeof preferred);
    DWORD inLoop = 1;
    setData(data, loopFormat, &inLoop, sizeof inLoop);
    addSource(data, source);
    // The helper stores the image in the data object, so this has to happen before the drag
    // starts.
    attachImage(source, image, data, point);

    DWORD effect = DROPEFFECT_NONE;
    HRESULT result = DoDragDrop(data, dropSource, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    // The drop source holds the data pointer without a reference, so it is released before the
    // data.
    dropSource->Release();
    data->Release();
    // A button released where no target took the data also ends in
    // DRAGDROP_S_DROP, with no effect.
    return result == DRAGDROP_S_DROP && effect != DROPEFFECT_NONE;
}
