#pragma once
// Whether OLE holds a drop target for a native window: a second
// registration is refused exactly then. The probe's own registration, when
// it succeeds, is revoked at once.
#include <windows.h>
#include <ole2.h>

#include "kwt/drag_drop/drop_target.h"

inline bool dropTargetRegistered(HWND window)
{
    DropTarget* probe = new DropTarget(nullptr, nullptr);
    const HRESULT result = RegisterDragDrop(window, probe);
    if (result == S_OK)
        RevokeDragDrop(window);
    probe->Release();
    return result == DRAGDROP_E_ALREADYREGISTERED;
}
