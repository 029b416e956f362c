#include "app/start/program_icon.h"

#include "kwt/app/program_instance.h"
#include "kwt/gdi/icon.h"

IIcon* programIcon()
{
    // A load reads the resource for four sizes; the second window class
    // takes the handles the first one made.
    static Reference<IIcon> icon(loadIcon(programInstance, 100));
    return icon.get();
}
