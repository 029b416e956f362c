/*
 * Encrypts and decrypts single 16-byte blocks with AES. The constructor expands the encryption
 * keys, derives the decryption keys from them and stores both a second time as bytes; each block
 * call then takes the processor's path or the table path by the flag set at construction. The
 * table path keeps the state as four big-endian words, one per column, and does substitution, row
 * shift and column mixing of a round in four look-ups per word. The last round has no column
 * mixing, so it goes through the plain byte tables instead.
 */
#include "net/crypto/aes.h"
#include "net/crypto/aes_instructions.h"
#include "net/crypto/endian.h"
#include "net/crypto/wipe.h"

namespace {

// The S-box and the round tables are computed by the compiler from the field
// arithmetic of GF(2^8) mod x^8+x^4+x^3+x+1, so no table is typed by hand and
// nothing is built at run time.
constexpr unsigned char xtime(unsigned char a) { return (unsigned char)((a << 1) ^ ((a & 0x80) ? 0x1b : 0)); }

constexpr unsigned char gmul(unsigned char a, unsigned char b)
{
    // Shift and add without carries: each set bit of b XORs in the matching doubling of a. For b =
    // 3 the result is a ^ xtime(a).
    unsigned char r = 0;
    while (b) {
        if (b & 1)
            r ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return r;
}

constexpr unsigned char ginverse(unsigned char a)
{
    // a^254 is the inverse of a, and maps 0 to 0.
    unsigned char r = 1;
    unsigned char p = a;
    // Square and multiply: 254 is binary 11111110, so the first power is skipped and a^2, a^4 and
    // so on up to a^128 are multiplied together.
    for (int e = 254; e != 0; e >>= 1) {
        if (e & 1)
            r = gmul(r, p);
        p = gmul(p, p);
    }
    return r;
}

constexpr unsigned char rotl8(unsigned char v, int n) { return (unsigned char)((v << n) | (v >> (8 - n))); }

struct Tables {
    unsigned char sbox[256];
    unsigned char inverse[256];
    uint32_t te[4][256];
    uint32_t td[4][256];
};

// The zero case stands apart because shifting a 32-bit value by 32 is undefined, and buildTables
// does rotate by 0.
constexpr uint32_t rotr(uint32_t v, int n) { return n == 0 ? v : (v >> n) | (v << (32 - n)); }

constexpr Tables buildTables()
{
    Tables t{};
    for (int x = 0; x < 256; ++x) {
        unsigned char b = ginverse((unsigned char)x);
        // For x = 0 the inverse b is 0, so s is 0x63: sbox[0] becomes 0x63 and inverse[0x63]
        // becomes 0.
        unsigned char s = (unsigned char)(b ^ rotl8(b, 1) ^ rotl8(b, 2) ^ rotl8(b, 3) ^ rotl8(b, 4) ^ 0x63);
        t.sbox[x] = s;
        t.inverse[s] = (unsigned char)x;
    }
    // A separate pass, because t.inverse is filled in the order of s and is complete only when the
    // first loop has ended.
    for (int x = 0; x < 256; ++x) {
        unsigned char s = t.sbox[x];
        // One look-up gives the substituted byte already multiplied by its MixColumns column, 2,
        // 1, 1, 3 from the top byte down.
        uint32_t e = (uint32_t)gmul(s, 2) << 24 | (uint32_t)s << 16 | (uint32_t)s << 8 | gmul(s, 3);
        unsigned char v = t.inverse[x];
        uint32_t d =
            (uint32_t)gmul(v, 14) << 24 | (uint32_t)gmul(v, 9) << 16 | (uint32_t)gmul(v, 13) << 8 | gmul(v, 11);
        // Table k is table 0 rotated by k bytes, so it serves the state byte in row k and the
        // round needs no rotations.
        for (int k = 0; k < 4; ++k) {
            t.te[k][x] = rotr(e, 8 * k);
            t.td[k][x] = rotr(d, 8 * k);
        }
    }
    return t;
}

constexpr Tables T = buildTables();

inline uint32_t subWord(uint32_t w)
{
    return (uint32_t)T.sbox[w >> 24] << 24 | (uint32_t)T.sbox[(w >> 16) & 255] << 16 |
           (uint32_t)T.sbox[(w >> 8) & 255] << 8 | T.sbox[w & 255];
}

} // namespace

Aes::Aes(const unsigned char* key, unsigned int keyWords) : rounds(keyWords + 6)
{
    // One four-word key per round and one for the initial XOR: 4 key words give 10 rounds and 44
    // words, 8 give 14 rounds and 60 words, which exactly fills the arrays.
    const unsigned int total = 4 * (rounds + 1);
    for (unsigned int k = 0; k < keyWords; ++k)
        encryptKey[k] = load32be(key + 4 * k);
    unsigned char rcon = 1;
    for (unsigned int k = keyWords; k < total; ++k) {
        uint32_t w = encryptKey[k - 1];
        if (k % keyWords == 0) {
            w = subWord(rotl32(w, 8)) ^ ((uint32_t)rcon << 24);
            // The constant doubles in the field, not as an integer: after 0x80 comes 0x1b.
            rcon = xtime(rcon);
        } else if (keyWords > 6 && k % keyWords == 4) {
            // Only eight-word keys get this extra substitution, in the middle of each group of
            // eight words.
            w = subWord(w);
        }
        encryptKey[k] = encryptKey[k - keyWords] ^ w;
    }
    // The equivalent inverse cipher: round keys in reverse order, the inner
    // ones through InvMixColumns.
    for (unsigned int r = 0; r <= rounds; ++r) {
        for (unsigned int c = 0; c < 4; ++c) {
            uint32_t w = encryptKey[4 * (rounds - r) + c];
            // The td tables contain the inverse S-box, so going through sbox first cancels it and
            // leaves InvMixColumns alone. The first and last keys stay unchanged because no column
            // mixing goes with them.
            if (r != 0 && r != rounds)
                w = T.td[0][T.sbox[w >> 24]] ^ T.td[1][T.sbox[(w >> 16) & 255]] ^ T.td[2][T.sbox[(w >> 8) & 255]] ^
                    T.td[3][T.sbox[w & 255]];
            decryptKey[4 * r + c] = w;
        }
    }
    // Read once, so that an object keeps to one path for its whole life.
    instructions = aesInstructionsUsable();
    for (unsigned int k = 0; k < total; ++k) {
        store32be(encryptBytes + 4 * k, encryptKey[k]);
        store32be(decryptBytes + 4 * k, decryptKey[k]);
    }
}

Aes::~Aes()
{
    // The first words of the schedule are the key itself, so every stored form has to go, the byte
    // copies too.
    wipe(encryptKey, sizeof encryptKey);
    wipe(decryptKey, sizeof decryptKey);
    wipe(encryptBytes, sizeof encryptBytes);
    wipe(decryptBytes, sizeof decryptBytes);
}

// Out of line, so that the tables of virtual operations live in this library.
Aes128::~Aes128() {}
Aes192::~Aes192() {}
Aes256::~Aes256() {}

void Aes::encryptBlock(const unsigned char* in, unsigned char* out) const
{
    if (instructions) {
        aesInstructionsEncrypt(encryptBytes, rounds, in, out);
        return;
    }
    const uint32_t* rk = encryptKey;
    // The whole input is in s0 to s3 before anything is written, so in and out may be the same
    // buffer.
    uint32_t s0 = load32be(in) ^ rk[0];
    uint32_t s1 = load32be(in + 4) ^ rk[1];
    uint32_t s2 = load32be(in + 8) ^ rk[2];
    uint32_t s3 = load32be(in + 12) ^ rk[3];
    for (unsigned int r = 1; r < rounds; ++r) {
        rk += 4;
        // The row shift is in the choice of words: t0 takes its bytes from s0, s1, s2 and s3 in
        // turn. The new words wait in t0 to t3 because each of them needs all four old ones.
        uint32_t t0 =
            T.te[0][s0 >> 24] ^ T.te[1][(s1 >> 16) & 255] ^ T.te[2][(s2 >> 8) & 255] ^ T.te[3][s3 & 255] ^ rk[0];
        uint32_t t1 =
            T.te[0][s1 >> 24] ^ T.te[1][(s2 >> 16) & 255] ^ T.te[2][(s3 >> 8) & 255] ^ T.te[3][s0 & 255] ^ rk[1];
        uint32_t t2 =
            T.te[0][s2 >> 24] ^ T.te[1][(s3 >> 16) & 255] ^ T.te[2][(s0 >> 8) & 255] ^ T.te[3][s1 & 255] ^ rk[2];
        uint32_t t3 =
            T.te[0][s3 >> 24] ^ T.te[1][(s0 >> 16) & 255] ^ T.te[2][(s1 >> 8) & 255] ^ T.te[3][s2 & 255] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    const unsigned char* S = T.sbox;
    store32be(out, ((uint32_t)S[s0 >> 24] << 24 | (uint32_t)S[(s1 >> 16) & 255] << 16 |
                    (uint32_t)S[(s2 >> 8) & 255] << 8 | S[s3 & 255]) ^
                       rk[0]);
    store32be(out + 4, ((uint32_t)S[s1 >> 24] << 24 | (uint32_t)S[(s2 >> 16) & 255] << 16 |
                        (uint32_t)S[(s3 >> 8) & 255] << 8 | S[s0 & 255]) ^
                           rk[1]);
    store32be(out + 8, ((uint32_t)S[s2 >> 24] << 24 | (uint32_t)S[(s3 >> 16) & 255] << 16 |
                        (uint32_t)S[(s0 >> 8) & 255] << 8 | S[s1 & 255]) ^
                           rk[2]);
    store32be(out + 12, ((uint32_t)S[s3 >> 24] << 24 | (uint32_t)S[(s0 >> 16) & 255] << 16 |
                         (uint32_t)S[(s1 >> 8) & 255] << 8 | S[s2 & 255]) ^
                            rk[3]);
}

void Aes::decryptBlock(const unsigned char* in, unsigned char* out) const
{
    if (instructions) {
        aesInstructionsDecrypt(decryptBytes, rounds, in, out);
        return;
    }
    const uint32_t* rk = decryptKey;
    uint32_t s0 = load32be(in) ^ rk[0];
    uint32_t s1 = load32be(in + 4) ^ rk[1];
    uint32_t s2 = load32be(in + 8) ^ rk[2];
    uint32_t s3 = load32be(in + 12) ^ rk[3];
    for (unsigned int r = 1; r < rounds; ++r) {
        rk += 4;
        // The rows shift the other way here, so t0 takes its bytes from s0, s3, s2 and s1.
        uint32_t t0 =
            T.td[0][s0 >> 24] ^ T.td[1][(s3 >> 16) & 255] ^ T.td[2][(s2 >> 8) & 255] ^ T.td[3][s1 & 255] ^ rk[0];
        uint32_t t1 =
            T.td[0][s1 >> 24] ^ T.td[1][(s0 >> 16) & 255] ^ T.td[2][(s3 >> 8) & 255] ^ T.td[3][s2 & 255] ^ rk[1];
        uint32_t t2 =
            T.td[0][s2 >> 24] ^ T.td[1][(s1 >> 16) & 255] ^ T.td[2][(s0 >> 8) & 255] ^ T.td[3][s3 & 255] ^ rk[2];
        uint32_t t3 =
            T.td[0][s3 >> 24] ^ T.td[1][(s2 >> 16) & 255] ^ T.td[2][(s1 >> 8) & 255] ^ T.td[3][s0 & 255] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    const unsigned char* V = T.inverse;
    store32be(out, ((uint32_t)V[s0 >> 24] << 24 | (uint32_t)V[(s3 >> 16) & 255] << 16 |
                    (uint32_t)V[(s2 >> 8) & 255] << 8 | V[s1 & 255]) ^
                       rk[0]);
    store32be(out + 4, ((uint32_t)V[s1 >> 24] << 24 | (uint32_t)V[(s0 >> 16) & 255] << 16 |
                        (uint32_t)V[(s3 >> 8) & 255] << 8 | V[s2 & 255]) ^
                           rk[1]);
    store32be(out + 8, ((uint32_t)V[s2 >> 24] << 24 | (uint32_t)V[(s1 >> 16) & 255] << 16 |
                        (uint32_t)V[(s0 >> 8) & 255] << 8 | V[s3 & 255]) ^
                           rk[2]);
    store32be(out + 12, ((uint32_t)V[s3 >> 24] << 24 | (uint32_t)V[(s2 >> 16) & 255] << 16 |
                         (uint32_t)V[(s1 >> 8) & 255] << 8 | V[s0 & 255]) ^
                            rk[3]);
}
