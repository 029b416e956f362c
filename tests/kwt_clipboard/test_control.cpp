/*
 * Serves a minimal in-place OLE control from this process and writes down how its container treats
 * it. A test sets the behaviour fields of the shared controlRecord, keeps a TestControlClass alive
 * while the container creates the control, and afterwards reads what was recorded. Creation goes
 * through one static factory; activation is a single DoVerb call, which gets the in-place site
 * from the client site and calls its methods in a fixed order. Nothing here resets the record, so
 * values from an earlier control stay until they are overwritten.
 */
#include "tests/kwt_clipboard/test_control.h"

#include <string.h>

GUID const CLSID_TestControl = {0xfebb252f, 0x7ab1, 0x41e1, {0x91, 0x07, 0x45, 0xba, 0x78, 0xc4, 0x3f, 0xbe}};
TestControlRecord controlRecord;

namespace {

// Both base interfaces derive from IUnknown, and the single set of overrides below serves both, so
// a reference taken through either one counts on the same object.
class Control : public IOleObject, public IOleInPlaceObject {
public:
    Control() { ++controlRecord.alive; }
    virtual ~Control()
    {
        // Close sets the member to null after destroying the window, so a control that was closed
        // first doesn't destroy it twice.
        if (window)
            DestroyWindow(window);
        if (site)
            site->Release();
        --controlRecord.alive;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID asked, void** out) override
    {
        // IUnknown gets the same IOleObject pointer each time, as COM identity requires, and gets
        // it even when hasOleObject is off. The two switches let a test present an object that
        // lacks one of the interfaces. IOleInPlaceObject derives from IOleWindow, so one pointer
        // answers for both.
        if (IsEqualGUID(asked, IID_IUnknown) || (IsEqualGUID(asked, IID_IOleObject) && controlRecord.hasOleObject))
            *out = static_cast<IOleObject*>(this);
        else if ((IsEqualGUID(asked, IID_IOleInPlaceObject) || IsEqualGUID(asked, IID_IOleWindow)) &&
                 controlRecord.hasInPlaceObject)
            *out = static_cast<IOleInPlaceObject*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is copied first because the member is gone after the delete.
        ULONG left = --count;
        if (!left)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* s) override
    {
        // The new site is referenced before the old one is released, so setting the same site
        // again can't drop its last reference in between. Null clears the site.
        if (s)
            s->AddRef();
        if (site)
            site->Release();
        site = s;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** out) override
    {
        *out = site;
        if (site)
            site->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = controlRecord.miscStatus;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override
    {
        if (window)
            DestroyWindow(window);
        window = nullptr;
        return S_OK;
    }

    // Activation as an in-place control does it, through the site it is given.
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* active, LONG, HWND parent, LPCRECT) override
    {
        TestControlRecord& r = controlRecord;
        // Taken before the passed site may be adopted below, so it tells whether the container had
        // set a client site ahead of the verb.
        r.siteBeforeVerb = site != nullptr;
        r.verb = verb;
        r.verbParent = parent;
        r.verbSiteIsClientSite = active != nullptr;
        if (!site && active)
            SetClientSite(active);
        IOleInPlaceSite* inPlace = nullptr;
        // Without an in-place site the activation stops here, and the fields set further down keep
        // their earlier values.
        if (!site || FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace))))
            return E_FAIL;
        r.inPlaceSite = true;
        r.canActivate = inPlace->CanInPlaceActivate();
        inPlace->OnInPlaceActivate();
        inPlace->GetWindow(&r.siteWindow);
        IOleInPlaceFrame* frame = nullptr;
        // The outputs start with values that a site must overwrite: a non-null pointer, rectangles
        // at 1 and bytes of 0xAA. A site that returns without writing them is thereby told apart
        // from one that answers null, empty and zero.
        IOleInPlaceUIWindow* document = reinterpret_cast<IOleInPlaceUIWindow*>(1);
        RECT position = {1, 1, 1, 1}, clip = {1, 1, 1, 1};
        OLEINPLACEFRAMEINFO info;
        memset(&info, 0xAA, sizeof info);
        info.cb = sizeof info;
        inPlace->GetWindowContext(&frame, &document, &position, &clip, &info);
        r.gotFrame = frame != nullptr;
        r.documentNull = document == nullptr;
        // IsRectEmpty is already true for the starting {1, 1, 1, 1}, as its width is 0, so the
        // test for left == 0 is what shows that the site wrote the rectangles.
        r.rectsEmpty = IsRectEmpty(&position) && IsRectEmpty(&clip) && position.left == 0 && clip.left == 0;
        OLEINPLACEFRAMEINFO zero;
        memset(&zero, 0, sizeof zero);
        // Compares every byte, including cb, which was set before the call; it is true only when
        // the site cleared the whole structure.
        r.frameInfoZero = memcmp(&info, &zero, sizeof info) == 0;
        // The frame is optional. Without one, statusResult and getBorder are left as they were;
        // with one, the reference received is released here.
        if (frame) {
            r.statusResult = frame->SetStatusText(L"control r\u00e9ady");
            RECT border;
            r.getBorder = frame->GetBorder(&border);
            frame->Release();
        }
        r.saveObject = site->SaveObject();
        SIZE none = {0, 0};
        r.scroll = inPlace->Scroll(none);
        inPlace->OnUIActivate();
        // The control's window is a child of the one the site reported. With windowFails set, none
        // is created and DoVerb still succeeds, so the container learns of it only from GetWindow,
        // which then fails.
        if (r.siteWindow && !r.windowFails)
            window = CreateWindowExA(0, "STATIC", "test control", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, r.siteWindow,
                                     nullptr, GetModuleHandleA(nullptr), nullptr);
        r.window = window;
        inPlace->Release();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override
    {
        *out = window;
        return window ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // Deactivation leaves the window in place; only Close and the destructor destroy it.
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT, LPCRECT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* out) override
    {
        *out = CLSID_TestControl;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

private:
    // Starts at one for the creator, which CreateInstance gives up again.
    ULONG count = 1;
    IOleClientSite* site = nullptr;
    HWND window = nullptr;
};

// The only instance is a static object, so references aren't counted: AddRef and Release return
// fixed non-zero numbers, and QueryInterface hands out the pointer as it is.
class Factory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID asked, void** out) override
    {
        if (IsEqualGUID(asked, IID_IUnknown) || IsEqualGUID(asked, IID_IClassFactory)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID asked, void** out) override
    {
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        Control* control = new Control();
        // A successful query raises the count from 1 to 2, and the Release below leaves 1 for the
        // caller. A refused one leaves it at 1, so that Release deletes the control and the caller
        // gets null with the error.
        HRESULT result = control->QueryInterface(asked, out);
        control->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory factory;

} // namespace

// COM must be initialised on this thread first. A failed registration leaves the cookie at 0,
// which registered() reports and the destructor checks. REGCLS_MULTIPLEUSE lets one registration
// serve any number of creations.
TestControlClass::TestControlClass() : cookie(0)
{
    if (FAILED(CoRegisterClassObject(CLSID_TestControl, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie)))
        cookie = 0;
}

TestControlClass::~TestControlClass()
{
    // Revoking stops new creations only; controls that already exist live on by their own counts.
    if (cookie)
        CoRevokeClassObject(cookie);
}
