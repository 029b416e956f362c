/*
 * Hands out the ids of four named clipboard formats, each kept in a static of its own function and
 * registered by name on the first call.
 */
#include "kwt/clipboard/clipboard_formats.h"

#include <windows.h>

static unsigned int registered(unsigned int* format, const char* name)
{
    // Zero is not a valid id, so a failed registration is tried again on the next call.
    if (!*format)
        *format = RegisterClipboardFormatA(name);
    return *format;
}

unsigned int getSourceFormat()
{
    static unsigned int format;
    return registered(&format, "Zorvel DataSource");
}

unsigned int getTargetFormat()
{
    static unsigned int format;
    return registered(&format, "Zorvel DataTarget");
}

unsigned int getDropEffectFormat()
{
    static unsigned int format;
    return registered(&format, "Preferred DropEffect");
}

unsigned int getShellDragLoopFormat()
{
    static unsigned int format;
    return registered(&format, "InShellDragLoop");
}
