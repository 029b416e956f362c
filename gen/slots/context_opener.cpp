/*
 * Keeps one process-wide set of window functions, which only write log lines until
 * setContextOpener swaps in others; the caller gets the earlier set back by value and can restore
 * it.
 */
#include "gen/slots/context_opener.h"

#include "kwt/winmgr/window_producer.h"
#include "foundation/stream.h"

namespace {

void logOpen(IWindowProducer* producer)
{
    logStream << "no window manager to open " << (producer ? producer->getSubtype() : string("nothing")) << endl;
}

void logClose(IWindow*) { logStream << "no window manager to close the invoking window" << endl; }

void logMessage(const string& title, const string& text) { logStream << title << ": " << text << endl; }

ContextOpener installed = {logOpen, logClose, logMessage};

} // namespace

ContextOpener setContextOpener(const ContextOpener& opener)
{
    ContextOpener previous = installed;
    installed = opener;
    return previous;
}

// A kept reference also sees later replacements.
const ContextOpener& contextOpener() { return installed; }
