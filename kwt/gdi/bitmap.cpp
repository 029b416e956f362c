/*
 * Deletes the GDI bitmap an object owns and loads bitmaps from a module's resources, logging and
 * returning null when one is missing.
 */
#include "kwt/gdi/bitmap.h"

#include "foundation/stream.h"

IBitmap::~IBitmap()
{
    if (handle)
        DeleteObject(handle);
}

IBitmap* createBitmap(HBITMAP__* handle) { return new IBitmap(handle); }

IBitmap* loadBitmap(HINSTANCE__* instance, int id)
{
    HBITMAP h = LoadBitmapA(instance, MAKEINTRESOURCEA(id));
    if (!h) {
        logStream << "Bitmap not found id=" << id << endl;
        return 0;
    }
    return new IBitmap(h);
}
