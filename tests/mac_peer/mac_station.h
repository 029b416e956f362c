#pragma once
// One device station of the layer-2 transport, for tests: answers session
// starts, takes the client's data in order and acknowledges it, sends its
// own stream in segments and resends them until they are acknowledged.
// Switches make it ignore session starts, lose, duplicate or reorder the
// client's data, lose acknowledgements or its own segments, or never
// acknowledge. Its datagram code is its own, apart from the client's.
#include <netinet/in.h>
#include <stdint.h>

#include <string>
#include <vector>

uint64_t monotonicMs();

class MacStation {
public:
    MacStation(int udp, const std::string& mac);

    void readDatagrams();
    // Resends what waits for its acknowledgement.
    void tick(uint64_t now);
    // The stream from the client goes to fd (or is only kept, with -1).
    void setRelay(int fd) { relay = fd; }
    // Stream bytes for the client.
    void sendStream(const uint8_t* data, size_t n);
    // Answers one control line without the "mac " prefix.
    std::string command(const std::string& line);

private:
    struct Seen {
        uint8_t type;
        uint32_t sequence;
        size_t length;
        uint64_t ms;
        uint32_t to; // destination IPv4 address, network order
    };

    void handle(const std::vector<uint8_t>& d, const sockaddr_in& from, uint32_t to);
    void takeData(const std::vector<uint8_t>& d);
    void sendDatagram(uint8_t type, uint32_t sequence, const uint8_t* payload, size_t n);
    void sendSegments(bool all);

    int udp;
    uint8_t mac[6];
    uint64_t started;

    bool active = false;
    uint8_t client[6] = {};
    uint16_t session = 0;
    uint16_t clientPort = 0;
    uint32_t recvSeq = 0;
    uint32_t ackedSeq = 0;    // stream offset of out[0]
    std::vector<uint8_t> out; // our stream from ackedSeq on
    size_t inFlight = 0;      // bytes of out sent and not acknowledged
    uint64_t resendAt = 0;
    std::vector<uint8_t> received;
    std::vector<Seen> seen;
    std::vector<uint8_t> held; // a data datagram kept back to reorder
    int accepted = 0;
    int ignored = 0;
    int resends = 0;
    int relay = -1;

    // Switches.
    int ignoreStarts = 0;
    int noAck = 0;
    int dropAcks = 0;
    int dropData = 0;
    int duplicate = 0;
    int reorder = 0;
    int loseOwn = 0;
};
