/*
 * Gives out copies of a data object's formats in stored order and keeps that object alive while
 * the enumerator exists.
 */
#pragma once
// Walks the formats of a data object for EnumFormatEtc.
#include <windows.h>
#include <objidl.h>

#include "kwt/com/com_object.h"

class DataObject;

class FormatEnumerator : public ComObject<IEnumFORMATETC> {
public:
    FormatEnumerator(DataObject* data, unsigned int position);
    ~FormatEnumerator() override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override;

private:
    // Counted by hand: AddRef in the constructor, Release in the destructor.
    DataObject* data;
    // Index of the next format to give out; equals the format count at the end.
    unsigned int position;
};
