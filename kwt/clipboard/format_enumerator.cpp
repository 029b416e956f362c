/*
 * Walks a data object's formats by index, reading them live from the object, so a format added
 * during the walk is still reached. Clones share the object but keep their own position.
 */
#include "kwt/clipboard/format_enumerator.h"

#include "kwt/clipboard/data_object.h"

FormatEnumerator::FormatEnumerator(DataObject* d, unsigned int p)
    : ComObject<IEnumFORMATETC>(IID_IEnumFORMATETC), data(d), position(p)
{
    data->AddRef();
}

FormatEnumerator::~FormatEnumerator() { data->Release(); }

HRESULT FormatEnumerator::Next(ULONG count, FORMATETC* formats, ULONG* fetched)
{
    unsigned int total = data->formatCount();
    if (count == 0 || position >= total || !formats)
        return S_FALSE;
    // Without fetched, a caller asking for several could not tell how many were filled in.
    if (count > 1 && !fetched)
        return S_FALSE;
    ULONG n = 0;
    while (n < count && position < total)
        copyFormat(data->formatAt(position++), &formats[n++]);
    if (fetched)
        *fetched = n;
    return S_OK;
}

HRESULT FormatEnumerator::Skip(ULONG count)
{
    unsigned int total = data->formatCount();
    // With 5 formats and position 3, Skip(2) moves to the end; Skip(3) returns S_FALSE and stays
    // at 3.
    if (count > total - position)
        return S_FALSE;
    position += count;
    return S_OK;
}

HRESULT FormatEnumerator::Reset()
{
    position = 0;
    return S_OK;
}

HRESULT FormatEnumerator::Clone(IEnumFORMATETC** out)
{
    if (!out)
        return E_POINTER;
    *out = new FormatEnumerator(data, position);
    return S_OK;
}
