/*
 * Keeps the table of neighbours and decides when discovery runs. Each parsed answer updates a
 * known neighbour or adds a new one, while the first and last subscribers start and stop the
 * scanning that a derived class provides.
 */
#include "net/discovery/discovery_service.h"

DiscoveryService::DiscoveryService() : MessageHandlerBase(SERVICE_DISCOVERY) {}

DiscoveryService::~DiscoveryService() {}

DiscoveryService::AnswerResult DiscoveryService::takeAnswer(const unsigned char* data, uint32_t size,
                                                            const NeighbourSource& source)
{
    DiscoveryReply reply;
    if (!parseDiscoveryReply(data, size, reply))
        return ANSWER_SKIPPED;
    nv::message neighbour;
    if (!buildNeighbour(reply, source, neighbour))
        return ANSWER_NO_MAC;
    // An id of 0 is treated as not found, so repeated answers update one entry.
    uint32_t id = findNeighbour(objects, neighbour);
    if (id)
        setObject(id, neighbour);
    else
        addObject(neighbour);
    return ANSWER_TAKEN;
}

void DiscoveryService::forgetNeighbours()
{
    // Fetches begin() afresh each time, because removing an entry may invalidate an iterator.
    while (!objects.empty())
        removeObject(objects.begin()->key);
}

nv::message DiscoveryService::onCommand(const nv::message& request, uint32_t command)
{
    if (command != CMD_REFRESH)
        return MessageHandlerBase::onCommand(request, command);
    refresh();
    return nv::message();
}

void DiscoveryService::onFirstSubscriber() { startScanning(); }

void DiscoveryService::onLastSubscriber() { stopScanning(); }

// Does nothing here, so the table also works without a network.
void DiscoveryService::startScanning() {}

void DiscoveryService::stopScanning() {}

void DiscoveryService::refresh() { forgetNeighbours(); }
