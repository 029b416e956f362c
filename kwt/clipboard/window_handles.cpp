/*
 * Marks a data object with the native windows of its source and target and compares the two.
 * addSource and addTarget store each handle as bytes under a registered format of its own;
 * isLocalCopy reads both back and needs both to be present.
 */
#include "kwt/clipboard/window_handles.h"

#include "kwt/clipboard/clipboard_data.h"
#include "kwt/clipboard/clipboard_formats.h"
#include "kwt/clipboard/handle_bytes.h"
#include "kwt/gdi/dc.h"
#include "kwt/window/iwindow.h"

HWND nativeWindowOf(IBase* object)
{
    if (!object)
        return nullptr;
    IWindow* window = static_cast<IWindow*>(object->cast(IWindow::TYPE_ID));
    return getWindowHandle(window);
}

static bool addHandle(IDataObject* data, unsigned int format, IBase* object)
{
    unsigned char bytes[HANDLE_BYTES];
    encodeHandleBytes(reinterpret_cast<uintptr_t>(nativeWindowOf(object)), bytes);
    return setData(data, format, bytes, HANDLE_BYTES);
}

bool addSource(IDataObject* data, IBase* source) { return addHandle(data, getSourceFormat(), source); }
bool addTarget(IDataObject* data, IBase* target) { return addHandle(data, getTargetFormat(), target); }

// Checks the block's whole size instead of using the byte-copying getData, which accepts larger
// blocks: a 32-bit build would then take half of an 8-byte handle.
static bool readHandle(IDataObject* data, unsigned int format, uintptr_t* handle)
{
    STGMEDIUM medium;
    if (!getData(data, format, &medium))
        return false;
    bool done = false;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        void* bytes = GlobalLock(medium.hGlobal);
        if (bytes) {
            done = decodeHandleBytes(static_cast<const unsigned char*>(bytes), GlobalSize(medium.hGlobal), handle);
            GlobalUnlock(medium.hGlobal);
        }
    }
    ReleaseStgMedium(&medium);
    return done;
}

bool isLocalCopy(IDataObject* data)
{
    uintptr_t source = 0, target = 0;
    if (!data || !readHandle(data, getSourceFormat(), &source) || !readHandle(data, getTargetFormat(), &target))
        return false;
    // Objects without a window are stored as 0, and two of them would compare equal, so 0 does not
    // count as a match.
    return source != 0 && source == target;
}
