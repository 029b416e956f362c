// The login exchange with both ends in memory and one side's bytes changed on
// the way. Input: a mode byte, then bytes that change the traffic.
//   bit 0: challenge response variant instead of the elliptic-curve one;
//   bit 1: the change replaces the bytes instead of being XORed into them;
//   bit 2: the client's bytes are changed instead of the device's.
// The rest is split in two: the first half changes the first message or the
// device's reply, the second half the answer or the device's proof. Any real
// change must end the login (an empty answer, a refused answer, a false
// verification); nothing may crash or hang.
#include "net/secure_login.h"
#include "tests/peer/peer_login.h"

#include <stdint.h>
#include <stdlib.h>

namespace {

typedef peer::Bytes Bytes;

bool deviceRandom(unsigned char* out, size_t n)
{
    static uint32_t x = 12345;
    for (size_t k = 0; k < n; ++k) {
        x = x * 1103515245u + 12345u;
        out[k] = (unsigned char)(x >> 16);
    }
    return true;
}

const std::vector<peer::LoginUser>& users()
{
    static std::vector<peer::LoginUser> table = {peer::makeLoginUser("admin", "secret", Bytes(16, 0x5A))};
    return table;
}

// Changes bytes; answers whether the result differs from the original.
bool change(Bytes& bytes, const uint8_t* with, size_t n, bool replace)
{
    Bytes before = bytes;
    if (replace) {
        bytes.assign(with, with + n);
    } else {
        for (size_t k = 0; k < n && k < bytes.size(); ++k)
            bytes[k] ^= with[k];
    }
    return bytes != before;
}

// What of a first message enters the exchange: the name up to its first plus
// sign and the public value; options after a plus sign do not.
Bytes significant(const Bytes& hello)
{
    size_t zero = 0;
    while (zero < hello.size() && hello[zero] != 0)
        ++zero;
    size_t plus = 0;
    while (plus < zero && hello[plus] != '+')
        ++plus;
    Bytes out(hello.begin(), hello.begin() + plus);
    out.push_back(0);
    out.insert(out.end(), hello.begin() + zero, hello.end());
    return out;
}

Bytes fromVector(const vector<unsigned char>& v) { return Bytes(v.begin(), v.end()); }

vector<unsigned char> toVector(const Bytes& b) { return vector<unsigned char>(b.data(), b.data() + b.size()); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 512)
        return 0;
    uint8_t mode = data[0];
    bool chap = mode & 1, replace = mode & 2, clientSide = mode & 4;
    const uint8_t* rest = data + 1;
    size_t half = (size - 1) / 2;
    const uint8_t* first = rest;
    const uint8_t* second = rest + half;
    size_t secondLength = size - 1 - half;

    unsigned char random[32];
    for (int k = 0; k < 32; ++k)
        random[k] = (unsigned char)(k * 7 + 1);
    SecureLogin client("admin", "secret", random);
    peer::DeviceLogin device(users(), chap ? peer::LoginVariant::Chap : peer::LoginVariant::Ec,
                             peer::LoginMisbehaviour(), deviceRandom);

    Bytes hello = fromVector(client.firstMessage());
    Bytes original = significant(hello);
    bool changed = clientSide && change(hello, first, half, replace) && significant(hello) != original;
    Bytes reply = device.challenge(hello);
    if (!clientSide)
        changed = change(reply, first, half, replace);
    vector<unsigned char> answer = client.answer(toVector(reply));
    if (answer.empty())
        return 0;
    Bytes sent = fromVector(answer);
    if (clientSide)
        changed = change(sent, second, secondLength, replace) || changed;
    bool accepted = device.checkAnswer(sent);
    if (changed && accepted)
        abort(); // a changed exchange was taken for the real one
    if (!accepted)
        return 0;
    Bytes proof = device.proof();
    bool proofChanged = !clientSide && change(proof, second, secondLength, replace);
    bool verified = client.verify(toVector(proof));
    if (proofChanged && verified && !replace)
        abort(); // a changed proof of the same length was accepted
    if (!proofChanged && !verified)
        abort(); // the untouched exchange must succeed
    return 0;
}
