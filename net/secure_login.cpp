/*
 * Runs the client's side of a login: a random scalar gives the public value of the first message,
 * the length of the device's reply picks one of two computations, and either one yields the bytes
 * to send back, the proof to expect and the master secret. The calls belong in the order
 * firstMessage, answer, verify, because verify compares against the proof that a successful answer
 * stored. Both variants work in locals and write the shared members only after their last possible
 * refusal, so a refused reply leaves an earlier result standing.
 */
#include "net/secure_login.h"

#include "foundation/platform.h"
#include "net/crypto/constant_time.h"
#include "net/crypto/ec.h"
#include "net/crypto/sha256.h"
#include "net/crypto/wipe.h"
#include "net/base_point_table.h"
#include "net/hash_to_point.h"
#include "net/login_config.h"
#include "net/mschap.h"

namespace {

// The order of the prime subgroup of the base point, 2^252 +
// 27742317777372353535851937790883648493.
const unsigned char GROUP_ORDER[32] = {0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0xde, 0xf9, 0xde, 0xa2, 0xf7,
                                       0x9c, 0xd6, 0x58, 0x12, 0x63, 0x1a, 0x5c, 0xf5, 0xd3, 0xed};

// A received public value as it must be: 32 bytes of a canonical u (below p)
// lifting to a point outside the small-order subgroup. The parity byte is
// taken by its value, as the curve's decoding does: a device may send any.
// Reads exactly 33 bytes.
bool decodePeerValue(const EcCurve& curve, const unsigned char* bytes, EcPoint& point)
{
    BigInt u = BigInt::fromBytes(bytes, 32);
    // In the field u and u + p are the same element, so without this test two byte strings could
    // name one point.
    if (!lessThan(u, curve.getModulus()))
        return false;
    point = curve.liftX(u, bytes[32]);
    return curve.isValid(point);
}

string toString(const vector<unsigned char>& bytes)
{
    return string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

string sha256Of(const unsigned char* a, uint32_t na, const string& b, const string& c = string())
{
    Sha256 sha;
    sha.update(a, na);
    sha.update(b);
    sha.update(c);
    return sha.digest();
}

bool defaultRandom(void* buffer, uint32_t length) { return platformRandomBytes(buffer, length); }

} // namespace

string baseUserName(const string& userName)
{
    // Only the first plus sign counts: "admin+a+b" gives "admin", and a name that begins with a
    // plus gives an empty base name.
    uint32_t plus = userName.find('+');
    if (plus == string::npos)
        return userName;
    return userName.substr(0, plus);
}

string passwordDigest(const string& userName, const string& password, const unsigned char* salt)
{
    Sha256 sha;
    sha.update(baseUserName(userName));
    sha.update(":", 1);
    sha.update(password);
    string inner = sha.digest();
    // The same object now starts the outer hash, so the formula holds only while digest() leaves
    // it ready for new input.
    sha.update(salt, LOGIN_SALT_LENGTH);
    sha.update(inner);
    wipe(inner);
    return sha.digest();
}

vector<unsigned char> passwordPublicValue(const string& digest)
{
    const BasePointTable& table = BasePointTable::get();
    BigInt i = BigInt::fromBytes(reinterpret_cast<const unsigned char*>(digest.data()), digest.length());
    vector<unsigned char> out = table.curve().encode(table.multiply(i));
    wipe(i);
    return out;
}

SecureLogin::SecureLogin(const string& name, const string& pass, const unsigned char* random)
    : userName(name), password(pass), ecMode(false), usable(false)
{
    privateScalar = BigInt::fromBytes(random, LOGIN_RANDOM_LENGTH);
    const BasePointTable& table = BasePointTable::get();
    EcPoint pub = table.multiply(privateScalar);
    // A scalar of zero, or another multiple of the base point's order, lands on infinity, from
    // which no shared secret can come.
    usable = !table.curve().isInfinity(pub);
    if (usable)
        clientPublic = table.curve().encode(pub);
    else
        clientPublic = vector<unsigned char>(LOGIN_PUBLIC_VALUE_LENGTH, 0);
}

// The user name and the client public value are not wiped, since firstMessage puts both into the
// bytes to be sent.
SecureLogin::~SecureLogin()
{
    wipe(password);
    wipe(privateScalar);
    wipe(expectedProof);
    wipe(master);
}

vector<unsigned char> SecureLogin::firstMessage() const
{
    vector<unsigned char> out;
    out.reserve(userName.length() + 1 + clientPublic.size());
    const unsigned char* name = reinterpret_cast<const unsigned char*>(userName.data());
    out.insert(out.end(), name, name + userName.length());
    // The zero byte marks the end of the name: a 5-byte name gives a message of 5 + 1 + 33 = 39
    // bytes.
    out.add(0);
    out.insert(out.end(), clientPublic.begin(), clientPublic.end());
    return out;
}

const char* SecureLogin::reason(AnswerResult result)
{
    switch (result) {
    case ANSWERED: return nullptr;
    case UNUSABLE: return "no usable login scalar";
    case WRONG_LENGTH: return "reply of unknown length";
    case BAD_VALUE: return "device public value not in the group";
    case WEAK_SECRET: return "weak shared secret";
    }
    return "unknown";
}

vector<unsigned char> SecureLogin::answer(const vector<unsigned char>& reply)
{
    return answer(reply.data(), reply.size());
}

vector<unsigned char> SecureLogin::answer(const unsigned char* reply, uint32_t length)
{
    vector<unsigned char> out;
    if (answer(reply, length, out) != ANSWERED)
        out.clear();
    return out;
}

SecureLogin::AnswerResult SecureLogin::answer(const unsigned char* reply, uint32_t length, vector<unsigned char>& out)
{
    out.clear();
    if (!usable)
        return UNUSABLE;
    // This is the only length check. answerEc reads 49 bytes and answerChap 33 without being told
    // the length, so neither may be called with anything shorter.
    if (length != LOGIN_EC_REPLY_LENGTH && length != LOGIN_CHAP_REPLY_LENGTH)
        return WRONG_LENGTH;
    const EcCurve& curve = BasePointTable::get().curve();
    AnswerResult result = length == LOGIN_EC_REPLY_LENGTH ? answerEc(curve, reply, out) : answerChap(curve, reply, out);
    if (result != ANSWERED)
        out.clear();
    return result;
}

// reply: the server public value (33 bytes) and the salt (16 bytes).
SecureLogin::AnswerResult SecureLogin::answerEc(const EcCurve& curve, const unsigned char* reply,
                                                vector<unsigned char>& out)
{
    EcPoint server;
    if (!decodePeerValue(curve, reply, server))
        return BAD_VALUE;
    const unsigned char* salt = reply + LOGIN_PUBLIC_VALUE_LENGTH;

    // The public values are hashed as they travelled, without the parity byte.
    unsigned char vBytes[Sha256::DIGEST_LENGTH];
    Sha256 sha;
    sha.update(clientPublic.data(), 32);
    sha.update(reply, 32);
    sha.final(vBytes);

    string digest = passwordDigest(userName, password, salt);
    vector<unsigned char> verifier = passwordPublicValue(digest);
    // Only the first 32 bytes of the verifier go in, without its parity byte, so the device must
    // hash the same 32 bytes to reach the same gamma.
    EcPoint gamma = hashToPoint(curve, verifier.data(), 32);

    EcPoint w = server;
    EcScratch scratch;
    // Subtracting gamma leaves the device's own point if it added the same gamma. Another password
    // gives another gamma, hence another W and a proof that will not match.
    curve.addPoint(w, curve.negate(gamma), scratch);

    BigInt order = BigInt::fromBytes(GROUP_ORDER, sizeof GROUP_ORDER);
    BigInt v = BigInt::fromBytes(vBytes, sizeof vBytes);
    BigInt i = BigInt::fromBytes(reinterpret_cast<const unsigned char*>(digest.data()), digest.length());
    BigInt e;
    mul(e, v, i);
    add(e, privateScalar);
    // e becomes (v * i + private scalar) mod order. In small numbers, with order 13, v = 5, i = 4
    // and scalar 3, that is 23 mod 13 = 10. The reduction does not change the product for a W in
    // the prime subgroup, as order * W is infinity there.
    divmod(e, order, nullptr, &e);
    wipe(i);
    wipe(digest);

    // A genuine device's W lies in the prime subgroup; anything else (or a
    // shared point at infinity) would give a secret from a tiny set.
    bool ok = curve.isValid(w);
    // The validity of W is kept in ok instead of returning at once, so that e is wiped on the
    // refusing path too.
    EcPoint shared = curve.multiply(e, w);
    wipe(e);
    ok = ok && !curve.isInfinity(shared);
    if (!ok)
        return WEAK_SECRET;
    string z = toString(curve.toMontgomeryBytes(shared));

    // Three digests share the secret z: the master is SHA-256(z), the answer c1 is SHA-256(v | z)
    // and the expected proof is SHA-256(v | c1 | z). The differing input keeps them apart, so
    // sending c1 does not hand over the master.
    string newMaster = sha256Of(nullptr, 0, z);
    string c1 = sha256Of(vBytes, sizeof vBytes, z);
    Sha256 proofSha;
    proofSha.update(vBytes, sizeof vBytes);
    proofSha.update(c1);
    proofSha.update(z);
    string proof = proofSha.digest();
    wipe(z);

    // A repeated answer replaces the secrets of the one before, so the old bytes are wiped before
    // each assignment.
    wipe(master);
    master = newMaster;
    wipe(newMaster);
    wipe(expectedProof);
    expectedProof = proof;
    wipe(proof);
    ecMode = true;
    const unsigned char* c = reinterpret_cast<const unsigned char*>(c1.data());
    out.assign(c, c + c1.length());
    return ANSWERED;
}

// reply: the server public value (33 bytes).
SecureLogin::AnswerResult SecureLogin::answerChap(const EcCurve& curve, const unsigned char* reply,
                                                  vector<unsigned char>& out)
{
    EcPoint server;
    if (!decodePeerValue(curve, reply, server))
        return BAD_VALUE;
    EcPoint shared = curve.multiply(privateScalar, server);
    if (curve.isInfinity(shared))
        return WEAK_SECRET;
    string z = toString(curve.toMontgomeryBytes(shared));

    // Neither challenge travels: both sides derive them from z, the peer challenge with the
    // device's public value and the authenticator challenge with the client's. All 33 bytes count
    // here, parity byte included, unlike the hash in answerEc.
    string peerChallenge = deriveChapChallenge(z, reply, LOGIN_PUBLIC_VALUE_LENGTH, getChapPeerChallengeLabel());
    string authenticatorChallenge =
        deriveChapChallenge(z, clientPublic.data(), clientPublic.size(), getChapAuthenticatorChallengeLabel());
    string base = baseUserName(userName);
    string response = generateNtResponse(authenticatorChallenge, peerChallenge, base, password);
    string proof = generateAuthenticatorResponse(password, response, peerChallenge, authenticatorChallenge, base);

    wipe(master);
    // The master is z itself here, not its SHA-256 as in answerEc. The password enters only the
    // response and the proof.
    master = z;
    wipe(z);
    wipe(expectedProof);
    expectedProof = proof;
    ecMode = false;
    const unsigned char* r = reinterpret_cast<const unsigned char*>(response.data());
    out.assign(r, r + response.length());
    return ANSWERED;
}

bool SecureLogin::verify(const vector<unsigned char>& reply) const { return verify(reply.data(), reply.size()); }

bool SecureLogin::verify(const unsigned char* reply, uint32_t length) const
{
    uint32_t n = expectedProof.length();
    // Until an answer succeeds the proof is empty, and a comparison of zero bytes must not pass
    // for a match.
    if (n == 0)
        return false;
    if (ecMode)
        return length == n && constantTimeEqual(reply, expectedProof.data(), n);
    // The device may wrap its authenticator response in other text.
    bool found = false;
    // Testing n <= length first keeps length - n from wrapping below zero. A 42-byte proof in a
    // 50-byte reply is tried at offsets 0 to 8. The loop goes on after a match, so its running
    // time does not show where the proof stood.
    for (uint32_t at = 0; n <= length && at <= length - n; ++at)
        found |= constantTimeEqual(reply + at, expectedProof.data(), n);
    return found;
}

SecureLogin* createSecureLogin(const string& userName, const string& password, LoginRandomSource random)
{
    if (random == nullptr)
        random = defaultRandom;
    unsigned char bytes[LOGIN_RANDOM_LENGTH];
    if (!random(bytes, sizeof bytes)) {
        wipe(bytes, sizeof bytes);
        return nullptr;
    }
    SecureLogin* login = new SecureLogin(userName, password, bytes);
    wipe(bytes, sizeof bytes);
    // An unusable scalar is not drawn again: the caller gets null, just as when the random source
    // fails.
    if (!login->isUsable()) {
        delete login;
        return nullptr;
    }
    return login;
}
