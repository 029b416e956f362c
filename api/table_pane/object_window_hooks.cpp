/*
 * Routes requests to open an object or its comment to one process-wide pair of calls; a null
 * object is dropped before anything is called or logged.
 */
#include "api/table_pane/object_window_hooks.h"

#include "api/object/object.h"
#include "foundation/stream.h"

namespace {
ObjectWindowHooks installed;
}

// Both calls change together, so a null member in hooks uninstalls that call; passing the answer
// back restores the earlier pair.
ObjectWindowHooks setObjectWindowHooks(const ObjectWindowHooks& hooks)
{
    ObjectWindowHooks previous = installed;
    installed = hooks;
    return previous;
}

void openObjectWindow(IObject* object)
{
    if (!object)
        return;
    if (installed.openWindow)
        installed.openWindow(object);
    else
        logStream << "no object window for " << object->getName() << endl;
}

void openObjectComment(IObject* object)
{
    if (!object)
        return;
    if (installed.openCommentFor)
        installed.openCommentFor(object);
    else
        logStream << "no comment editor for " << object->getName() << endl;
}
