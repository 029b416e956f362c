#pragma once
// One test's control connection and everything it owns: its data ports, the
// links the client made to them, what arrived on them, and the behaviour and
// answer rules it set. Commands are text lines; each gets one answer line.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/peer/behaviour.h"
#include "tests/peer/transport.h"

namespace peer {

class Session {
public:
    explicit Session(int controlFd);
    ~Session();

    // Control bytes arrived; answers false when the peer is to stop.
    bool onControl(const char* data, size_t length);
    void accept(int listenerFd);
    void onLinkReadable(Link& link);
    // Answers waits that are met or out of time.
    void checkWait(Clock::time_point now);
    Clock::time_point nextDeadline() const;

    int control;
    bool gone = false;
    std::vector<int> listeners;
    std::vector<std::unique_ptr<Link>> links;

private:
    bool command(const std::string& line);
    void reply(const std::string& line);
    Link* newest();
    void onFrame(Link& link, uint32_t channel, const uint8_t* data, size_t length);
    void onMessage(Link& link, const Bytes& m2);

    struct Wait {
        std::string what;
        size_t count = 0;
        Clock::time_point deadline;
    };

    std::string lineBuffer;
    Behaviour behaviour;
    std::map<uint32_t, Rule> rules;
    std::vector<int> fillers;
    Bytes received;
    std::vector<Bytes> messages;
    size_t accepted = 0;
    size_t closedByClient = 0;
    Wait wait;
};

std::string toHex(const Bytes& bytes);
bool fromHex(const std::string& text, Bytes& out);

} // namespace peer
