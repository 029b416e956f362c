#pragma once
// The target side of drag and drop for one registered window. OLE gives
// screen points; the hooks get the window's client points.
#include <windows.h>
#include <oleidl.h>
#include <shlobj.h>

#include "foundation/base.h"
#include "foundation/geometry.h"
#include "kwt/com/com_object.h"

class EventListener;
class IEvent;
class IPasteHooks;
class IWindow;

class DropTarget : public ComObject<IDropTarget> {
public:
    DropTarget(IBase* window, IPasteHooks* hooks);
    ~DropTarget() override;

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

private:
    // The hooks' effect at the remembered point, as OLE may see it.
    DWORD effectAt(IDataObject* data);
    Point clientPoint();
    void startHover();
    void stopHover();
    void onHover(IEvent* event);
    void forgetData();

    Reference<IBase> object;
    Reference<IWindow> window;
    Reference<IPasteHooks> hooks;
    IDropTargetHelper* images; // made by the first DragEnter
    IDataObject* data;
    POINT last;
    unsigned int hoverTimer;
    Reference<EventListener> hoverListener;
};

// Registers a drop target for the window's native window; true on success
// (the registration holds the drop target). While drop targets are held
// (drop_target_hold.h) the window is kept and registered at the release.
bool registerDropTarget(IBase* window, IPasteHooks* hooks);
void unregisterDropTarget(IBase* window);
