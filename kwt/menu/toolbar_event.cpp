/*
 * Keeps the source toolbar referenced for as long as the event lives; the source may be null.
 */
#include "kwt/menu/toolbar_event.h"

#include "kwt/menu/toolbar.h"

ToolbarEvent::ToolbarEvent(IToolbar* source, unsigned int buttonId, int command)
    : source(source), buttonId(buttonId), command(command)
{
    if (source)
        source->addRef();
}

ToolbarEvent::~ToolbarEvent()
{
    if (source)
        source->release();
}
