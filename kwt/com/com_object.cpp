/*
 * Answers interface queries for objects with a single COM interface and creates in-process COM
 * objects by class id.
 */
#include "kwt/com/com_object.h"

HRESULT queryInterface(GUID const& asked, void** out, GUID const& own, IUnknown* self)
{
    if (!out)
        return E_POINTER;
    if (IsEqualGUID(asked, IID_IUnknown) || IsEqualGUID(asked, own)) {
        self->AddRef();
        *out = self;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

IUnknown* createCOMObject(GUID clsid, GUID iid)
{
    void* object = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, iid, &object)))
        return nullptr;
    // The pointer was obtained for iid, so the caller may cast it to that interface; the caller
    // also owns its reference.
    return static_cast<IUnknown*>(object);
}
