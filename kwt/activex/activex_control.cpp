/*
 * Creates a COM control, activates it in place through a ControlSite and fetches the window it
 * made. That window decides success: without one, all that was acquired is undone and the caller
 * gets 0.
 */
#include "kwt/activex/activex_control.h"

#include <ole2.h>
#include <oleidl.h>

#include "foundation/stream.h"
#include "kwt/activex/control_site.h"
#include "kwt/app/application.h"
#include "kwt/com/com_object.h"
#include "kwt/gdi/dc.h"

// The window of an activated control, or 0 with the reason logged.
static HWND controlWindow(IUnknown* object)
{
    IOleInPlaceObject* inPlace = nullptr;
    if (FAILED(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))) || !inPlace) {
        logStream << "no IOleInPlaceObject" << endl;
        return nullptr;
    }
    // Set back to null on failure, so that both paths share the one Release.
    HWND handle = nullptr;
    if (FAILED(inPlace->GetWindow(&handle)) || !handle) {
        logStream << "GetWindow failed" << endl;
        handle = nullptr;
    }
    inPlace->Release();
    return handle;
}

HWND createActiveXControl(IWindow* host, GUID const& clsid, IUnknown** control, IStatusText* status)
{
    if (!host || !control)
        return nullptr;
    IUnknown* object = createCOMObject(clsid, IID_IUnknown);
    if (!object)
        return nullptr;
    IOleObject* ole = nullptr;
    if (FAILED(object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) || !ole) {
        logStream << "no IOleObject" << endl;
        object->Release();
        return nullptr;
    }
    // Born with a count of 1, which is this function's own reference and is given up on both ways
    // out.
    ControlSite* site = new ControlSite(host, status);
    DWORD misc = 0;
    if (SUCCEEDED(ole->GetMiscStatus(DVASPECT_CONTENT, &misc)) && (misc & OLEMISC_SETCLIENTSITEFIRST))
        ole->SetClientSite(site);
    RECT nothing = {0, 0, 0, 0};
    // The verb's result is not looked at; whether the control has a window afterwards tells if
    // activation worked.
    ole->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site, 0, getWindowHandle(getMainWindow()), &nothing);
    HWND handle = controlWindow(object);
    if (!handle) {
        // Let go of the site the control may hold before dropping it.
        ole->Close(OLECLOSE_NOSAVE);
        ole->SetClientSite(nullptr);
        ole->Release();
        object->Release();
        site->Release();
        return nullptr;
    }
    // From here the control's own references keep the site alive, and the reference held in object
    // passes to the caller, who has to release it.
    ole->Release();
    site->Release();
    *control = object;
    return handle;
}
