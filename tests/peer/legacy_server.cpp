/*
 * Plays the server's side of a Diffie-Hellman exchange and then opens and seals records with the
 * keys it yields. The constructor makes the secret exponent and public value; acceptClientValue
 * has to succeed before receive and seal, since it keys both ciphers. A record is a two-byte
 * big-endian length, ten check bytes and the body.
 */
#include "tests/peer/legacy_server.h"

#include <random>
// The library is C without linkage markers.
extern "C" {
#include <tfm.h>
}

#include "net/legacy/legacy_config.h"

namespace {

const size_t LENGTH = LEGACY_NUMBER_LENGTH;

void toNumber(fp_int* n, const std::vector<uint8_t>& bytes)
{
    fp_init(n);
    fp_read_unsigned_bin(n, bytes.data(), static_cast<int>(bytes.size()));
}

// Pads with zeros on the left to the full LENGTH. Without that, a number with a leading zero byte
// would shift, and the secret would be split into the wrong halves.
std::vector<uint8_t> fromNumber(fp_int* n)
{
    std::vector<uint8_t> out(LENGTH, 0);
    int size = fp_unsigned_bin_size(n);
    fp_to_unsigned_bin(n, out.data() + (LENGTH - size));
    return out;
}

std::vector<uint8_t> modulusBytes() { return std::vector<uint8_t>(getLegacyModulus(), getLegacyModulus() + LENGTH); }

} // namespace

LegacyServer::LegacyServer() : exponent(LENGTH)
{
    std::random_device device;
    for (auto& b : exponent)
        b = static_cast<uint8_t>(device());
    fp_int g, s, m, b;
    fp_init(&g);
    fp_set(&g, LEGACY_GENERATOR);
    toNumber(&s, exponent);
    toNumber(&m, modulusBytes());
    fp_init(&b);
    fp_exptmod(&g, &s, &m, &b);
    own = fromNumber(&b);
}

std::vector<uint8_t> LegacyServer::publicValue() const
{
    if (switches.shortValue)
        return std::vector<uint8_t>(own.begin() + 1, own.end());
    return own;
}

bool LegacyServer::acceptClientValue(const std::vector<uint8_t>& a)
{
    if (a.size() != LENGTH)
        return false;
    fp_int va, s, m, k;
    toNumber(&va, a);
    toNumber(&m, modulusBytes());
    // A value of 0 or 1 would give a secret of 0 or 1 whatever the exponent, and one not below the
    // modulus is out of range.
    if (fp_cmp_d(&va, 1) != FP_GT || fp_cmp(&va, &m) != FP_LT)
        return false;
    toNumber(&s, exponent);
    fp_init(&k);
    if (fp_exptmod(&va, &s, &m, &k) != FP_OKAY)
        return false;
    std::vector<uint8_t> secret = fromNumber(&k);
    // The client sends with the first half; that is this side's receiving one.
    fromClient.init(secret.data(), secret.data() + LENGTH / 2, 3072);
    toClient.init(secret.data() + LENGTH / 2, secret.data() + LENGTH, 3072);
    isKeyed = true;
    return true;
}

bool LegacyServer::receive(const uint8_t* data, size_t length, std::vector<std::vector<uint8_t>>& messages)
{
    pending.insert(pending.end(), data, data + length);
    while (pending.size() >= 12) {
        size_t n = (size_t(pending[0]) << 8) | pending[1];
        if (pending.size() < 12 + n)
            break;
        std::vector<uint8_t> body(pending.begin() + 12, pending.begin() + 12 + n);
        // On a failed check the record stays at the front of pending, and messages from earlier
        // records remain in the list.
        if (!fromClient.decryptAndCheck(pending.data() + 2, body.data(), uint32_t(n)))
            return false;
        messages.push_back(body);
        pending.erase(pending.begin(), pending.begin() + 12 + n);
    }
    return true;
}

// The body has to be shorter than 65536 bytes to fit the length field; 300 bytes are written as 01
// 2c.
std::vector<uint8_t> LegacyServer::seal(const std::vector<uint8_t>& m2)
{
    std::vector<uint8_t> record(12 + m2.size());
    record[0] = uint8_t(m2.size() >> 8);
    record[1] = uint8_t(m2.size());
    std::copy(m2.begin(), m2.end(), record.begin() + 12);
    toClient.encryptAndTag(record.data() + 12, uint32_t(m2.size()), record.data() + 2);
    // Spoils the last check byte of one record after it is tagged, then clears the switch so the
    // next record goes out intact.
    if (switches.flipCheck) {
        record[2 + 9] ^= 0x01;
        switches.flipCheck = false;
    }
    return record;
}
