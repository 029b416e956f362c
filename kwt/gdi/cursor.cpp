/*
 * Loads cursors from a module's resources, which the object destroys, or from the system by name,
 * which it leaves alone.
 */
#include "kwt/gdi/cursor.h"

#include "foundation/stream.h"

ICursor::~ICursor()
{
    // Here, not in ~IIcon, so that the cursor's own destruction is used.
    destroyHandles();
}

void ICursor::destroyHandle(HICON handle)
{
    if (!shared)
        DestroyCursor(handle);
}

ICursor* loadCursor(HINSTANCE__* instance, int id)
{
    // Loaded without LR_SHARED, so the handle is this object's to destroy, hence the false below.
    HCURSOR h = (HCURSOR)LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 32, 32, LR_VGACOLOR);
    if (!h) {
        logStream << "Cursor not found instance=" << (void*)instance << ", id=" << id << endl;
        return 0;
    }
    return new ICursor(h, false);
}

ICursor* loadCursor(const char* name)
{
    HCURSOR h = LoadCursorA(0, name);
    if (!h)
        return 0;
    return new ICursor(h, true);
}
