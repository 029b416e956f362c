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
    LOGIN_CHAP_REPLY_LENGTH = LOGIN_PUBLIC_VALUE_LENGTH,                   // 33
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
    // Why the device's reply to the first message got an answer or none.
    enum AnswerResult {
        ANSWERED,
        UNUSABLE,     // this login has no usable scalar
        WRONG_LENGTH, // the reply is of neither variant's length
        BAD_VALUE,    // the device's public value is no point of the group
        WEAK_SECRET   // the shared secret would come from a tiny set
    };
    // The reason of a refusal, to be logged; null for ANSWERED.
    static const char* reason(AnswerResult result);

    // Fills out with the bytes to send back for the device's reply to the
    // first message. Any other result than ANSWERED leaves out empty and the
    // state unchanged.
    [[nodiscard]] AnswerResult answer(const unsigned char* reply, uint32_t length, vector<unsigned char>& out);
    // The same where the reason does not matter: nothing when refused.
    [[nodiscard]] vector<unsigned char> answer(const vector<unsigned char>& reply);
    [[nodiscard]] vector<unsigned char> answer(const unsigned char* reply, uint32_t length);
    // Whether the device's second reply proves the same secret; false before
    // an answer was given.
    [[nodiscard]] bool verify(const vector<unsigned char>& reply) const;
    [[nodiscard]] bool verify(const unsigned char* reply, uint32_t length) const;

    // Valid after a non-empty answer.
    const string& masterSecret() const { return master; }
    bool isEcMode() const { return ecMode; }
    const vector<unsigned char>& clientPublicValue() const { return clientPublic; }

private:
    SecureLogin(const SecureLogin&) = delete;
    SecureLogin& operator=(const SecureLogin&) = delete;

    AnswerResult answerEc(const EcCurve& curve, const unsigned char* reply, vector<unsigned char>& out);
    AnswerResult answerChap(const EcCurve& curve, const unsigned char* reply, vector<unsigned char>& out);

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
