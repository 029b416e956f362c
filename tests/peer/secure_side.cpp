#include "tests/peer/secure_side.h"

#include "net/crypto/cbc_hmac_cipher.h"

namespace peer {

namespace {

enum : size_t { IV_LENGTH = 16, HEAD_LENGTH = 2 + IV_LENGTH, MAX_BODY = 0xFFFF };

} // namespace

SecureSide::SecureSide(const std::vector<LoginUser>& table, SideSwitches& s, SideEvents e)
    : users(table), switches(s), events(std::move(e))
{
}

SecureSide::~SecureSide() = default;

void SecureSide::onFrame(const uint8_t* data, size_t length)
{
    switch (state) {
    case FIRST: onFirst(Bytes(data, data + length)); break;
    case ANSWER: onAnswer(Bytes(data, data + length)); break;
    case ESTABLISHED: onRecordBytes(data, length); break;
    case FAILED: break;
    }
}

void SecureSide::onFirst(const Bytes& first)
{
    LoginMisbehaviour m;
    m.wrongProof = switches.wrongProof;
    m.shortReply = switches.shortReply;
    m.invalidPoint = switches.invalidPoint;
    m.smallOrderPoint = switches.smallOrderPoint;
    m.parityByte = switches.parityByte;
    variant = switches.login;
    login.reset(new DeviceLogin(users, variant == SideSwitches::CHAP ? LoginVariant::Chap : LoginVariant::Ec, m));
    Bytes reply = login->challenge(first);
    if (reply.empty()) {
        // An unknown user or a first message out of shape.
        state = FAILED;
        events.fail("first message refused");
        return;
    }
    state = ANSWER;
    events.send({reply}, switches.challengeDelayMs);
}

void SecureSide::onAnswer(const Bytes& answer)
{
    if (switches.closeAfterAnswer) {
        state = FAILED;
        events.fail("closing on the answer, as switched");
        return;
    }
    if (switches.noProof) {
        // A device gone quiet in the middle of the exchange.
        state = FAILED;
        return;
    }
    if (!login->checkAnswer(answer)) {
        // The device still answers, so that the client learns of the refusal
        // from the proof it cannot verify.
        state = FAILED;
        if (variant == SideSwitches::CHAP) {
            static const char failure[] = "E=691 R=0 V=3 M=Authentication failed";
            events.send({Bytes(failure, failure + sizeof failure - 1)}, 0);
        } else {
            events.send({Bytes(32, 0)}, 0);
        }
        return;
    }
    events.send({login->proof()}, switches.proofDelayMs);
    sealer.reset(login->createSendCipher());
    opener.reset(login->createReceiveCipher());
    login.reset();
    state = ESTABLISHED;
}

// Keeps: pending holds only bytes of records not yet whole; a head's length is
// read only when the whole head is there and the body only when it all is.
void SecureSide::onRecordBytes(const uint8_t* data, size_t length)
{
    pending.insert(pending.end(), data, data + length);
    while (pending.size() >= HEAD_LENGTH) {
        size_t n = size_t(pending[0]) << 8 | pending[1];
        if (pending.size() < HEAD_LENGTH + n)
            return;
        // One block for every record's plaintext, grown only to the largest
        // record: the cipher writes the n bytes whole before they are read.
        opened.resize(n + 1);
        opener->setIV(pending.data() + 2, IV_LENGTH);
        uint32_t got = opener->decrypt(pending.data() + HEAD_LENGTH, static_cast<uint32_t>(n), opened.data());
        if (got == CbcHmacCipher::REFUSED) {
            state = FAILED;
            events.fail("record does not open");
            return;
        }
        pending.erase(pending.begin(), pending.begin() + HEAD_LENGTH + n);
        opened.resize(got);
        events.message(opened);
        if (state != ESTABLISHED)
            return;
    }
}

Bytes SecureSide::seal(const Bytes& m2)
{
    uint32_t n = sealer->outputSize(static_cast<uint32_t>(m2.size()));
    if (n > MAX_BODY)
        return Bytes();
    Bytes record(HEAD_LENGTH + n);
    record[0] = static_cast<uint8_t>(n >> 8);
    record[1] = static_cast<uint8_t>(n);
    for (size_t k = 0; k < IV_LENGTH; ++k)
        record[2 + k] = static_cast<uint8_t>(random());
    sealer->setIV(record.data() + 2, IV_LENGTH);
    sealer->encrypt(m2.data(), static_cast<uint32_t>(m2.size()), record.data() + HEAD_LENGTH);
    if (switches.flipRecord) {
        switches.flipRecord = false;
        record[HEAD_LENGTH + n / 2] ^= 0x10;
    }
    return record;
}

bool SecureSide::sendMessages(const std::vector<Bytes>& m2s, int delayMs)
{
    if (state != ESTABLISHED)
        return false;
    std::vector<Bytes> records;
    for (const Bytes& m2 : m2s) {
        records.push_back(seal(m2));
        if (records.back().empty())
            return false;
    }
    events.send(records, delayMs);
    return true;
}

} // namespace peer
