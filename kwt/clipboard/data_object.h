#pragma once
// The one data object of the clipboard and of drag and drop: a list of
// formats with their media, in the order the formats were first set.
#include <windows.h>
#include <objidl.h>

#include "foundation/base.h"
#include "foundation/vector.h"
#include "kwt/com/com_object.h"

class ICopyHooks;

class DataObject : public ComObject<IDataObject> {
public:
    explicit DataObject(ICopyHooks* hooks);
    ~DataObject() override;

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override;

    // The format enumerator reads the formats through these.
    unsigned int formatCount() const { return entries.size(); }
    FORMATETC const& formatAt(unsigned int i) const { return entries[i].format; }

private:
    struct Entry {
        FORMATETC format;
        STGMEDIUM medium;
    };
    // The entry with the format's clipboard format and aspect, or null.
    Entry* find(FORMATETC const* format);
    // The entry's medium, or an error, for a request of the format.
    HRESULT check(FORMATETC const* format, Entry** found);

    vector<Entry> entries;
    Reference<ICopyHooks> hooks;
};

IDataObject* createDataObject(ICopyHooks* hooks);

// A FORMATETC with its own copy of the target device; released with
// freeFormat.
void copyFormat(FORMATETC const& from, FORMATETC* to);
void freeFormat(FORMATETC* format);

// A medium for a consumer: a private copy of a global block, a shared stream
// or storage, or a handle shared through its release object.
HRESULT copyMedium(STGMEDIUM const& from, STGMEDIUM* to);
