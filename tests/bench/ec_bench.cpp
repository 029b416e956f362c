// Scalar multiplication on the curve, side by side with OpenSSL's X25519.
#include "net/crypto/ec.h"
#include "tests/support/bench_report.h"

#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

typedef std::chrono::steady_clock Clock;

// Reads the clock itself, so it has to be called straight after the timed loop; calls must not be
// zero.
double microsecondsPer(Clock::time_point start, int calls)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls;
}

std::vector<std::vector<unsigned char>> clampedScalars(int n)
{
    std::mt19937 rng(25519);
    std::vector<std::vector<unsigned char>> out(n, std::vector<unsigned char>(32));
    for (auto& k : out) {
        for (auto& b : k)
            b = static_cast<unsigned char>(rng());
        // X25519 clamping of a little-endian scalar: the low three bits and the top bit are
        // cleared and bit 254 is set, so a last byte of 0xFF becomes 0x7F and 0x00 becomes 0x40.
        // OpenSSL clamps its private keys too, which leaves these unchanged, so both sides
        // multiply by the same numbers.
        k[0] &= 248;
        k[31] &= 127;
        k[31] |= 64;
    }
    return out;
}

double ours(const std::vector<std::vector<unsigned char>>& scalars, int rounds)
{
    EcCurve curve;
    // x = 9 is the Curve25519 base point, the same one the OpenSSL side passes as its peer key.
    EcPoint G = curve.liftX(BigInt(9), false);
    std::vector<BigInt> ks;
    for (const auto& k : scalars) {
        // The scalars are little-endian; reversing them puts the most significant byte first for
        // the BigInt.
        std::vector<unsigned char> be(k.rbegin(), k.rend());
        ks.push_back(BigInt::fromBytes(be.data(), 32));
    }
    unsigned int sink = 0;
    Clock::time_point start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        EcPoint p = curve.multiply(ks[r % ks.size()], G);
        sink += p.X.internal().data()[0];
    }
    double us = microsecondsPer(start, rounds);
    // Using the sum in a branch keeps the compiler from dropping the multiplications as unused.
    if (sink == 0x12345678)
        std::printf(" ");
    return us;
}

double openssl(const std::vector<std::vector<unsigned char>>& scalars, int rounds)
{
    unsigned char nine[32] = {9};
    EVP_PKEY* peer = EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, nine, 32);
    // Keys and contexts are prepared ahead of the clock, so only the derivation is timed.
    std::vector<EVP_PKEY_CTX*> ctxs;
    for (const auto& k : scalars) {
        EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, k.data(), 32);
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
        EVP_PKEY_derive_init(ctx);
        EVP_PKEY_derive_set_peer(ctx, peer);
        ctxs.push_back(ctx);
        // The context holds its own reference to the key, so this one can go now.
        EVP_PKEY_free(key);
    }
    unsigned char out[32];
    unsigned int sink = 0;
    Clock::time_point start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        // The derive call takes the buffer size in n and writes the result length back, so it is
        // set afresh each round.
        size_t n = sizeof(out);
        if (EVP_PKEY_derive(ctxs[r % ctxs.size()], out, &n) <= 0)
            return -1;
        sink += out[0];
    }
    double us = microsecondsPer(start, rounds);
    for (EVP_PKEY_CTX* c : ctxs)
        EVP_PKEY_CTX_free(c);
    EVP_PKEY_free(peer);
    if (sink == 0x12345678)
        std::printf(" ");
    return us;
}

} // namespace

int main()
{
    std::vector<std::vector<unsigned char>> scalars = clampedScalars(64);
    ours(scalars, 50); // warm-up
    double a = ours(scalars, 2000);
    double b = openssl(scalars, 2000);
    printComparison("Curve25519 scalar multiplication", a, "OpenSSL X25519", b, "us");
    return 0;
}
