/*
 * Answers the calls a control makes on its container during in-place activation. The site agrees
 * to activation, names the host's window as parent, offers itself as the frame and passes status
 * text on; border and menu negotiation is declined with E_NOTIMPL. Its life is governed by AddRef
 * and Release alone.
 */
#include "kwt/activex/control_site.h"

#include <string.h>

#include "kwt/gdi/dc.h"
#include "kwt/status_bar/status_text.h"
#include "kwt/window/iwindow.h"
#include "kwt/window/wide_text.h"

// The count starts at 1 for the creator, who has to call Release once.
ControlSite::ControlSite(IWindow* h, IStatusText* s) : host(h), status(s), count(1) {}

ControlSite::~ControlSite() {}

HRESULT ControlSite::QueryInterface(REFIID asked, void** out)
{
    if (!out)
        return E_POINTER;
    // IUnknown is reachable through several bases, and COM compares objects by that pointer, so it
    // has to be the same one at each query.
    if (IsEqualGUID(asked, IID_IUnknown) || IsEqualGUID(asked, IID_IOleClientSite))
        *out = static_cast<IOleClientSite*>(this);
    else if (IsEqualGUID(asked, IID_IOleInPlaceSite))
        *out = static_cast<IOleInPlaceSite*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The pointer handed out carries a reference that the asker releases.
    AddRef();
    return S_OK;
}

ULONG ControlSite::AddRef() { return ++count; }

ULONG ControlSite::Release()
{
    // Kept in a local, since count is gone once the object has deleted itself.
    ULONG left = --count;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ControlSite::SaveObject() { return E_FAIL; }
HRESULT ControlSite::GetMoniker(DWORD, DWORD, IMoniker**) { return E_NOTIMPL; }
HRESULT ControlSite::GetContainer(IOleContainer**) { return E_NOTIMPL; }
HRESULT ControlSite::ShowObject() { return S_OK; }
HRESULT ControlSite::OnShowWindow(BOOL) { return S_OK; }
HRESULT ControlSite::RequestNewObjectLayout() { return E_NOTIMPL; }

HRESULT ControlSite::GetWindow(HWND* out)
{
    if (!out)
        return E_POINTER;
    *out = getWindowHandle(host);
    return S_OK;
}

HRESULT ControlSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// A control asks this before it activates; any answer but S_OK would keep it from doing so in
// place.
HRESULT ControlSite::CanInPlaceActivate() { return S_OK; }
HRESULT ControlSite::OnInPlaceActivate() { return S_OK; }
HRESULT ControlSite::OnUIActivate() { return S_OK; }

HRESULT ControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                      LPRECT clip, LPOLEINPLACEFRAMEINFO info)
{
    // The frame is this same object, so it takes a further reference, which the control releases
    // when done.
    if (frame) {
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
    }
    // A null document window tells the control that the frame window is also the document window.
    if (document)
        *document = nullptr;
    if (position)
        SetRectEmpty(position);
    if (clip)
        SetRectEmpty(clip);
    // All zero means a null accelerator table with no entries, so the control has no container
    // keys to look for.
    if (info)
        memset(info, 0, sizeof *info);
    return S_OK;
}

HRESULT ControlSite::Scroll(SIZE) { return S_FALSE; }
HRESULT ControlSite::OnUIDeactivate(BOOL) { return S_OK; }
HRESULT ControlSite::OnInPlaceDeactivate() { return S_OK; }
HRESULT ControlSite::DiscardUndoState() { return S_OK; }
HRESULT ControlSite::DeactivateAndUndo() { return S_OK; }
HRESULT ControlSite::OnPosRectChange(LPCRECT) { return S_OK; }

HRESULT ControlSite::GetBorder(LPRECT) { return E_NOTIMPL; }
HRESULT ControlSite::RequestBorderSpace(LPCBORDERWIDTHS) { return E_NOTIMPL; }
HRESULT ControlSite::SetBorderSpace(LPCBORDERWIDTHS) { return E_NOTIMPL; }
HRESULT ControlSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }
HRESULT ControlSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
HRESULT ControlSite::SetMenu(HMENU, HOLEMENU, HWND) { return E_NOTIMPL; }
HRESULT ControlSite::RemoveMenus(HMENU) { return E_NOTIMPL; }

HRESULT ControlSite::SetStatusText(LPCOLESTR text)
{
    // Without a status target the text is dropped, and the control is still told that all went
    // well.
    if (status)
        status->setText(fromWide(text, 0xFFFFFFFFu));
    return S_OK;
}

HRESULT ControlSite::EnableModeless(BOOL) { return E_NOTIMPL; }
HRESULT ControlSite::TranslateAccelerator(LPMSG, WORD) { return E_NOTIMPL; }
