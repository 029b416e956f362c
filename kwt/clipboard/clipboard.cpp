/*
 * Moves data between the program and the OLE clipboard, leaving the choice of formats to the
 * hooks. Copying fills a new data object and hands it to OLE; pasting wraps the clipboard's object
 * in a layer that can be marked with the target. OLE must be initialized on the calling thread.
 */
#include "kwt/clipboard/clipboard.h"

#include <windows.h>
#include <ole2.h>

#include "foundation/stream.h"
#include "kwt/clipboard/clipboard_data.h"
#include "kwt/clipboard/clipboard_formats.h"
#include "kwt/clipboard/copy_hooks.h"
#include "kwt/clipboard/data_object.h"
#include "kwt/clipboard/layered_data_object.h"
#include "kwt/clipboard/paste_hooks.h"
#include "kwt/clipboard/window_handles.h"

bool copyToClipboard(IBase* source, ICopyHooks* hooks)
{
    unsigned int effectFormat = getDropEffectFormat();
    // Empties the clipboard first, so it stays empty when there turns out to be nothing to copy.
    OleSetClipboard(nullptr);
    IDataObject* data = createDataObject(hooks);
    addSource(data, source);
    if (!hooks || !hooks->copy(source, data)) {
        logStream << "nothing to copy!" << endl;
        data->Release();
        return false;
    }
    hooks->commit(data);
    DWORD effect = DROPEFFECT_COPY;
    setData(data, effectFormat, &effect, sizeof effect);
    HRESULT result = OleSetClipboard(data);
    // OLE holds its own reference after a success, so this one is released whatever the result.
    data->Release();
    if (FAILED(result)) {
        logStream << "OleSetClipboard failed hr=" << hex << static_cast<unsigned int>(result) << dec << endl;
        return false;
    }
    return true;
}

bool pasteFromClipboard(IBase* target, IPasteHooks* hooks)
{
    IDataObject* data = nullptr;
    if (!hooks || FAILED(OleGetClipboard(&data)) || !data)
        return false;
    Point nowhere(-1, -1);
    bool pasted = false;
    if (hooks->canPaste(target, data, nowhere)) {
        // The clipboard's data object refuses formats from a reader, and the
        // mark belongs to this paste only.
        IDataObject* layered = new LayeredDataObject(data);
        // Releasing here relies on the layer holding its own reference to the object.
        data->Release();
        data = layered;
        addTarget(data, target);
        pasted = hooks->paste(target, data, nowhere);
    }
    // Releases the layer, or the clipboard's own object when canPaste refused.
    data->Release();
    return pasted;
}
