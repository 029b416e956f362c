#pragma once
// The device's side of the login exchange, for the scripted peer and for
// in-memory tests: a user table, the challenge in either variant, the check
// of the client's answer, the proof and the record keys of both directions.
// It is written from the exchange's definition, apart from the client's
// login state, so that the two meet only on the wire.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CbcHmacCipher;

namespace peer {

typedef std::vector<unsigned char> Bytes;

enum class LoginVariant { Ec, Chap };

// What the device keeps per user. For the elliptic-curve variant it needs only
// the salt and the password point; the challenge response needs the password.
struct LoginUser {
    std::string name;
    std::string password;
    Bytes salt;          // 16 bytes
    Bytes passwordPoint; // 33 bytes
};

// A user with the password point computed from name, password and salt.
LoginUser makeLoginUser(const std::string& name, const std::string& password, const Bytes& salt);

struct LoginMisbehaviour {
    bool wrongProof = false;      // a proof with one byte changed
    bool shortReply = false;      // a 32-byte reply to the first message
    bool invalidPoint = false;    // a public value whose u has no curve point
    bool smallOrderPoint = false; // a public value of order 4 or 8
    bool wrappedProof = false;    // the "S=" text among other bytes
    int parityByte = -1;          // 0-255: the public value's last byte, which the client takes by its value
};

// Fills n bytes; false when the generator failed.
typedef std::function<bool(unsigned char*, size_t)> PeerRandom;

class DeviceLogin {
public:
    DeviceLogin(std::vector<LoginUser> users, LoginVariant variant,
                LoginMisbehaviour misbehaviour = LoginMisbehaviour(), PeerRandom random = PeerRandom());
    ~DeviceLogin();

    // The reply to the client's first message; empty when it is malformed, the
    // user is unknown or no random bytes could be had.
    Bytes challenge(const Bytes& firstMessage);
    // Whether the client's answer proves the password; fills the proof.
    bool checkAnswer(const Bytes& answer);
    const Bytes& proof() const { return serverProof; }

    const std::string& userName() const { return fullName; }
    const Bytes& masterSecret() const { return master; }
    // z, the shared point's u in minimal big-endian bytes, after a check.
    const Bytes& sharedSecret() const { return shared; }
    // 36 bytes: AES-128 key, then HMAC-SHA-1 key.
    Bytes sendKeyBlock() const;
    Bytes receiveKeyBlock() const;
    // Owned by the caller; null before a successful check.
    CbcHmacCipher* createSendCipher() const;
    CbcHmacCipher* createReceiveCipher() const;

private:
    struct State;
    std::vector<LoginUser> users;
    LoginVariant variant;
    LoginMisbehaviour misbehaviour;
    PeerRandom random;
    State* state;
    std::string fullName;
    Bytes master;
    Bytes shared;
    Bytes serverProof;
    bool accepted = false;
};

// The key block of one direction from a master secret, as the device derives
// it (isServer true for its own directions).
Bytes peerKeyBlock(const Bytes& master, bool isSend, bool isServer);

} // namespace peer
