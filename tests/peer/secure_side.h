#pragma once
// The device's secure side of one link on channel 6: answers the client's
// first message with its challenge, checks the answer and proves itself, then
// opens the client's sealed records and seals its own, with the record keys of
// the device's directions. The login's arithmetic is the device's own
// (peer_login); the record form is written here, apart from the client's.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/peer/peer_login.h"
#include "tests/peer/side_switches.h"

class CbcHmacCipher;

namespace peer {

class SecureSide {
public:
    // switches stay the session's and are read live.
    SecureSide(const std::vector<LoginUser>& users, SideSwitches& switches, SideEvents events);
    ~SecureSide();

    // One whole channel-6 frame from the client.
    void onFrame(const uint8_t* data, size_t length);
    // Seals each message as a record and sends them all in one piece; false
    // before the login holds.
    bool sendMessages(const std::vector<Bytes>& m2s, int delayMs = 0);
    bool established() const { return state == ESTABLISHED; }

private:
    enum State { FIRST, ANSWER, ESTABLISHED, FAILED };

    void onFirst(const Bytes& first);
    void onAnswer(const Bytes& answer);
    void onRecordBytes(const uint8_t* data, size_t length);
    Bytes seal(const Bytes& m2);

    std::vector<LoginUser> users;
    SideSwitches& switches;
    SideEvents events;
    State state = FIRST;
    SideSwitches::Login variant = SideSwitches::EC;
    std::unique_ptr<DeviceLogin> login;
    std::unique_ptr<CbcHmacCipher> sealer;
    std::unique_ptr<CbcHmacCipher> opener;
    Bytes pending;
    Bytes opened; // the record just opened, its block kept for the next
    std::random_device random;
};

} // namespace peer
