/*
 * Puts a writable layer over a data object. SetData writes only to the top object; GetData and
 * QueryGetData ask the top first and fall back to the one below, so a format set here hides the
 * same format underneath. The remaining calls go below or are not implemented.
 */
#include "kwt/clipboard/layered_data_object.h"

#include "kwt/clipboard/data_object.h"

// The object below gains a reference here, while the top one already comes with the reference of
// its creation; the destructor gives back both.
LayeredDataObject::LayeredDataObject(IDataObject* u)
    : ComObject<IDataObject>(IID_IDataObject), under(u), top(createDataObject(nullptr))
{
    under->AddRef();
}

LayeredDataObject::~LayeredDataObject()
{
    top->Release();
    under->Release();
}

HRESULT LayeredDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    // A top entry whose medium type the request does not include also falls through to the object
    // below.
    if (SUCCEEDED(top->QueryGetData(format)))
        return top->GetData(format, medium);
    return under->GetData(format, medium);
}

HRESULT LayeredDataObject::QueryGetData(FORMATETC* format)
{
    if (SUCCEEDED(top->QueryGetData(format)))
        return S_OK;
    return under->QueryGetData(format);
}

HRESULT LayeredDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    return top->SetData(format, medium, release);
}

// The formats below are the ones a consumer looks for; the layer only marks
// the paste.
HRESULT LayeredDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out)
{
    return under->EnumFormatEtc(direction, out);
}

HRESULT LayeredDataObject::GetDataHere(FORMATETC* format, STGMEDIUM* medium)
{
    return under->GetDataHere(format, medium);
}

HRESULT LayeredDataObject::GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out)
{
    return under->GetCanonicalFormatEtc(in, out);
}

HRESULT LayeredDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return E_NOTIMPL; }
HRESULT LayeredDataObject::DUnadvise(DWORD) { return E_NOTIMPL; }
HRESULT LayeredDataObject::EnumDAdvise(IEnumSTATDATA**) { return E_NOTIMPL; }
