#pragma once
// The neighbour table as a client-side service under id 3: answers become
// neighbour objects, subscribers start and stop the scanning, command 1
// refreshes. The sockets and the scan cycle belong to the system side.
#include "net/discovery/neighbour.h"
#include "net/service/message_handler_base.h"

class DiscoveryService : public MessageHandlerBase {
public:
    enum : uint32_t { CMD_REFRESH = 1 };
    enum AnswerResult { ANSWER_SKIPPED, ANSWER_TAKEN, ANSWER_NO_MAC };

    DiscoveryService();
    ~DiscoveryService() override;

    // One datagram. An invalid one is skipped; one without a proper MAC
    // address ends the caller's reading pass.
    [[nodiscard]] AnswerResult takeAnswer(const unsigned char* data, uint32_t size, const NeighbourSource& source);
    // Removes every neighbour, so that each subscriber hears of each removal.
    void forgetNeighbours();

    nv::message onCommand(const nv::message& request, uint32_t command) override;
    void onFirstSubscriber() override;
    void onLastSubscriber() override;

protected:
    virtual void startScanning();
    virtual void stopScanning();
    virtual void refresh();
};
