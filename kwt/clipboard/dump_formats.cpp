/*
 * Writes the formats of a data object to the log by walking its enumerator one at a time; without
 * an object or an enumerator it logs nothing.
 */
#include "kwt/clipboard/dump_formats.h"

#include "foundation/stream.h"
#include "kwt/clipboard/data_object.h"

void dumpFormats(IDataObject* data)
{
    IEnumFORMATETC* formats = nullptr;
    if (!data || FAILED(data->EnumFormatEtc(DATADIR_GET, &formats)) || !formats)
        return;
    FORMATETC f;
    ULONG fetched = 0;
    while (formats->Next(1, &f, &fetched) == S_OK && fetched == 1) {
        char name[256];
        // Predefined formats such as CF_TEXT have no registered name: the result is 0, the name is
        // logged empty and the number identifies them.
        int length = GetClipboardFormatNameA(f.cfFormat, name, sizeof name);
        if (length < 0)
            length = 0;
        logStream << "clipformat=" << textref(name, static_cast<uint32_t>(length)) << " ("
                  << static_cast<unsigned int>(f.cfFormat) << "), medium=" << hex << static_cast<unsigned int>(f.tymed)
                  << dec << ", lindex=" << static_cast<int>(f.lindex)
                  << ", aspect=" << static_cast<unsigned int>(f.dwAspect) << endl;
        // Next may hand out an allocated target device, which the caller has to free.
        freeFormat(&f);
    }
    formats->Release();
}
