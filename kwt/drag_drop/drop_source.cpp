#include "kwt/drag_drop/drop_source.h"

#include "kwt/clipboard/copy_hooks.h"

DropSource::DropSource(ICopyHooks* h, IDataObject* d)
    : ComObject<IDropSource>(IID_IDropSource), hooks(h), data(d), showedEffect(false)
{
}

HRESULT DropSource::QueryContinueDrag(BOOL escape, DWORD keys)
{
    if (escape || (keys & MK_RBUTTON))
        return DRAGDROP_S_CANCEL;
    if (keys & MK_LBUTTON)
        return S_OK;
    // Over a window that takes nothing OLE ends the drag without a drop, so
    // there is nothing to commit.
    if (!showedEffect)
        return DRAGDROP_S_DROP;
    ReleaseCapture();
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    if (hooks && hooks->commit(data))
        return DRAGDROP_S_DROP;
    return DRAGDROP_S_CANCEL;
}

HRESULT DropSource::GiveFeedback(DWORD effect)
{
    showedEffect = (effect & 7) != 0;
    return DRAGDROP_S_USEDEFAULTCURSORS;
}
