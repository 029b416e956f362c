// Throughput of the hashes, HMAC, AES-CBC and record sealing, side by side with
// OpenSSL's libcrypto. OpenSSL picks its code paths from OPENSSL_ia32cap when
// it starts, so each of its configurations is measured in a child process of
// this program started with that variable set.
#include "net/crypto/aes.h"
#include "net/crypto/cbc.h"
#include "net/crypto/cbc_hmac_cipher.h"
#include "net/crypto/hmac.h"
#include "net/crypto/sha1.h"
#include "net/crypto/sha256.h"
#include "tests/support/bench_report.h"
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

namespace {

// A whole number of 16-byte AES blocks, which CBC without padding requires.
const size_t BUFFER = 16 * 1024;
const size_t RECORD = 1024;
// Timed span for one item, split evenly over the three rounds in measure.
const double SECONDS = 0.25;

double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Results go here so that the work cannot be optimised away.
volatile unsigned char sink;

// Runs the work repeatedly for a while; answers MB/s of bytesPerCall.
template <class F> double measure(size_t bytesPerCall, F work)
{
    // Unmeasured calls first, so that caches and branch predictors are warm when timing begins.
    for (int k = 0; k < 20; ++k)
        work();
    double best = 0;
    // The best of three rounds counts, since interference from other work can only slow a round
    // down.
    for (int round = 0; round < 3; ++round) {
        size_t calls = 0;
        double start = now(), elapsed;
        do {
            // The clock is read once per 16 calls, which spreads its cost thinly over short pieces
            // of work.
            for (int k = 0; k < 16; ++k)
                work();
            calls += 16;
            elapsed = now() - start;
        } while (elapsed < SECONDS / 3);
        // Megabytes are millions of bytes: 1600 calls of 16384 bytes in 0.1 s give about 262 MB/s.
        double rate = calls * (double)bytesPerCall / elapsed / 1e6;
        if (rate > best)
            best = rate;
    }
    return best;
}

typedef std::map<std::string, double> Results;

// These texts are also the map keys that ours and peer fill in, so a new item needs the same
// spelling in all three places. The child sends them as line prefixes before a tab, so they must
// not contain one. The array also fixes the printing order, which the map would sort by name.
const char* const ITEMS[] = {
    "SHA-1", "SHA-256", "HMAC-SHA-1", "AES-128-CBC encrypt", "AES-128-CBC decrypt", "record seal+open 1 KB"};

// Measures the program's own routines in this process. The first 16 key bytes serve AES and the
// next 20 serve HMAC; peer derives its key by the same formula, so both sides work with equal keys
// and input.
Results ours()
{
    Results r;
    std::vector<unsigned char> buffer(BUFFER, 0x5a), out(BUFFER + 64);
    unsigned char key[36], chain[16] = {}, digest[32];
    for (int k = 0; k < 36; ++k)
        key[k] = (unsigned char)(k * 7 + 1);

    Sha1 sha1;
    // One hash object serves all calls, with no reset between final and the next update. The sink
    // takes a byte of each digest so that the result counts as used.
    r["SHA-1"] = measure(BUFFER, [&] {
        sha1.update(buffer.data(), BUFFER);
        sha1.final(digest);
        sink ^= digest[0];
    });
    Sha256 sha256;
    r["SHA-256"] = measure(BUFFER, [&] {
        sha256.update(buffer.data(), BUFFER);
        sha256.final(digest);
        sink ^= digest[0];
    });
    HmacSha1 hmac(key + 16, 20);
    r["HMAC-SHA-1"] = measure(BUFFER, [&] {
        hmac.update(buffer.data(), BUFFER);
        hmac.final(digest);
        sink ^= digest[0];
    });
    Aes128 aes(key);
    r["AES-128-CBC encrypt"] = measure(BUFFER, [&] {
        cbcEncrypt(aes, chain, buffer.data(), BUFFER, out.data());
        sink ^= out[5];
    });
    // The input is not real ciphertext. CBC decryption does the same work on any bytes, so the
    // meaningless output does not affect the rate.
    r["AES-128-CBC decrypt"] = measure(BUFFER, [&] {
        cbcDecrypt(aes, chain, buffer.data(), BUFFER, out.data());
        sink ^= out[5];
    });
    CbcHmacCipher sender(new Aes128(key), new HmacSha1(key + 16, 20));
    CbcHmacCipher receiver(new Aes128(key), new HmacSha1(key + 16, 20));
    std::vector<unsigned char> sealed(sender.outputSize(RECORD)), opened(sealed.size());
    unsigned char iv[16] = {1, 2, 3};
    r["record seal+open 1 KB"] = measure(RECORD, [&] {
        // Changes the IV for successive records; the byte wraps after 255. Sender and receiver
        // must be given the same IV, or the first block would not decrypt to what was sealed.
        iv[0]++;
        sender.setIV(iv, 16);
        sender.encrypt(buffer.data(), RECORD, sealed.data());
        receiver.setIV(iv, 16);
        // Opening must give back exactly the 1024 bytes that were sealed; anything else ends the
        // program rather than timing a failing path.
        if (receiver.decrypt(sealed.data(), (uint32_t)sealed.size(), opened.data()) != RECORD)
            abort();
    });
    return r;
}

// Measures the same items with OpenSSL. Algorithms are fetched and contexts created once, outside
// the timed work, since lookups and allocations in every call would count against its throughput.
Results peer()
{
    Results r;
    std::vector<unsigned char> buffer(BUFFER, 0x5a), out(BUFFER + 64);
    unsigned char key[36], iv[16] = {}, digest[EVP_MAX_MD_SIZE];
    unsigned int dlen;
    for (int k = 0; k < 36; ++k)
        key[k] = (unsigned char)(k * 7 + 1);

    EVP_MD_CTX* md = EVP_MD_CTX_new();
    EVP_MD* sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    r["SHA-1"] = measure(BUFFER, [&] {
        EVP_DigestInit_ex(md, sha1, nullptr);
        EVP_DigestUpdate(md, buffer.data(), BUFFER);
        EVP_DigestFinal_ex(md, digest, &dlen);
        sink ^= digest[0];
    });
    r["SHA-256"] = measure(BUFFER, [&] {
        EVP_DigestInit_ex(md, sha256, nullptr);
        EVP_DigestUpdate(md, buffer.data(), BUFFER);
        EVP_DigestFinal_ex(md, digest, &dlen);
        sink ^= digest[0];
    });

    EVP_MAC* macAlgorithm = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* mac = EVP_MAC_CTX_new(macAlgorithm);
    // A size of 0 makes OpenSSL take the string's length itself, and the end element closes the
    // list.
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, (char*)"SHA1", 0),
                           OSSL_PARAM_construct_end()};
    EVP_MAC_init(mac, key + 16, 20, params);
    size_t macLength;
    r["HMAC-SHA-1"] = measure(BUFFER, [&] {
        // With no key given, the context starts a new message under the key and digest set above,
        // so the key setup is not repeated.
        EVP_MAC_init(mac, nullptr, 0, nullptr);
        EVP_MAC_update(mac, buffer.data(), BUFFER);
        EVP_MAC_final(mac, digest, &macLength, sizeof digest);
        sink ^= digest[0];
    });

    EVP_CIPHER* cbc = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    EVP_CIPHER_CTX* enc = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* dec = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(enc, cbc, nullptr, key, iv);
    // Without padding, each update gives out all its whole blocks and no final call is needed;
    // with it, decryption would hold back the last block. It is set after the init call that
    // chooses the cipher, and the later init calls without a cipher keep it.
    EVP_CIPHER_CTX_set_padding(enc, 0);
    EVP_DecryptInit_ex(dec, cbc, nullptr, key, iv);
    EVP_CIPHER_CTX_set_padding(dec, 0);
    int n;
    r["AES-128-CBC encrypt"] = measure(BUFFER, [&] {
        EVP_EncryptUpdate(enc, out.data(), &n, buffer.data(), (int)BUFFER);
        sink ^= out[5];
    });
    r["AES-128-CBC decrypt"] = measure(BUFFER, [&] {
        EVP_DecryptUpdate(dec, out.data(), &n, buffer.data(), (int)BUFFER);
        sink ^= out[5];
    });

    // The same record work composed from OpenSSL's parts: MAC, pad, CBC
    // encrypt; then CBC decrypt, MAC again and compare.
    const size_t sealedSize = (RECORD + 20) / 16 * 16 + 16;
    // The record's 1024 bytes and the 20-byte MAC make 1044, rounded down to 1040 and given one
    // more block: 1056. Adding a block even to an exact multiple of 16 leaves room for at least
    // one padding byte.
    std::vector<unsigned char> inner(sealedSize), sealed(sealedSize), opened(sealedSize);
    unsigned char check[EVP_MAX_MD_SIZE];
    r["record seal+open 1 KB"] = measure(RECORD, [&] {
        iv[0]++;
        EVP_MAC_init(mac, nullptr, 0, nullptr);
        EVP_MAC_update(mac, buffer.data(), RECORD);
        EVP_MAC_final(mac, digest, &macLength, sizeof digest);
        memcpy(inner.data(), buffer.data(), RECORD);
        memcpy(inner.data() + RECORD, digest, 20);
        // Here 1056 - 1024 - 20 = 12 bytes of padding, each holding 11, the count less one.
        size_t pad = sealedSize - RECORD - 20;
        memset(inner.data() + RECORD + 20, (int)(pad - 1), pad);
        // Only the IV is replaced; the null cipher and key keep what the context already has. The
        // call also restarts the chain, which would otherwise run on from the previous record.
        EVP_EncryptInit_ex(enc, nullptr, nullptr, nullptr, iv);
        EVP_EncryptUpdate(enc, sealed.data(), &n, inner.data(), (int)sealedSize);
        EVP_DecryptInit_ex(dec, nullptr, nullptr, nullptr, iv);
        EVP_DecryptUpdate(dec, opened.data(), &n, sealed.data(), (int)sealedSize);
        EVP_MAC_init(mac, nullptr, 0, nullptr);
        EVP_MAC_update(mac, opened.data(), RECORD);
        EVP_MAC_final(mac, check, &macLength, sizeof check);
        // The MAC recomputed over the decrypted data must equal the one that travelled inside the
        // record. A mismatch aborts the child, which runPeer then sees as a failed exit.
        if (CRYPTO_memcmp(check, opened.data() + RECORD, 20) != 0)
            abort();
    });
    EVP_CIPHER_CTX_free(enc);
    EVP_CIPHER_CTX_free(dec);
    EVP_CIPHER_free(cbc);
    EVP_MAC_CTX_free(mac);
    EVP_MAC_free(macAlgorithm);
    EVP_MD_free(sha1);
    EVP_MD_free(sha256);
    EVP_MD_CTX_free(md);
    return r;
}

// Starts this program again with --peer and fills results from its output. Success takes a clean
// exit and a value for each of the six items.
bool runPeer(const char* self, const char* capabilities, Results& results)
{
    std::string command;
    // The quotes keep the shell from treating the tilde in a mask as a home directory. With no
    // mask, the variable is removed from the environment, so that one inherited from the caller
    // cannot limit the hardware run.
    if (capabilities)
        command = std::string("OPENSSL_ia32cap='") + capabilities + "' ";
    else
        command = "env -u OPENSSL_ia32cap ";
    command += std::string("'") + self + "' --peer";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return false;
    char line[256];
    while (fgets(line, sizeof line, p)) {
        // A line holds a name, a tab and the rate. The names contain spaces, so only the tab can
        // separate the two; lines without one are skipped.
        char* tab = strchr(line, '\t');
        if (tab) {
            *tab = 0;
            results[line] = atof(tab + 1);
        }
    }
    // pclose comes first in the condition, so the child is waited for even when results are
    // missing.
    return pclose(p) == 0 && results.size() == sizeof ITEMS / sizeof ITEMS[0];
}

// Merges item by item, so the best figures may come from different rounds. Looking up a new name
// creates it with 0, which any positive rate then replaces.
void keepBest(Results& best, const Results& next)
{
    for (const auto& item : next)
        if (item.second > best[item.first])
            best[item.first] = item.second;
}

} // namespace

int main(int argc, char** argv)
{
    // The child's branch comes before everything else: it measures, prints and leaves, and so
    // never starts children of its own.
    if (argc > 1 && strcmp(argv[1], "--peer") == 0) {
        Results r = peer();
        for (const auto& item : r)
            printf("%s\t%f\n", item.first.c_str(), item.second);
        return 0;
    }
    struct Peer {
        const char* name;
        const char* capabilities;
        Results results;
    } peers[] = {
        // Every capability bit cleared: OpenSSL's plain integer code.
        {"OpenSSL-software", "0:0", {}},
        // AES-NI, PCLMULQDQ and the SHA extensions cleared, vector code kept.
        {"OpenSSL-vector", "~0x200000200000000:~0x20000000", {}},
        {"OpenSSL-hardware", nullptr, {}},
    };
    char self[4096];
    // The link gives the running program's own path, whatever the working directory or argv[0].
    // readlink adds no terminator, so one byte is kept free for it.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 1;
    self[length] = 0;
    // The machine's load drifts: alternate between the runs and keep the best
    // of each, so that both sides see the same conditions.
    int status = 0;
    Results mine;
    // Each round runs the three OpenSSL children and then the program's own code. A failed child
    // makes the exit status 1, but the rounds go on and whatever it did report is still merged.
    for (int round = 0; round < 3; ++round) {
        for (Peer& p : peers) {
            Results r;
            if (!runPeer(self, p.capabilities, r)) {
                fprintf(stderr, "crypto_bench: the OpenSSL run \"%s\" failed\n", p.name);
                status = 1;
            }
            keepBest(p.results, r);
        }
        keepBest(mine, ours());
    }
    for (const char* item : ITEMS) {
        for (Peer& p : peers) {
            // Prints each item against all three OpenSSL configurations, 18 comparisons in all. An
            // item that never got a result is created here and shown as 0.
            printComparison(item, mine[item], p.name, p.results[item], "MB/s");
        }
    }
    return status;
}
