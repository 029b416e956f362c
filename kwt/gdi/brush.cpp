/*
 * Makes counted brushes from a colour, a hatch style, a bitmap resource or a stock object. Each
 * maker logs a failure and returns null, so callers must check before use.
 */
#include "kwt/gdi/brush.h"

#include "foundation/stream.h"

IBrush::~IBrush()
{
    if (handle)
        DeleteObject(handle);
}

IBrush* createSolidBrush(const Color& color)
{
    HBRUSH h = CreateSolidBrush(color.value);
    if (!h) {
        logStream << "CreateSolidBrush failed error=" << (uint32_t)GetLastError() << endl;
        return 0;
    }
    return new IBrush(h);
}

IBrush* createHatchBrush(int style, const Color& color)
{
    HBRUSH h = CreateHatchBrush(style, color.value);
    if (!h) {
        logStream << "CreateHatchBrush failed error=" << (uint32_t)GetLastError() << endl;
        return 0;
    }
    return new IBrush(h);
}

IBrush* createPatternBrush(HINSTANCE__* instance, int id)
{
    // Only the low 16 bits name the resource: 0x10005 loads bitmap 5.
    HBITMAP bitmap = LoadBitmapA(instance, MAKEINTRESOURCEA(id & 0xFFFF));
    if (!bitmap) {
        logStream << "Bitmap not found id=" << id << endl;
        return 0;
    }
    HBRUSH h = CreatePatternBrush(bitmap);
    // Read before DeleteObject, which could change the error the log reports.
    const DWORD error = GetLastError();
    // The brush does not need the bitmap once made, so it goes on success and failure alike.
    DeleteObject(bitmap);
    if (!h) {
        logStream << "CreatePatternBrush failed error=" << (uint32_t)error << endl;
        return 0;
    }
    return new IBrush(h);
}

IBrush* createStockBrush(int object)
{
    HGDIOBJ h = GetStockObject(object);
    if (!h) {
        logStream << "GetStockObject failed error=" << (uint32_t)GetLastError() << endl;
        return 0;
    }
    return new IBrush((HBRUSH)h);
}
