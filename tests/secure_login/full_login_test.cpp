// Whole logins in memory: the client's login state against the device's side
// of the exchange, in both variants, with matching record keys.
#include "net/crypto/cbc_hmac_cipher.h"
#include "net/record_keys.h"
#include "net/secure_login.h"
#include "tests/crypto/hex.h"
#include "tests/support/foundation_bytes.h"
#include "tests/peer/peer_login.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

using peer::DeviceLogin;
using peer::LoginMisbehaviour;
using peer::LoginVariant;

vector<unsigned char> toVector(const Bytes& b) { return vector<unsigned char>(b.data(), b.data() + b.size()); }

// The accounts cover an ordinary, an empty and a 300-byte password. Names and passwords have to
// agree with the rows in cases, and the 'q' string with longPassword.
std::vector<peer::LoginUser> users()
{
    return {peer::makeLoginUser("admin", "secret", pattern(16, 11)),
            peer::makeLoginUser("operator", "", pattern(16, 12)),
            peer::makeLoginUser("long", std::string(300, 'q'), pattern(16, 13))};
}

// The generator sits behind a shared_ptr so that copies of the returned function draw from one
// stream; with a generator held by value, each copy would replay the same bytes. The output of
// mt19937 is fixed by the C++ standard, so a seed gives the same bytes on each platform.
peer::PeerRandom seeded(unsigned seed)
{
    auto rng = std::make_shared<std::mt19937>(seed);
    return [rng](unsigned char* out, size_t n) {
        for (size_t k = 0; k < n; ++k)
            out[k] = static_cast<unsigned char>((*rng)());
        return true;
    };
}

// The flags follow the order of the exchange. run stops at the first step that fails, so the later
// flags keep their false.
struct Outcome {
    bool answered = false;
    bool deviceAccepted = false;
    bool clientVerified = false;
};

// Owns both ends of a finished exchange, so a test can go on to compare their secrets, ask for the
// proof again or create ciphers.
struct Login {
    std::unique_ptr<SecureLogin> client;
    std::unique_ptr<DeviceLogin> device;
    Outcome outcome;
};

// Plays one login by passing each message straight to the other side: first message, challenge,
// answer, check, proof, verify. The one seed feeds both the client's 32 bytes and the device's
// random source, so a run can be repeated exactly.
Login run(LoginVariant variant, const char* user, const char* password, LoginMisbehaviour m, unsigned seed)
{
    Login l;
    Bytes r = pattern(32, seed);
    l.client.reset(new SecureLogin(user, password, r.data()));
    l.device.reset(new DeviceLogin(users(), variant, m, seeded(seed)));
    Bytes reply = l.device->challenge(toBytes(l.client->firstMessage()));
    vector<unsigned char> answer = l.client->answer(toVector(reply));
    // An empty answer is how the client refuses the device's reply, and the device is then not
    // asked to check anything.
    l.outcome.answered = !answer.empty();
    if (!l.outcome.answered)
        return l;
    l.outcome.deviceAccepted = l.device->checkAnswer(toBytes(answer));
    // The proof is requested only from a device that accepted the answer, so clientVerified can
    // never be true without deviceAccepted.
    if (l.outcome.deviceAccepted)
        l.outcome.clientVerified = l.client->verify(toVector(l.device->proof()));
    return l;
}

struct Case {
    const char* what;
    LoginVariant variant;
    const char* user;
    const char* password;
    LoginMisbehaviour misbehaviour;
    bool answered, accepted, verified;
};

// Takes a pointer to member, so one helper can switch on whichever flag a row names while the
// others keep their defaults.
LoginMisbehaviour only(bool LoginMisbehaviour::*flag)
{
    LoginMisbehaviour m;
    m.*flag = true;
    return m;
}

// A device value whose last byte is neither 0 nor 1 stands for p - r.
LoginMisbehaviour parityByte(int value)
{
    LoginMisbehaviour m;
    m.parityByte = value;
    return m;
}

const LoginMisbehaviour fair;
// Must stay above cases, which stores its c_str(): objects in one source file are initialised from
// top to bottom, and the pointer is good only while this string exists unchanged.
const std::string longPassword(300, 'q');

// The three expected flags show how far each login gets. A wrong password still yields an answer,
// which the device then refuses: true, false, false. A short reply or a bad point stops the client
// before it answers, and a wrong proof fails only the last step. The "admin+ct80w" rows log in
// with the password of "admin", as the device has no account under the longer name.
const Case cases[] = {
    {"ec", LoginVariant::Ec, "admin", "secret", fair, true, true, true},
    {"chap", LoginVariant::Chap, "admin", "secret", fair, true, true, true},
    {"ec plus name", LoginVariant::Ec, "admin+ct80w", "secret", fair, true, true, true},
    {"chap plus name", LoginVariant::Chap, "admin+ct80w", "secret", fair, true, true, true},
    {"ec empty password", LoginVariant::Ec, "operator", "", fair, true, true, true},
    {"chap long password", LoginVariant::Chap, "long", longPassword.c_str(), fair, true, true, true},
    {"ec wrong password", LoginVariant::Ec, "admin", "secreT", fair, true, false, false},
    {"chap wrong password", LoginVariant::Chap, "admin", "secreT", fair, true, false, false},
    {"ec wrong proof", LoginVariant::Ec, "admin", "secret", only(&LoginMisbehaviour::wrongProof), true, true, false},
    {"chap wrong proof", LoginVariant::Chap, "admin", "secret", only(&LoginMisbehaviour::wrongProof), true, true,
     false},
    {"chap wrapped proof", LoginVariant::Chap, "admin", "secret", only(&LoginMisbehaviour::wrappedProof), true, true,
     true},
    {"ec short reply", LoginVariant::Ec, "admin", "secret", only(&LoginMisbehaviour::shortReply), false, false, false},
    {"chap short reply", LoginVariant::Chap, "admin", "secret", only(&LoginMisbehaviour::shortReply), false, false,
     false},
    {"ec invalid point", LoginVariant::Ec, "admin", "secret", only(&LoginMisbehaviour::invalidPoint), false, false,
     false},
    {"chap invalid point", LoginVariant::Chap, "admin", "secret", only(&LoginMisbehaviour::invalidPoint), false, false,
     false},
    {"ec small order", LoginVariant::Ec, "admin", "secret", only(&LoginMisbehaviour::smallOrderPoint), false, false,
     false},
    {"chap small order", LoginVariant::Chap, "admin", "secret", only(&LoginMisbehaviour::smallOrderPoint), false, false,
     false},
    {"ec parity byte 2", LoginVariant::Ec, "admin", "secret", parityByte(2), true, true, true},
    {"ec parity byte ff", LoginVariant::Ec, "admin", "secret", parityByte(0xFF), true, true, true},
    {"chap parity byte 3", LoginVariant::Chap, "admin", "secret", parityByte(3), true, true, true},
    {"chap parity byte 80", LoginVariant::Chap, "admin", "secret", parityByte(0x80), true, true, true},
};

TEST(FullLogin, CasesEndAsExpected)
{
    unsigned seed = 100;
    for (const Case& c : cases) {
        // Seeds run from 101 in table order, so a row inserted in the middle changes the random
        // values of all rows below it.
        Login l = run(c.variant, c.user, c.password, c.misbehaviour, ++seed);
        EXPECT_EQ(l.outcome.answered, c.answered) << c.what;
        EXPECT_EQ(l.outcome.deviceAccepted, c.accepted) << c.what;
        EXPECT_EQ(l.outcome.clientVerified, c.verified) << c.what;
        // Mode and master secret are checked for refused logins too, because the client has
        // settled both by the time it answers.
        if (c.answered) {
            EXPECT_EQ(l.client->isEcMode(), c.variant == LoginVariant::Ec) << c.what;
            EXPECT_EQ(l.client->masterSecret().empty(), false) << c.what;
        }
    }
}

TEST(FullLogin, DeviceSeesTheFullName)
{
    Login l = run(LoginVariant::Chap, "admin+ct80w", "secret", fair, 7);
    // The account is found as "admin", yet the device must report the name as the client sent it,
    // with the suffix.
    EXPECT_EQ(l.device->userName(), "admin+ct80w");
    EXPECT_TRUE(l.outcome.clientVerified);
}

TEST(FullLogin, EcProofTextIsRejectedWhereChapTextIsAccepted)
{
    Login ec = run(LoginVariant::Ec, "admin", "secret", fair, 8);
    ASSERT_TRUE(ec.outcome.clientVerified);
    Bytes proof = ec.device->proof();
    Bytes longer = proof;
    // The elliptic-curve proof has to match exactly: a single byte added at the end, or one put in
    // front, makes verify fail.
    longer.push_back(0);
    EXPECT_FALSE(ec.client->verify(toVector(longer)));
    Bytes prefixed = text("x");
    prefixed.insert(prefixed.end(), proof.begin(), proof.end());
    EXPECT_FALSE(ec.client->verify(toVector(prefixed)));

    Login chap = run(LoginVariant::Chap, "admin", "secret", fair, 9);
    ASSERT_TRUE(chap.outcome.clientVerified);
    // From here on text is this proof and hides the text() helper called above.
    Bytes text = chap.device->proof();
    EXPECT_EQ(text.size(), 42u);
    EXPECT_EQ(text[0], 'S');
    // Dropping the last byte leaves 41 of the 42, which the client must refuse.
    EXPECT_FALSE(chap.client->verify(toVector(Bytes(text.begin(), text.end() - 1))));
}

// Checks that the two ends agree on keys, then sends a record each way. It returns void because a
// failing ASSERT returns from the function it stands in; the calling test still carries on
// afterwards.
void checkRecordsTravel(const Login& l)
{
    const string& master = l.client->masterSecret();
    Bytes clientSend = toBytes(deriveRecordKeyBlock(master, true, false));
    Bytes clientReceive = toBytes(deriveRecordKeyBlock(master, false, false));
    // What the client sends with is what the device receives with, hence the crossed comparison.
    EXPECT_EQ(toHex(clientSend), toHex(l.device->receiveKeyBlock()));
    EXPECT_EQ(toHex(clientReceive), toHex(l.device->sendKeyBlock()));
    // Without this, a derivation that ignored the direction would give equal blocks and still pass
    // both comparisons above.
    EXPECT_NE(toHex(clientSend), toHex(clientReceive));

    std::unique_ptr<CbcHmacCipher> clientOut(createRecordCipher(master, true, false));
    std::unique_ptr<CbcHmacCipher> clientIn(createRecordCipher(master, false, false));
    std::unique_ptr<CbcHmacCipher> deviceOut(l.device->createSendCipher());
    std::unique_ptr<CbcHmacCipher> deviceIn(l.device->createReceiveCipher());
    ASSERT_TRUE(clientOut && clientIn && deviceOut && deviceIn);
    // All four ciphers get the same IV, since a record opens correctly only if both ends start the
    // chain from the same block.
    unsigned char iv[16] = {1, 2, 3};
    for (CbcHmacCipher* c : {clientOut.get(), clientIn.get(), deviceOut.get(), deviceIn.get()})
        c->setIV(iv, 16);

    // 77 is 4 * 16 + 13, so the message does not fill its last 16-byte block and the padding has
    // to be removed again to get 77 back.
    Bytes message = pattern(77, 3);
    Bytes sealed(clientOut->outputSize(77));
    clientOut->encrypt(message.data(), 77, sealed.data());
    // The buffer has the size of the sealed record, which is longer than the message, so only the
    // first 77 bytes are compared.
    Bytes opened(sealed.size());
    ASSERT_EQ(deviceIn->decrypt(sealed.data(), static_cast<uint32_t>(sealed.size()), opened.data()), 77u);
    EXPECT_EQ(toHex(Bytes(opened.begin(), opened.begin() + 77)), toHex(message));

    Bytes back(deviceOut->outputSize(77));
    deviceOut->encrypt(message.data(), 77, back.data());
    Bytes got(back.size());
    ASSERT_EQ(clientIn->decrypt(back.data(), static_cast<uint32_t>(back.size()), got.data()), 77u);
    EXPECT_EQ(toHex(Bytes(got.begin(), got.begin() + 77)), toHex(message));
}

TEST(FullLogin, RecordKeysMatchWithDirectionsSwapped)
{
    for (LoginVariant v : {LoginVariant::Ec, LoginVariant::Chap}) {
        Login l = run(v, "admin", "secret", fair, 21);
        ASSERT_TRUE(l.outcome.clientVerified);
        EXPECT_EQ(toHex(toBytes(l.client->masterSecret())), toHex(l.device->masterSecret()));
        checkRecordsTravel(l);
    }
}

TEST(FullLogin, ShortSharedSecretIsUsedAtItsLength)
{
    // Seed 443 was found by search: its shared u has a leading zero byte, so
    // the secret is 31 bytes in every hash and as the master secret.
    Login l = run(LoginVariant::Chap, "admin", "secret", fair, 443);
    ASSERT_TRUE(l.outcome.clientVerified);
    // Confirms that the seed still produces the short secret. The seed works only for the exact
    // bytes that pattern and seeded supply, so a change to either, or to how much randomness a
    // side draws, calls for a new search.
    EXPECT_LT(l.client->masterSecret().length(), 32u);
    EXPECT_EQ(toHex(toBytes(l.client->masterSecret())), toHex(l.device->sharedSecret()));
    checkRecordsTravel(l);

    // The same in the elliptic-curve variant (seed 88): a padded secret on
    // either side would make the answer fail.
    Login ec = run(LoginVariant::Ec, "admin", "secret", fair, 88);
    ASSERT_TRUE(ec.outcome.clientVerified);
    // The length is read from the device's shared secret here, not from the client's master secret
    // as in the first half.
    EXPECT_LT(ec.device->sharedSecret().size(), 32u);
    checkRecordsTravel(ec);
}

} // namespace
