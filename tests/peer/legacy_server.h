#pragma once
// The device's side of the legacy session, for tests: answers the client's
// public value with its own, keys the two feedback states with the directions
// swapped, and opens and seals records. Its arithmetic is its own; only the
// group comes from the program's configuration, as it must be shared.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/crypto/feedback_rc4.h"

class LegacyServer {
public:
    struct Switches {
        bool shortValue = false; // B one byte short
        bool flipCheck = false;  // the next sealed record's check value is wrong
        bool valueFirst = false; // B goes out as soon as the link is up, before any A
    };

    LegacyServer();

    // B = g^s mod M, 248 bytes (247 with shortValue); ready before any A.
    std::vector<uint8_t> publicValue() const;
    // Takes A and keys both states; false when A is not a value of the group.
    bool acceptClientValue(const std::vector<uint8_t>& a);
    bool keyed() const { return isKeyed; }

    // Collects client bytes; opens every whole record into messages ("M2"
    // bytes). False on a check value that does not match.
    bool receive(const uint8_t* data, size_t length, std::vector<std::vector<uint8_t>>& messages);
    std::vector<uint8_t> seal(const std::vector<uint8_t>& m2);

    Switches switches;

private:
    std::vector<uint8_t> exponent;
    std::vector<uint8_t> own;
    FeedbackRc4 fromClient;
    FeedbackRc4 toClient;
    bool isKeyed = false;
    std::vector<uint8_t> pending;
};
