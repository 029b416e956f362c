/*
 * Ends the process on fatal errors, directly or through a replaceable handler, after recording the
 * text in fatalMessage.
 */
#include "foundation/base.h"

#include "foundation/hook.h"
#include "foundation/platform.h"

#include <stdlib.h>
#include <string.h>

const char* volatile fatalMessage = nullptr;

namespace {

void writeStopText(const char* message)
{
    platformWrite(PLATFORM_STDERR, message, static_cast<uint32_t>(strlen(message)));
    platformWrite(PLATFORM_STDERR, "\n", 1);
}

void defaultFatalStopHandler(const char* message)
{
    writeStopText(message);
    abort();
}

FatalStopHandler fatalStopHandler = defaultFatalStopHandler;

} // namespace

void fatalStop(const char* message)
{
    // Only the pointer is kept, so the text must stay valid until the process is gone.
    fatalMessage = message;
    writeStopText(message);
    abort();
}

void fatalStopReport(const char* message)
{
    fatalMessage = message;
    fatalStopHandler(message);
    abort();
}

FatalStopHandler setFatalStopHandler(FatalStopHandler handler)
{
    // Null becomes the default handler, so fatalStopReport can call the pointer unchecked.
    return exchangeHook(fatalStopHandler, handler ? handler : defaultFatalStopHandler);
}

void* heapBlockEnd(const void* block)
{
    if (!block)
        return nullptr;
    return const_cast<char*>(static_cast<const char*>(block)) + platformBlockSize(block);
}

// The C++ runtime calls this by name for a pure virtual call.
extern "C" void __cxa_pure_virtual() { fatalStop("pure virtual function called"); }
