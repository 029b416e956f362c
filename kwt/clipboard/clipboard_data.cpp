/*
 * Moves raw bytes in and out of a data object as global memory blocks. Writing goes through
 * copyToGlobal, whose new block setData passes on to the object; reading asks the object for a
 * medium, copies from its block and releases it. Requests are built with globalFormat on both
 * sides, so what one stores the other can find.
 */
#include "kwt/clipboard/clipboard_data.h"

#include <string.h>

#include "foundation/stream.h"

FORMATETC globalFormat(unsigned int format)
{
    FORMATETC f;
    f.cfFormat = static_cast<CLIPFORMAT>(format);
    f.ptd = nullptr;
    f.dwAspect = DVASPECT_CONTENT;
    f.lindex = -1;
    f.tymed = TYMED_HGLOBAL;
    return f;
}

HGLOBAL copyToGlobal(const void* bytes, SIZE_T size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
    if (!block)
        return nullptr;
    // GlobalAlloc gives a movable block of size 0 no memory to lock, so an empty block is returned
    // without locking.
    if (size) {
        void* to = GlobalLock(block);
        if (!to) {
            GlobalFree(block);
            return nullptr;
        }
        memcpy(to, bytes, size);
        GlobalUnlock(block);
    }
    return block;
}

bool setData(IDataObject* data, unsigned int format, void* bytes, unsigned int size)
{
    HGLOBAL block = copyToGlobal(bytes, size);
    if (!block)
        return false;
    FORMATETC f = globalFormat(format);
    STGMEDIUM medium;
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    medium.pUnkForRelease = nullptr;
    // TRUE passes ownership on success only; after a failure the block is still ours to free.
    if (FAILED(data->SetData(&f, &medium, TRUE))) {
        logStream << "SetData failed" << endl;
        GlobalFree(block);
        return false;
    }
    return true;
}

bool hasData(IDataObject* data, unsigned int format)
{
    FORMATETC f = globalFormat(format);
    return SUCCEEDED(data->QueryGetData(&f));
}

bool getData(IDataObject* data, unsigned int format, void* medium)
{
    FORMATETC f = globalFormat(format);
    return SUCCEEDED(data->GetData(&f, static_cast<STGMEDIUM*>(medium)));
}

bool getData(IDataObject* data, unsigned int format, void* bytes, unsigned int size)
{
    STGMEDIUM medium;
    if (!getData(data, format, &medium))
        return false;
    bool done = false;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        // The block may be larger than asked: with size 4, one of 16 bytes gives its first 4,
        // while one of 2 gives false and leaves the caller's bytes untouched.
        SIZE_T have = GlobalSize(medium.hGlobal);
        if (have >= size) {
            void* from = GlobalLock(medium.hGlobal);
            if (from) {
                memcpy(bytes, from, size);
                GlobalUnlock(medium.hGlobal);
                done = true;
            }
        }
    }
    ReleaseStgMedium(&medium);
    return done;
}
