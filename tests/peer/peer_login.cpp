/*
 * Plays the device in a login that proves the password either through curve points or through a
 * hashed challenge response. challenge reads the client's name and public value, draws the
 * device's own value and works out in advance the answer it expects, its proof and the master
 * secret, all held in State. checkAnswer compares the client's answer and releases the proof and
 * secrets on a match; key blocks and ciphers are derived from them. The calls therefore have to
 * come in that order. The misbehaviour switches bend single steps so that a test can see how a
 * client reacts.
 */
#include "tests/peer/peer_login.h"

#include "net/crypto/aes.h"
#include "net/crypto/cbc_hmac_cipher.h"
#include "net/crypto/des.h"
#include "net/crypto/ec.h"
#include "net/crypto/hkdf.h"
#include "net/crypto/hmac.h"
#include "net/crypto/md4.h"
#include "net/crypto/sha1.h"
#include "net/crypto/sha256.h"
#include "net/login_config.h"
#include "tests/peer/hex.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace peer {

namespace {

// Scalars are reduced by this, and multiplying a point by it strips everything but the small-order
// part.
const char* const ORDER_HEX = "1000000000000000000000000000000014def9dea2f79cd65812631a5cf5d3ed";

BigInt big(const Bytes& b) { return BigInt::fromBytes(b.data(), (uint32_t)b.size()); }

Bytes bytesOf(const vector<unsigned char>& v) { return Bytes(v.begin(), v.end()); }

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Both hashes take the same feeding; only the digest length differs.
template <class Hash, size_t Length> struct HashBuilder {
    Hash sha;
    HashBuilder& operator<<(const Bytes& b)
    {
        sha.update(b.data(), (uint32_t)b.size());
        return *this;
    }
    HashBuilder& operator<<(const std::string& s)
    {
        sha.update(s.data(), (uint32_t)s.size());
        return *this;
    }
    Bytes done()
    {
        Bytes out(Length);
        sha.final(out.data());
        return out;
    }
};

typedef HashBuilder<Sha256, 32> Sha256Builder;
typedef HashBuilder<Sha1, 20> Sha1Builder;

// Takes the x coordinate of a 33-byte public value and drops the parity byte; b must hold at least
// 32 bytes.
Bytes first32(const Bytes& b) { return Bytes(b.begin(), b.begin() + 32); }

EcPoint generator(const EcCurve& curve) { return curve.liftX(BigInt(9), false); }

// Try and increment from SHA-256 of the bytes.
EcPoint devicePasswordGenerator(const EcCurve& curve, const Bytes& x)
{
    // n starts as the hash of x and is hashed again for each candidate. A miss, meaning no point
    // at that coordinate or one that eight times over is infinity, raises n by one.
    BigInt n = big(Sha256Builder().operator<<(x).done());
    for (;;) {
        Bytes h = Sha256Builder().operator<<(bytesOf(n.toBytes())).done();
        EcPoint p = curve.liftX(big(h), false);
        if (!curve.isInfinity(p) && !curve.isInfinity(curve.multiply(BigInt(8), p)))
            return p;
        BigInt one(1);
        add(n, one);
    }
}

// "admin+x" gives "admin"; a name without a plus comes back whole.
std::string nameBeforePlus(const std::string& name) { return name.substr(0, name.find('+')); }

Bytes md4Of(const Bytes& b)
{
    Md4 md4;
    md4.update(b.data(), (uint32_t)b.size());
    Bytes out(16);
    md4.final(out.data());
    return out;
}

// Each byte gets a zero high byte, so "ab" is hashed as 61 00 62 00. Characters past the 256th do
// not count.
Bytes utf16Hash(const std::string& password)
{
    Bytes wide;
    for (size_t k = 0; k < password.size() && k < 256; ++k) {
        wide.push_back((unsigned char)password[k]);
        wide.push_back(0);
    }
    return md4Of(wide);
}

// Both ends compute this rather than send it, so the order of the parts and the two 40-byte pads
// must match the client's.
Bytes challengeFor(const Bytes& z, const Bytes& publicValue, const string& label)
{
    Bytes h = (Sha1Builder() << z << publicValue << Bytes(40, 0x00) << std::string(label.data(), label.length())
                             << Bytes(40, 0xF2))
                  .done();
    h.resize(16);
    return h;
}

// Each 7-byte third of the padded hash becomes a DES key with the key bits in
// the upper seven bits of each byte.
Bytes desResponse(const Bytes& passwordHash, const Bytes& challenge8)
{
    Bytes padded = passwordHash;
    // The 16-byte hash grows to 21 bytes, so the third key has two real bytes followed by five
    // zeros.
    padded.resize(21, 0);
    Bytes out;
    for (int third = 0; third < 3; ++third) {
        unsigned char key[8];
        const unsigned char* k = padded.data() + 7 * third;
        key[0] = k[0] & 0xFE;
        // Joins the low j bits of the previous byte to the upper bits of this one and clears the
        // lowest bit, which DES does not use. For j = 1, bytes 01 and 80 give 0x80 | 0x40 = 0xC0.
        for (int j = 1; j < 7; ++j)
            key[j] = (unsigned char)(((k[j - 1] << (8 - j)) | (k[j] >> j)) & 0xFE);
        key[7] = (unsigned char)(k[6] << 1);
        Des des(key);
        unsigned char block[8];
        des.encryptBlock(challenge8.data(), block);
        out.insert(out.end(), block, block + 8);
    }
    return out;
}

Bytes startKey(const Bytes& master, bool isSend, bool isServer)
{
    static const std::string toServer =
        "On the client side, this is the send key; on the server side, it is the receive key.";
    static const std::string toClient =
        "On the client side, this is the receive key; on the server side, it is the send key.";
    // The text names a direction as the client sees it, so the device's send key equals the
    // client's receive key.
    bool clientToServer = isServer ? !isSend : isSend;
    Bytes h = (Sha1Builder() << master << Bytes(40, 0x00) << (clientToServer ? toServer : toClient) << Bytes(40, 0xF2))
                  .done();
    h.resize(16);
    return h;
}

bool systemRandom(unsigned char* out, size_t n)
{
    static std::random_device device;
    for (size_t k = 0; k < n; ++k)
        out[k] = (unsigned char)device();
    return true;
}

} // namespace

// Carries the results of challenge over to checkAnswer. user points into the users table, so that
// table must not change while a login is under way.
struct DeviceLogin::State {
    EcCurve curve;
    const LoginUser* user = nullptr;
    Bytes clientValue; // as received
    Bytes serverValue; // as sent
    BigInt secret;
    Bytes v;
    Bytes expectedAnswer;
    Bytes proofToSend;
    Bytes masterSecret;
    Bytes z;
};

// The point is the generator times SHA-256 of the salt and the hashed "name:password", with the
// name cut at its plus. The password itself is kept as well, because the challenge-response
// variant hashes it.
LoginUser makeLoginUser(const std::string& name, const std::string& password, const Bytes& salt)
{
    LoginUser user;
    user.name = name;
    user.password = password;
    user.salt = salt;
    Bytes inner = (Sha256Builder() << nameBeforePlus(name) << std::string(":") << password).done();
    Bytes digest = (Sha256Builder() << salt << inner).done();
    EcCurve curve;
    user.passwordPoint = bytesOf(curve.encode(curve.multiply(big(digest), generator(curve))));
    return user;
}

// An empty r selects systemRandom; a test can pass its own source to get repeatable values.
DeviceLogin::DeviceLogin(std::vector<LoginUser> table, LoginVariant v, LoginMisbehaviour m, PeerRandom r)
    : users(std::move(table)), variant(v), misbehaviour(m), random(r ? r : PeerRandom(systemRandom)), state(new State)
{
}

DeviceLogin::~DeviceLogin() { delete state; }

// Returns the device's public value, followed by the salt in the Ec variant. An empty result means
// that the message, name, point or random source was refused.
Bytes DeviceLogin::challenge(const Bytes& first)
{
    State& s = *state;
    accepted = false;
    auto zero = std::find(first.begin(), first.end(), (unsigned char)0);
    // The name must be followed by a zero byte and exactly 33 value bytes, so a message for
    // "admin" is 39 bytes long.
    if (zero == first.end() || first.end() - zero != 34)
        return Bytes();
    fullName.assign(first.begin(), zero);
    s.clientValue.assign(zero + 1, first.end());
    std::string base = nameBeforePlus(fullName);
    s.user = nullptr;
    for (const LoginUser& u : users)
        if (u.name == base)
            s.user = &u;
    if (!s.user)
        return Bytes();
    if (s.clientValue[32] > 1)
        return Bytes();
    EcPoint client = s.curve.decode(s.clientValue.data(), (uint32_t)s.clientValue.size());
    if (!s.curve.isValid(client))
        return Bytes();

    BigInt order = big(peerUnhex(ORDER_HEX));
    Bytes salt;
    // With a parity byte asked for, secrets are drawn until that byte decodes
    // to the device's own point: about every second one does.
    for (int attempt = 0;; ++attempt) {
        // A source that repeats its bytes would draw the same secret for ever; this bound ends the
        // loop.
        if (attempt == 64)
            return Bytes();
        Bytes randomBytes(32);
        if (!random(randomBytes.data(), randomBytes.size()))
            return Bytes();
        s.secret = big(randomBytes);
        divmod(s.secret, order, nullptr, &s.secret);
        if (s.secret.isZero())
            return Bytes();

        EcPoint mine = s.curve.multiply(s.secret, generator(s.curve));
        if (variant == LoginVariant::Ec) {
            // The value sent is the secret's point plus one derived from the user's password
            // point. The secret stays the scalar of the unshifted point, and the shared point
            // below relies on that.
            EcPoint gamma = devicePasswordGenerator(s.curve, first32(s.user->passwordPoint));
            EcScratch scratch;
            s.curve.addPoint(mine, gamma, scratch);
            salt = s.user->salt;
        }
        s.serverValue = bytesOf(s.curve.encode(mine));
        if (misbehaviour.parityByte < 0)
            break;
        Bytes sent = s.serverValue;
        sent[32] = static_cast<uint8_t>(misbehaviour.parityByte);
        EcPoint decoded = s.curve.decode(sent.data(), static_cast<uint32_t>(sent.size()));
        // The byte is accepted if decoding with it gives back the device's own point. The changed
        // bytes become serverValue, so later hashes cover what is really sent.
        if (bytesOf(s.curve.encode(decoded)) == s.serverValue) {
            s.serverValue = sent;
            break;
        }
    }

    if (misbehaviour.smallOrderPoint) {
        // The torsion part of an arbitrary curve point: order 4 or 8.
        for (unsigned int u = 2;; ++u) {
            EcPoint p = s.curve.liftX(BigInt(u), false);
            if (s.curve.isInfinity(p))
                continue;
            // This leaves only the small-order part of p. The doubling test then skips a u whose
            // remainder has order 1 or 2.
            EcPoint t = s.curve.multiply(order, p);
            if (!s.curve.isInfinity(s.curve.multiply(BigInt(2), t))) {
                s.serverValue = bytesOf(s.curve.encode(t));
                break;
            }
        }
    }
    // Coming last, this replaces the small-order value when both switches are on. The added zero
    // byte keeps the usual 33-byte length.
    if (misbehaviour.invalidPoint) {
        // A u for which u^3 + A u^2 + u is not a square.
        for (unsigned int u = 2;; ++u)
            if (s.curve.isInfinity(s.curve.liftX(BigInt(u), false))) {
                s.serverValue = bytesOf(BigInt(u).toBytes(32));
                s.serverValue.push_back(0);
                break;
            }
    }

    // The shared point, from the client's value as received.
    EcPoint shared;
    if (variant == LoginVariant::Ec) {
        s.v = (Sha256Builder() << first32(s.clientValue) << first32(s.serverValue)).done();
        BigInt k2;
        // k2 is secret times v, reduced: secret 3, v 5 and order 7 would give 15 mod 7 = 1. The
        // shared point is then secret times (client + v times the password point), which a client
        // that knows the password can also reach.
        mul(k2, s.secret, big(s.v));
        divmod(k2, order, nullptr, &k2);
        EcPoint verifier = s.curve.decode(s.user->passwordPoint.data(), (uint32_t)s.user->passwordPoint.size());
        shared = s.curve.multiplyTwo(s.secret, client, k2, verifier);
    } else {
        shared = s.curve.multiply(s.secret, client);
    }
    Bytes z = bytesOf(s.curve.toMontgomeryBytes(shared));
    s.z = z;

    if (variant == LoginVariant::Ec) {
        s.expectedAnswer = (Sha256Builder() << s.v << z).done();
        // The proof also hashes the expected answer, so it differs from what the client sends.
        s.proofToSend = (Sha256Builder() << s.v << s.expectedAnswer << z).done();
        s.masterSecret = (Sha256Builder() << z).done();
    } else {
        Bytes peerChallenge = challengeFor(z, s.serverValue, getChapPeerChallengeLabel());
        Bytes authChallenge = challengeFor(z, s.clientValue, getChapAuthenticatorChallengeLabel());
        // Both challenges come from z, so an answer fits this exchange alone. The name goes in
        // without its plus part, and only eight bytes are kept as the DES input.
        Bytes hash8 = (Sha1Builder() << peerChallenge << authChallenge << base).done();
        hash8.resize(8);
        Bytes passwordHash = utf16Hash(s.user->password);
        s.expectedAnswer = desResponse(passwordHash, hash8);
        Bytes digest = (Sha1Builder() << md4Of(passwordHash) << s.expectedAnswer
                                      << std::string("Magic server to client signing constant"))
                           .done();
        digest = (Sha1Builder() << digest << hash8 << std::string("Pad to make it do more than one iteration")).done();
        std::string text = "S=";
        static const char digits[] = "0123456789ABCDEF";
        // Twenty digest bytes become 40 uppercase digits, 42 characters with "S=".
        for (unsigned char b : digest) {
            text += digits[b >> 4];
            text += digits[b & 15];
        }
        if (misbehaviour.wrappedProof)
            text = "M=Welcome " + text + " M=Welcome";
        s.proofToSend = bytesOf(text);
        s.masterSecret = z;
    }
    // One bit is flipped near the middle, so that it hits a digit of the text proof: index 22 of
    // 42 characters, or 31 of 62 when wrapped.
    if (misbehaviour.wrongProof)
        s.proofToSend[s.proofToSend.size() / 2 + (misbehaviour.wrappedProof ? 0 : 1)] ^= 0x01;

    Bytes reply = s.serverValue;
    reply.insert(reply.end(), salt.begin(), salt.end());
    // Cut only after all secrets are computed, so State still belongs to the full value.
    if (misbehaviour.shortReply)
        reply.resize(32);
    return reply;
}

bool DeviceLogin::checkAnswer(const Bytes& answer)
{
    State& s = *state;
    accepted = false;
    // Cleared before any check, so a refused answer leaves no keys from an earlier success.
    serverProof.clear();
    master.clear();
    shared.clear();
    // An empty expected answer means that no challenge has been completed yet.
    if (s.expectedAnswer.empty() || answer.size() != s.expectedAnswer.size())
        return false;
    unsigned char diff = 0;
    for (size_t k = 0; k < answer.size(); ++k)
        diff |= answer[k] ^ s.expectedAnswer[k];
    if (diff != 0)
        return false;
    accepted = true;
    serverProof = s.proofToSend;
    master = s.masterSecret;
    shared = s.z;
    return true;
}

// The direction's 16-byte start key is stretched to 36 bytes, the amount cipherFrom splits up. A
// test can call this for the client's side with isServer false.
Bytes peerKeyBlock(const Bytes& masterSecret, bool isSend, bool isServer)
{
    Bytes start = startKey(masterSecret, isSend, isServer);
    vector<unsigned char> ikm(start.data(), start.data() + start.size());
    Sha1 sha;
    return bytesOf(hkdf(sha, vector<unsigned char>(), vector<unsigned char>(), ikm, 36));
}

Bytes DeviceLogin::sendKeyBlock() const { return accepted ? peerKeyBlock(master, true, true) : Bytes(); }

Bytes DeviceLogin::receiveKeyBlock() const { return accepted ? peerKeyBlock(master, false, true) : Bytes(); }

namespace {

// Bytes 0 to 15 key AES and bytes 16 to 35 key the HMAC. Before an accepted answer the block is
// empty and the result is null; otherwise the caller owns the new cipher.
CbcHmacCipher* cipherFrom(const Bytes& block)
{
    if (block.size() != 36)
        return nullptr;
    return new CbcHmacCipher(new Aes128(block.data()), new HmacSha1(block.data() + 16, 20));
}

} // namespace

CbcHmacCipher* DeviceLogin::createSendCipher() const { return cipherFrom(sendKeyBlock()); }

CbcHmacCipher* DeviceLogin::createReceiveCipher() const { return cipherFrom(receiveKeyBlock()); }

} // namespace peer
