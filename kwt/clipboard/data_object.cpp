/*
 * Stores formats with their media and serves them to consumers. SetData takes over or copies a
 * medium and files it under its format. GetData looks it up through check and find and gives out a
 * copy or a shared reference made by copyMedium, so the stored medium stays the object's own until
 * it is replaced or the object dies. The hooks are used only at the end, to report that data was
 * released.
 */
#include "kwt/clipboard/data_object.h"

#include <string.h>

#include "kwt/clipboard/clipboard_data.h"
#include "kwt/clipboard/copy_hooks.h"
#include "kwt/clipboard/format_enumerator.h"

DataObject::DataObject(ICopyHooks* h) : ComObject<IDataObject>(IID_IDataObject), hooks(h) {}

DataObject::~DataObject()
{
    for (unsigned int i = 0; i < entries.size(); ++i) {
        ReleaseStgMedium(&entries[i].medium);
        freeFormat(&entries[i].format);
    }
    // An object that never took data, as when the copy hook had nothing to put in, goes without a
    // report.
    if (!entries.empty() && hooks)
        hooks->dataReleased();
}

// The index, medium type and target device are not compared, so the list holds at most one entry
// per clipboard format and aspect.
DataObject::Entry* DataObject::find(FORMATETC const* format)
{
    for (unsigned int i = 0; i < entries.size(); ++i) {
        FORMATETC const& f = entries[i].format;
        if (f.cfFormat == format->cfFormat && f.dwAspect == format->dwAspect)
            return &entries[i];
    }
    return nullptr;
}

HRESULT DataObject::check(FORMATETC const* format, Entry** found)
{
    if (!format)
        return E_INVALIDARG;
    Entry* entry = find(format);
    if (!entry)
        return E_NOTIMPL;
    // The request must include the stored medium type: for a stored TYMED_HGLOBAL (1), a request
    // of 5 (with TYMED_ISTREAM, 4) passes and 4 alone fails.
    if ((format->tymed & entry->medium.tymed) != entry->medium.tymed)
        return DV_E_TYMED;
    *found = entry;
    return S_OK;
}

HRESULT DataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!medium)
        return E_INVALIDARG;
    Entry* entry = nullptr;
    HRESULT result = check(format, &entry);
    if (FAILED(result))
        return result;
    return copyMedium(entry->medium, medium);
}

HRESULT DataObject::QueryGetData(FORMATETC* format)
{
    Entry* entry = nullptr;
    return check(format, &entry);
}

HRESULT DataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (!format || !medium)
        return E_INVALIDARG;
    STGMEDIUM taken;
    // With release set the medium changes owner without a copy; otherwise the caller keeps its
    // own. A failed copy returns here, before the old entry is touched.
    if (release) {
        taken = *medium;
    } else if (FAILED(copyMedium(*medium, &taken))) {
        return E_NOTIMPL;
    }
    Entry* entry = find(format);
    if (entry) {
        ReleaseStgMedium(&entry->medium);
        entry->medium = taken;
        return S_OK;
    }
    Entry added;
    copyFormat(*format, &added.format);
    added.medium = taken;
    entries.add(added);
    return S_OK;
}

HRESULT DataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out)
{
    if (!out)
        return E_POINTER;
    if (direction != DATADIR_GET) {
        *out = nullptr;
        return E_NOTIMPL;
    }
    *out = new FormatEnumerator(this, 0);
    return S_OK;
}

HRESULT DataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }
HRESULT DataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) { return E_NOTIMPL; }
HRESULT DataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return E_NOTIMPL; }
HRESULT DataObject::DUnadvise(DWORD) { return E_NOTIMPL; }
HRESULT DataObject::EnumDAdvise(IEnumSTATDATA**) { return E_NOTIMPL; }

IDataObject* createDataObject(ICopyHooks* hooks) { return new DataObject(hooks); }

void copyFormat(FORMATETC const& from, FORMATETC* to)
{
    *to = from;
    // The assignment alone would share the other owner's target device, and freeFormat would then
    // free memory it does not own.
    if (!from.ptd)
        return;
    to->ptd = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(from.ptd->tdSize));
    if (to->ptd)
        memcpy(to->ptd, from.ptd, from.ptd->tdSize);
}

void freeFormat(FORMATETC* format)
{
    if (format->ptd)
        CoTaskMemFree(format->ptd);
    format->ptd = nullptr;
}

static HGLOBAL duplicateBlock(HGLOBAL block)
{
    void* from = GlobalLock(block);
    if (!from)
        return nullptr;
    SIZE_T size = GlobalSize(block);
    // A block of no bytes has nothing to hand a consumer.
    HGLOBAL copy = size ? copyToGlobal(from, size) : nullptr;
    GlobalUnlock(block);
    return copy;
}

// ReleaseStgMedium on the result must undo just what is taken here: a block without a release
// object is duplicated, streams and storages gain a reference, and so does a release object where
// there is one. Other handles without a release object are refused. On failure the target is left
// unwritten.
HRESULT copyMedium(STGMEDIUM const& from, STGMEDIUM* to)
{
    STGMEDIUM copy = from;
    if (from.tymed == TYMED_HGLOBAL && !from.pUnkForRelease) {
        copy.hGlobal = duplicateBlock(from.hGlobal);
        if (!copy.hGlobal)
            return E_OUTOFMEMORY;
    } else if (from.tymed == TYMED_ISTREAM || from.tymed == TYMED_ISTORAGE) {
        if (from.tymed == TYMED_ISTREAM && from.pstm)
            from.pstm->AddRef();
        if (from.tymed == TYMED_ISTORAGE && from.pstg)
            from.pstg->AddRef();
        if (from.pUnkForRelease)
            from.pUnkForRelease->AddRef();
    } else if (!from.pUnkForRelease) {
        return E_OUTOFMEMORY;
    } else {
        from.pUnkForRelease->AddRef();
    }
    *to = copy;
    return S_OK;
}
