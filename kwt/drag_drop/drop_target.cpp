/*
 * Receives OLE drags over a window and turns them into calls on its paste hooks. DragEnter keeps
 * the data object with a reference, DragOver asks the hooks again at the new point, and DragLeave
 * or Drop lets go of it. Those that carry a point store it in last before clientPoint converts it
 * for the hooks. The image helper, once made, is told of the same steps. registerDropTarget gives
 * the target to OLE, or sets it aside while targets are held.
 */
#include "kwt/drag_drop/drop_target.h"

#include "foundation/event.h"
#include "foundation/stream.h"
#include "kwt/clipboard/dump_formats.h"
#include "kwt/clipboard/paste_hooks.h"
#include "kwt/clipboard/window_handles.h"
#include "kwt/com/com_object.h"
#include "kwt/drag_drop/drop_target_hold.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/window/iwindow.h"

static const unsigned int HOVER_MS = 100;

DropTarget::DropTarget(IBase* w, IPasteHooks* h)
    : ComObject<IDropTarget>(IID_IDropTarget), object(w),
      window(w ? static_cast<IWindow*>(w->cast(IWindow::TYPE_ID)) : nullptr), hooks(h), images(nullptr), data(nullptr),
      hoverTimer(NO_TIMER), hoverListener(createListener(this, &DropTarget::onHover))
{
    last.x = last.y = 0;
}

DropTarget::~DropTarget()
{
    stopHover();
    forgetData();
    if (images)
        images->Release();
}

void DropTarget::forgetData()
{
    if (data)
        data->Release();
    data = nullptr;
}

Point DropTarget::clientPoint()
{
    Point p(last.x, last.y);
    return window ? window->fromScreen(p) : p;
}

DWORD DropTarget::effectAt(IDataObject* d)
{
    // The mask keeps copy (1), move (2) and link (4) and drops higher bits such as the scroll
    // flag: 0x80000001 becomes copy, while 3 or 4 matches neither case and becomes no drop.
    unsigned int effect = hooks ? hooks->canPaste(object, d, clientPoint()) & 7 : 0;
    return effect == DROPEFFECT_COPY || effect == DROPEFFECT_MOVE ? effect : DROPEFFECT_NONE;
}

// Callers stop the old timer first: the new id overwrites the old one, which could then no longer
// be removed.
void DropTarget::startHover() { hoverTimer = addTimer(HOVER_MS, hoverListener, nullptr, false); }

void DropTarget::stopHover()
{
    if (hoverTimer != NO_TIMER)
        removeTimerByID(hoverTimer);
    hoverTimer = NO_TIMER;
}

// A window that holds the capture (an auto-scrolling list) gets the resting
// cursor as mouse moves, as it would outside a drag.
void DropTarget::onHover(IEvent*)
{
    // The timer has fired, so its id is forgotten and a later stopHover does not try to remove it.
    hoverTimer = NO_TIMER;
    HWND capture = GetCapture();
    if (!capture)
        return;
    // The stored point is in screen coordinates, but WM_MOUSEMOVE carries client coordinates of
    // the capturing window, which need not be this target's window.
    POINT p = last;
    ScreenToClient(capture, &p);
    SendMessageA(capture, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
}

HRESULT DropTarget::DragEnter(IDataObject* d, DWORD, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    stopHover();
    startHover();
    last.x = point.x;
    last.y = point.y;
    dumpFormats(d);
    // The new reference is taken before forgetData drops the old one: if both are the same object,
    // releasing first could destroy it.
    if (d)
        d->AddRef();
    forgetData();
    data = d;
    *effect = effectAt(data);
    if (data)
        addTarget(data, object);
    // The image helper is made by the first drag that enters: most windows
    // never see one, and its making is a COM class lookup at their creation.
    if (!images)
        images = static_cast<IDropTargetHelper*>(createCOMObject(CLSID_DragDropHelper, IID_IDropTargetHelper));
    if (images) {
        POINT p = last;
        images->DragEnter(nativeWindowOf(object), data, &p, *effect);
    }
    return S_OK;
}

HRESULT DropTarget::DragOver(DWORD, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    // Restarting the wait here means onHover runs only after 100 ms without another DragOver.
    stopHover();
    startHover();
    last.x = point.x;
    last.y = point.y;
    *effect = effectAt(data);
    if (images) {
        POINT p = last;
        images->DragOver(&p, *effect);
    }
    return S_OK;
}

HRESULT DropTarget::DragLeave()
{
    stopHover();
    // The hooks are told first, while the data object is still held; forgetData below may release
    // its last reference.
    if (hooks)
        hooks->dragLeft(object, data);
    // A drop elsewhere must not find this window as its target.
    if (data)
        addTarget(data, nullptr);
    forgetData();
    if (images)
        images->DragLeave();
    return S_OK;
}

HRESULT DropTarget::Drop(IDataObject* d, DWORD, POINTL point, DWORD* effect)
{
    stopHover();
    // The drop works on the object passed in, so the one kept since DragEnter can go.
    forgetData();
    last.x = point.x;
    last.y = point.y;
    if (images) {
        POINT p = last;
        images->Drop(d, &p, effect ? *effect : DROPEFFECT_NONE);
    }
    if (hooks && hooks->paste(object, d, clientPoint()))
        return S_OK;
    if (effect)
        *effect = DROPEFFECT_NONE;
    return E_UNEXPECTED;
}

static HWND targetHandle(IBase* window)
{
    HWND handle = nativeWindowOf(window);
    if (!window || !window->cast(IWindow::TYPE_ID))
        logStream << "TARGET IS NOT A WINDOW!" << endl;
    return handle;
}

bool registerDropTarget(IBase* window, IPasteHooks* hooks)
{
    HWND handle = targetHandle(window);
    // A null handle is not set aside: it goes on to RegisterDragDrop, which rejects it, and the
    // caller gets false.
    if (handle && dropTargetsHeld())
        return keepDropTarget(window, hooks);
    DropTarget* target = new DropTarget(window, hooks);
    HRESULT result = RegisterDragDrop(handle, target);
    // OLE takes its own reference when registration succeeds, so the target lives on until it is
    // revoked; after a failure this release destroys it.
    target->Release();
    return SUCCEEDED(result);
}

void unregisterDropTarget(IBase* window)
{
    // Registration may have ended in either place, set aside or with OLE, so both are cleared.
    forgetDropTarget(window);
    RevokeDragDrop(targetHandle(window));
}
