#pragma once
// The computation behind the login exchange: the first message, the answer to
// the device's challenge in either variant (password-authenticated elliptic
// curve, or elliptic-curve Diffie-Hellman followed by MS-CHAPv2), the check of
// the device's proof and the master secret that the record keys come from.
// The transport, time-outs and record keys belong to the session.
#include "foundation/string.h"
#include "foundation/vector.h"
#include "net/crypto/bigint.h"

class EcCurve;

enum {
    LOGIN_RANDOM_LENGTH = 32,
    LOGIN_PUBLIC_VALUE_LENGTH = 33,
    LOGIN_SALT_LENGTH = 16,
    LOGIN_EC_REPLY_LENGTH = LOGIN_PUBLIC_VALUE_LENGTH + LOGIN_SALT_LENGTH, // 49
    LOGIN_CHAP_REPLY_LENGTH = LOGIN_PUBLIC_VALUE_LENGTH,                    // 33
    LOGIN_EC_ANSWER_LENGTH = 32,
    LOGIN_CHAP_ANSWER_LENGTH = 24
};

class SecureLogin {
public:
    // random: LOGIN_RANDOM_LENGTH bytes, the private scalar in big-endian.
    SecureLogin(const string& userName, const string& password, const unsigned char* random);
    ~SecureLogin();

    // False when the random bytes gave a scalar whose public value is the
    // point at infinity; such a login answers nothing.
    bool isUsable() const { return usable; }

    // The user name as typed, a zero byte, the client public value.
    vector<unsigned char> firstMessage() const;
    // The bytes to send back for the device's reply to the first message, or
    // nothing when the reply is not acceptable (the state is then unchanged).
    vector<unsigned char> answer(const vector<unsigned char>& reply);
    vector<unsigned char> answer(const unsigned char* reply, uint32_t length);
    // Whether the device's second reply proves the same secret; false before
    // an answer was given.
    bool verify(const vector<unsigned char>& reply) const;
    bool verify(const unsigned char* reply, uint32_t length) const;

    // Valid after a non-empty answer.
    const string& masterSecret() const { return master; }
    bool isEcMode() const { return ecMode; }
    const vector<unsigned char>& clientPublicValue() const { return clientPublic; }

private:
    SecureLogin(const SecureLogin&) = delete;
    SecureLogin& operator=(const SecureLogin&) = delete;

    bool answerEc(const EcCurve& curve, const unsigned char* reply, vector<unsigned char>& out);
    bool answerChap(const EcCurve& curve, const unsigned char* reply, vector<unsigned char>& out);

    string userName;
    string password;
    BigInt privateScalar;
    vector<unsigned char> clientPublic;
    bool ecMode;
    string expectedProof;
    string master;
    bool usable;
};

// Fills length bytes from a cryptographic generator; false when it failed.
typedef bool (*LoginRandomSource)(void* buffer, uint32_t length);

// A login over fresh random bytes from the system's generator (or the given
// source); null when no unpredictable scalar could be had, so that no session
// starts with guessable keys.
SecureLogin* createSecureLogin(const string& userName, const string& password, LoginRandomSource random = nullptr);

// The user name up to its first plus sign; the rest carries login options.
string baseUserName(const string& userName);
// SHA-256(salt | SHA-256(base user name | ":" | password)), 32 bytes.
string passwordDigest(const string& userName, const string& password, const unsigned char* salt);
// The 33-byte encoding of digest * G: what the device keeps instead of the
// password.
vector<unsigned char> passwordPublicValue(const string& digest);
