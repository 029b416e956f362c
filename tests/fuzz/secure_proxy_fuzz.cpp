// The secure proxy's receiving side in every state of the session, with the
// device's side in memory. The first byte picks the state to reach (idle,
// first message sent, answer sent, established) and, when established,
// whether the rest are raw frames or a sealed record of the device with the
// bytes the input names flipped. Whatever arrives, the proxy must deliver
// only what the device sealed, close only with one of its reasons, and drop
// everything after a close without touching its dropped keys.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "api/connection/proxy.h"
#include "foundation/stream.h"
#include "tests/peer/peer_login.h"
#include "tests/support/memory_connection.h"
#include "tests/support/memory_looper.h"

namespace {

typedef std::vector<unsigned char> Bytes;

bool fixedRandom(void* buffer, uint32_t length)
{
    unsigned char* p = static_cast<unsigned char*>(buffer);
    for (uint32_t k = 0; k < length; ++k)
        p[k] = static_cast<unsigned char>(k * 29 + 5);
    return true;
}

std::vector<peer::LoginUser> users() { return {peer::makeLoginUser("admin", "secret", Bytes(16, 0x42))}; }

// One whole login per variant, done once: the device's challenge to the fixed
// first message, and the established session's state and device ciphers.
struct Session {
    Bytes challenge;
    nv::message state;
    CbcHmacCipher* deviceSend = nullptr;
};

Session makeSession(peer::LoginVariant variant)
{
    Session s;
    Reference<MemoryConnection> c(new MemoryConnection());
    Reference<Proxy> p(new Proxy(nullptr, c));
    p->setRandomSource(fixedRandom);
    p->start(string("admin"), string("secret"), nullptr);
    peer::DeviceLogin device(users(), variant);
    s.challenge = device.challenge(c->lastWrite());
    p->onData(6, s.challenge.data(), s.challenge.size());
    if (!device.checkAnswer(c->lastWrite()))
        abort();
    Bytes proof = device.proof();
    p->onData(6, proof.data(), proof.size());
    if (p->getState() != Proxy::ESTABLISHED)
        abort();
    s.state = p->saveState();
    s.deviceSend = device.createSendCipher();
    return s;
}

void feedFrames(Proxy& proxy, const uint8_t* data, size_t size)
{
    // Each frame: a length byte, then that many bytes (as far as they go).
    while (size > 0) {
        size_t n = data[0];
        ++data;
        --size;
        if (n > size)
            n = size;
        proxy.onData(6, data, (uint32_t)n);
        data += n;
        size -= n;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Session sessions[2] = {makeSession(peer::LoginVariant::Ec), makeSession(peer::LoginVariant::Chap)};
    if (size < 1)
        return 0;
    stringbuf log;
    streambuf* console = logStream.rdbuf(&log);
    uint8_t mode = data[0];
    ++data;
    --size;
    uint32_t stage = mode & 3;
    Session& session = sessions[(mode >> 2) & 1];
    bool sealed = (mode & 8) != 0;

    Reference<MemoryLooper> looper(new MemoryLooper());
    Reference<MemoryConnection> c(new MemoryConnection());
    Reference<Proxy> p(new Proxy(looper, c));
    p->setRandomSource(fixedRandom);
    if (stage == 1 || stage == 2)
        p->start(string("admin"), string("secret"), nullptr);
    if (stage == 2)
        p->onData(6, session.challenge.data(), session.challenge.size());
    if (stage == 3)
        p->loadState(session.state);

    nv::message known;
    known.setU32(SYS_REQID | nv::FIELD_U32, 99);
    if (stage == 3 && sealed) {
        unsigned char iv[RECORD_IV_LENGTH] = {1, 2, 3};
        vector<unsigned char> record;
        sealMessage(*session.deviceSend, iv, known, record);
        bool changed = false;
        while (size >= 3 && data[2] != 0) {
            uint32_t at = (uint32_t)data[0] << 8 | data[1];
            if (at < record.size()) {
                record[at] ^= data[2];
                changed = true;
            }
            data += 3;
            size -= 3;
        }
        p->onData(6, record.data(), record.size());
        if (!changed && (looper->received.size() != 1 || !c->closeReasons.empty()))
            abort();
    }
    feedFrames(*p, data, size);

    // Only what the device sealed is ever delivered.
    for (const nv::message& m : looper->received)
        if (!m.equals(known))
            abort();
    if (c->closeReasons.size() > 1)
        abort();
    if (c->closeReasons.size() == 1 && c->closeReasons[0] != "received garbage" &&
        c->closeReasons[0] != "decryption failed" && c->closeReasons[0] != "bogus challenge")
        abort();
    p = nullptr;
    logStream.rdbuf(console);
    return 0;
}
