// The login computation per login: the client's state creation plus its
// answer, and the device's challenge plus its check, for both variants. The
// client's elliptic-curve side is held against its 2 ms goal.
#include "net/secure_login.h"
#include "tests/peer/peer_login.h"
#include "tests/support/bench_report.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Runs whole logins in memory between a SecureLogin client and a peer DeviceLogin, adding up the
// time each side spends. measure takes the steps in a fixed order, since each message answers the
// one before it. A login that either side rejects ends the program, so main prints averages of
// completed logins only.
typedef std::chrono::steady_clock Clock;
typedef peer::Bytes Bytes;

const double CLIENT_GOAL_US = 2000.0;

// A linear congruential generator whose state lives across calls, so every run of the program sees
// the same bytes. Each byte is bits 16 to 23 of the state: from 99 the first state is 1873839200
// and the first byte 0xB0.
bool deviceRandom(unsigned char* out, size_t n)
{
    static uint32_t x = 99;
    for (size_t k = 0; k < n; ++k) {
        x = x * 1103515245u + 12345u;
        out[k] = (unsigned char)(x >> 16);
    }
    return true;
}

struct Timing {
    double client = 0;
    double device = 0;
};

Timing measure(peer::LoginVariant variant, int rounds)
{
    std::vector<peer::LoginUser> users = {peer::makeLoginUser("admin", "secret", Bytes(16, 0x33))};
    Timing t;
    unsigned char random[32];
    for (int r = 0; r < rounds; ++r) {
        deviceRandom(random, sizeof random);
        // Built before the clock starts, so the device's setup is in neither sum.
        peer::DeviceLogin device(users, variant, peer::LoginMisbehaviour(), deviceRandom);

        Clock::time_point start = Clock::now();
        // The client is not told the variant; only the device is given it.
        std::unique_ptr<SecureLogin> client(new SecureLogin("admin", "secret", random));
        vector<unsigned char> hello = client->firstMessage();
        t.client += std::chrono::duration<double, std::micro>(Clock::now() - start).count();

        start = Clock::now();
        Bytes reply = device.challenge(Bytes(hello.begin(), hello.end()));
        t.device += std::chrono::duration<double, std::micro>(Clock::now() - start).count();

        start = Clock::now();
        vector<unsigned char> answer = client->answer(vector<unsigned char>(reply.data(), reply.data() + reply.size()));
        t.client += std::chrono::duration<double, std::micro>(Clock::now() - start).count();

        start = Clock::now();
        bool ok = device.checkAnswer(Bytes(answer.begin(), answer.end()));
        t.device += std::chrono::duration<double, std::micro>(Clock::now() - start).count();

        // The client's check of the device's proof is outside both sums, but it must pass for the
        // round to count.
        const Bytes& proof = device.proof();
        if (!ok || !client->verify(vector<unsigned char>(proof.data(), proof.data() + proof.size()))) {
            std::printf("login failed in round %d\n", r);
            std::exit(1);
        }
    }
    // Sums become means per login, so rounds must be above zero.
    t.client /= rounds;
    t.device /= rounds;
    return t;
}

} // namespace

int main()
{
    const int rounds = 200;
    Timing ec = measure(peer::LoginVariant::Ec, rounds);
    Timing chap = measure(peer::LoginVariant::Chap, rounds);
    printComparison("login (elliptic curve), client side per login", ec.client, "goal", CLIENT_GOAL_US, "us");
    printComparison("login (elliptic curve), device side per login", ec.device, "client side", ec.client, "us");
    printComparison("login (challenge response), client side per login", chap.client, "goal", CLIENT_GOAL_US, "us");
    printComparison("login (challenge response), device side per login", chap.device, "client side", chap.client, "us");
    return 0;
}
