/*
 * Builds the window of one of a card's five tools on demand and finds a producer by its tool's
 * name. A producer holds its interface, and the sniffer's also holds an action and a save doit
 * made in the constructor and handed to each window it creates. The sniffer's request refers back
 * to the card, so the card's own count cannot show when nobody outside uses it; release() and
 * cardReferencesInCycle() let the card find that out.
 */
#include "plugins/wavor2/tool_producers.h"

#include <string.h>

#include "plugins/wavor2/sniffer_records.h"
#include "plugins/wavor2/sniffer_window.h"
#include "plugins/wavor2/snooper_window.h"
#include "plugins/wavor2/support/ostream.h"
#include "plugins/wavor2/tool_window.h"

WAVOR2_BEGIN

namespace {
// Indexed by ToolKind, so the order must follow the enum.
const char* const NAMES[TOOL_COUNT] = {"scan", "align", "freq", "sniff", "snoop"};

const unsigned int SNIFFER_PATH[] = {88, 9, OLDER_PATH_END};
const unsigned int SNIFFER_PERIOD_MS = 1000;
const unsigned int SNIFFER_START = 1, SNIFFER_STOP = 2, SNIFFER_POLL = 4;
const unsigned int COMMAND_FLAG = 1;
} // namespace

ToolProducer::ToolProducer(ToolKind kind, IObject* interface)
    : kind(kind), interface(interface), startFlag(0), refcnt(0), sniffAction(nullptr), sniffSave(nullptr)
{
    if (interface)
        interface->acquire();
    if (kind == TOOL_SNIFF)
        makeSnifferAction();
}

ToolProducer::~ToolProducer()
{
    if (sniffSave)
        sniffSave->release();
    if (sniffAction)
        sniffAction->release();
    if (interface)
        interface->release();
}

void ToolProducer::makeSnifferAction()
{
    sniffAction = createObjectAction(new SnifferRequest(interface), new SnifferCounters, SNIFFER_PATH);
    if (sniffAction) {
        sniffAction->acquire();
        sniffAction->setPeriod(SNIFFER_PERIOD_MS);
        sniffAction->setStartCommand(SNIFFER_START, COMMAND_FLAG);
        sniffAction->setStopCommand(SNIFFER_STOP, COMMAND_FLAG);
        sniffAction->setPollCommand(SNIFFER_POLL, COMMAND_FLAG);
    }
    sniffSave = createDoit(new PacketSaveRequest, SNIFFER_PATH, SNIFFER_SAVE_COMMAND);
    if (sniffSave)
        sniffSave->acquire();
}

int ToolProducer::cardReferencesInCycle() const
{
    int references = interface ? 1 : 0;
    if (!sniffAction || sniffAction->getRefcnt() != 1)
        return references;
    IObject* request = sniffAction->request();
    // Counts the request's reference only when the action is its one holder and this producer is
    // the action's. An idle sniffer thus gives 1 + 1 = 2; if anything else holds the action, the
    // result stays 1. The downcast relies on makeSnifferAction having put a SnifferRequest there.
    if (request && request->getRefcnt() == 1 && static_cast<SnifferRequest*>(request)->card() == interface)
        ++references;
    return references;
}

void ToolProducer::release()
{
    if (countedRelease(refcnt)) {
        delete this;
        return;
    }
    if (refcnt == 1 && interface) {
        // The pair leaves the card's count unchanged; it is there to run the card's own release(),
        // which does the check.
        interface->acquire();
        interface->release();
    }
}

IBase* ToolProducer::createWindow(IBase* parent)
{
    // Taken before the kind is looked at, so one arming serves one window and cannot start a later
    // one.
    const bool start = takeStartFlag();
    if (kind == TOOL_SCAN)
        return createToolWindow(SCAN_WINDOW, parent, interface, start);
    if (kind == TOOL_FREQ)
        return createToolWindow(FREQUENCY_USAGE_WINDOW, parent, interface, start);
    if (kind == TOOL_ALIGN)
        return createToolWindow(ALIGNMENT_WINDOW, parent, interface, false);
    if (kind == TOOL_SNOOP)
        return createSnooperWindow(parent, interface);
    if (kind == TOOL_SNIFF)
        return createSnifferWindow(parent, sniffAction, sniffSave, interface);
    return nullptr;
}

const char* ToolProducer::getName() { return NAMES[kind]; }

unsigned int ToolProducer::getObjectId() { return interface ? interface->getID() : 0xFFFFFFFFu; }

void ToolProducer::armStartOnOpen()
{
    if (kind == TOOL_SCAN || kind == TOOL_FREQ)
        startFlag = 1;
}

bool ToolProducer::takeStartFlag()
{
    bool armed = startFlag != 0;
    startFlag = 0;
    return armed;
}

ToolProducer* findToolProducer(IObject* interface, const char* name)
{
    // The pointer passes through void*, so the card must answer with its ToolProducers subobject
    // exactly. A null interface or name skips the loop and ends at the error line.
    ToolProducers* card = interface ? static_cast<ToolProducers*>(interface->cast(TOOL_PRODUCERS_CAST)) : nullptr;
    for (int k = 0; card && name && k < TOOL_COUNT; ++k)
        if (strcmp(name, NAMES[k]) == 0)
            return card->toolProducer(static_cast<ToolKind>(k));
    logStream() << "ERROR: wrong wlan subtype" << endl;
    return nullptr;
}

WAVOR2_END
