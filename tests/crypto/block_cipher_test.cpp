/*
 * Checks AES and DES, and the CBC and CFB modes that run on them, against published vectors, and
 * the two AES implementations against each other. Vectors are kept as hex strings, turned into
 * bytes for the ciphers, and results are turned back into text for comparison. A mode function
 * works through a BlockCipher reference and updates a chaining value owned by the caller, so a
 * message may be split over several calls if that value is carried along. Tests therefore reset it
 * to the starting value before each new message.
 */
#include "net/crypto/aes.h"
#include "net/crypto/aes_instructions.h"
#include "net/crypto/cbc.h"
#include "net/crypto/cfb.h"
#include "net/crypto/des.h"
#include "tests/crypto/hex.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// The key length picks the class. Any length other than 16 or 24 ends up at Aes256, so such a key
// must hold 32 bytes.
std::unique_ptr<BlockCipher> makeAes(const Bytes& key)
{
    switch (key.size()) {
    case 16: return std::unique_ptr<BlockCipher>(new Aes128(key.data()));
    case 24: return std::unique_ptr<BlockCipher>(new Aes192(key.data()));
    default: return std::unique_ptr<BlockCipher>(new Aes256(key.data()));
    }
}

// In the FIPS-197 and DES tables plain and cipher are one block. In the SP 800-38A tables they are
// four blocks, and the starting value is kept apart in SP800_IV.
struct BlockVector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS-197 appendices B and C.
const BlockVector FIPS197[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
    {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
     "8ea2b7ca516745bfeafc49904b496089"},
};

TEST(Aes, Fips197)
{
    for (const BlockVector& v : FIPS197) {
        auto aes = makeAes(hex(v.key));
        EXPECT_EQ(aes->blockLength(), 16u);
        Bytes p = hex(v.plain), c(16), back(16);
        aes->encryptBlock(p.data(), c.data());
        EXPECT_EQ(toHex(c), v.cipher) << v.key;
        aes->decryptBlock(c.data(), back.data());
        EXPECT_EQ(toHex(back), v.plain) << v.key;
        // In place, both ways.
        aes->encryptBlock(p.data(), p.data());
        // p now holds ciphertext, so the checks from here on compare with the strings in the
        // table.
        EXPECT_EQ(toHex(p), v.cipher);
        aes->decryptBlock(p.data(), p.data());
        EXPECT_EQ(toHex(p), v.plain);
    }
}

// The processor's AES instructions against the portable rounds: every key
// length, random keys and blocks, both ways, and CBC over a record-sized run
// of blocks. The vectors above already ran on whichever this processor uses.
TEST(Aes, InstructionsAgreeWithThePortableRounds)
{
    if (!aesInstructionsUsable())
        GTEST_SKIP() << "this processor has no AES instructions";
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state, because the lowest bits of such a generator repeat
        // after very few steps. The fixed seed gives the same data in each run.
        return static_cast<unsigned char>(seed >> 16);
    };
    for (size_t keyLength : {16, 24, 32}) {
        for (int round = 0; round < 20; ++round) {
            Bytes key(keyLength);
            for (auto& b : key)
                b = next();
            auto hardware = makeAes(key);
            // The switch is off only while the second cipher is built, so the comparison relies on
            // a cipher settling its choice at construction. It is turned on again before the first
            // ASSERT below, which could leave the test early.
            allowAesInstructions(false);
            auto portable = makeAes(key);
            allowAesInstructions(true);
            // 257 blocks are 4112 bytes. Code that takes 2, 4 or 8 blocks at a time would have one
            // left over, so the tail is covered too.
            Bytes plain(16 * 257), chain(16);
            for (auto& b : plain)
                b = next();
            for (auto& b : chain)
                b = next();
            Bytes a(plain.size()), b(plain.size());
            hardware->encryptBlock(plain.data(), a.data());
            portable->encryptBlock(plain.data(), b.data());
            // encryptBlock handled a single block, so only the first 16 bytes are compared.
            ASSERT_EQ(toHex(a.data(), 16), toHex(b.data(), 16)) << keyLength;
            // Any 16 bytes are valid input for decryption, so the random plaintext will do.
            hardware->decryptBlock(plain.data(), a.data());
            portable->decryptBlock(plain.data(), b.data());
            ASSERT_EQ(toHex(a.data(), 16), toHex(b.data(), 16)) << keyLength;

            // Each run advances its chaining value, so both get a copy and the original remains
            // for the decryption.
            Bytes chainA = chain, chainB = chain;
            cbcEncrypt(*hardware, chainA.data(), plain.data(), (uint32_t)plain.size(), a.data());
            cbcEncrypt(*portable, chainB.data(), plain.data(), (uint32_t)plain.size(), b.data());
            ASSERT_EQ(a, b) << keyLength;
            // Equal output is not enough: a wrong final chaining value would spoil only the next
            // call.
            ASSERT_EQ(chainA, chainB);
            Bytes back(plain.size());
            // Decryption has to start from the value that encryption started from, not from the
            // one it ended with.
            chainA = chain;
            cbcDecrypt(*hardware, chainA.data(), a.data(), (uint32_t)a.size(), back.data());
            ASSERT_EQ(back, plain) << keyLength;
        }
    }
}

// Four blocks, 64 bytes, which is why the split sizes in the tests below add up to 64.
const char* const SP800_PLAIN =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad"
    "2b417be66c3710";
const char* const SP800_IV = "000102030405060708090a0b0c0d0e0f";

// SP 800-38A F.2.1/F.2.3/F.2.5 (CBC) and F.3.13/F.3.17 (CFB128).
const BlockVector SP800_CBC[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c", SP800_PLAIN,
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b273bed6b8e3c1743b7116e69e222295163ff1caa1681fac091"
     "2"
     "0eca307586e1a7"},
    {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", SP800_PLAIN,
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a571b242012fb7ae07fa9baac3df102e008b0e27988598881d"
     "9"
     "20a9e64f5615cd"},
    {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", SP800_PLAIN,
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcd"
     "a"
     "6c19078c6a9d1b"},
};

const BlockVector SP800_CFB[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c", SP800_PLAIN,
     "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0ee"
     "a"
     "c4c66f9ff7f2e6"},
    {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", SP800_PLAIN,
     "dc7e84bfda79164b7ecd8486985d386039ffed143b28b1c832113c6331e5407bdf10132415e54b92a13ed0a8267ae2f975a385741ab9cef82"
     "0"
     "31623d55b1e471"},
};

// The encrypting and decrypting functions of both modes share this signature, so runSplit can
// drive each of them.
typedef void (*Mode)(const BlockCipher&, unsigned char*, const unsigned char*, uint32_t, unsigned char*);

// Runs the mode over the input in calls of the given sizes, carrying the
// chaining value; answers the output, and the final chaining value in chain.
Bytes runSplit(Mode mode, const BlockCipher& cipher, Bytes& chain, const Bytes& in, std::initializer_list<size_t> sizes)
{
    Bytes out(in.size());
    size_t at = 0;
    for (size_t n : sizes) {
        // The same chain buffer goes into each call. For sizes {16, 48} the second call starts at
        // offset 16 with whatever the first one left there. The sizes must not add up to more than
        // the input.
        mode(cipher, chain.data(), in.data() + at, (uint32_t)n, out.data() + at);
        at += n;
    }
    return out;
}

TEST(Cbc, Sp800_38aBothWaysAndAcrossCalls)
{
    for (const BlockVector& v : SP800_CBC) {
        auto aes = makeAes(hex(v.key));
        const Bytes plain = hex(v.plain), cipher = hex(v.cipher);
        // Both directions must end with this block as chaining value, since it is the last output
        // when encrypting and the last input when decrypting.
        const Bytes lastBlock(cipher.end() - 16, cipher.end());
        for (auto sizes : {std::initializer_list<size_t>{64}, {16, 48}, {32, 32}, {16, 16, 16, 16}}) {
            Bytes chain = hex(SP800_IV);
            EXPECT_EQ(toHex(runSplit(cbcEncrypt, *aes, chain, plain, sizes)), v.cipher) << v.key;
            EXPECT_EQ(chain, lastBlock);
            // The encryption moved the chaining value, so it is set back first.
            chain = hex(SP800_IV);
            EXPECT_EQ(toHex(runSplit(cbcDecrypt, *aes, chain, cipher, sizes)), v.plain) << v.key;
            EXPECT_EQ(chain, lastBlock);
        }
    }
}

TEST(Cbc, EncryptsInPlaceAndIgnoresTrailingPartialBlock)
{
    // The key bytes are a temporary that is gone after this statement, so the cipher must not hold
    // on to the pointer.
    Aes128 aes(hex(SP800_CBC[0].key).data());
    Bytes buffer = hex(SP800_PLAIN);
    buffer.resize(64 + 5, 0xee); // five bytes past the last whole block
    Bytes chain = hex(SP800_IV);
    // The full length of 69 is passed in. Four whole blocks are processed and the last five bytes
    // must keep their 0xee.
    cbcEncrypt(aes, chain.data(), buffer.data(), (uint32_t)buffer.size(), buffer.data());
    EXPECT_EQ(toHex(buffer.data(), 64), SP800_CBC[0].cipher);
    EXPECT_EQ(Bytes(buffer.begin() + 64, buffer.end()), Bytes(5, 0xee));
    // The chaining value comes from bytes 48 to 63, the last whole block, not from the end of the
    // buffer.
    EXPECT_EQ(chain, Bytes(buffer.begin() + 48, buffer.begin() + 64));

    // Less than one block: nothing happens, the chaining value included.
    Bytes small(7, 1), out(7, 0);
    chain = hex(SP800_IV);
    cbcDecrypt(aes, chain.data(), small.data(), 7, out.data());
    EXPECT_EQ(out, Bytes(7, 0));
    EXPECT_EQ(chain, hex(SP800_IV));
}

TEST(Cfb, Sp800_38aBothWaysAndAcrossCalls)
{
    for (const BlockVector& v : SP800_CFB) {
        auto aes = makeAes(hex(v.key));
        const Bytes plain = hex(v.plain), cipher = hex(v.cipher);
        const Bytes lastBlock(cipher.end() - 16, cipher.end());
        // The cuts fall on block boundaries, where the chaining value alone is enough to continue.
        for (auto sizes : {std::initializer_list<size_t>{64}, {16, 48}, {48, 16}}) {
            Bytes chain = hex(SP800_IV);
            EXPECT_EQ(toHex(runSplit(cfbEncrypt, *aes, chain, plain, sizes)), v.cipher) << v.key;
            EXPECT_EQ(chain, lastBlock);
            chain = hex(SP800_IV);
            EXPECT_EQ(toHex(runSplit(cfbDecrypt, *aes, chain, cipher, sizes)), v.plain) << v.key;
            EXPECT_EQ(chain, lastBlock);
        }
    }
}

TEST(Cfb, TrailingPartialBlockUsesNextKeystreamAndKeepsChain)
{
    const BlockVector& v = SP800_CFB[0];
    Aes128 aes(hex(v.key).data());
    const Bytes plain = hex(v.plain);
    // 16 + 5 bytes: the 5 are the first bytes of the second ciphertext block.
    Bytes chain = hex(SP800_IV);
    Bytes out(21);
    // 21 bytes are one block and five more, or 42 hex digits. Unlike CBC, CFB also produces output
    // for the incomplete block.
    cfbEncrypt(aes, chain.data(), plain.data(), 21, out.data());
    EXPECT_EQ(toHex(out), std::string(v.cipher).substr(0, 42));
    // Still the first ciphertext block (32 digits): the five extra bytes do not enter the chaining
    // value.
    EXPECT_EQ(toHex(chain), std::string(v.cipher).substr(0, 32));
    Bytes back(21);
    chain = hex(SP800_IV);
    cfbDecrypt(aes, chain.data(), out.data(), 21, back.data());
    EXPECT_EQ(back, Bytes(plain.begin(), plain.begin() + 21));
    EXPECT_EQ(toHex(chain), std::string(v.cipher).substr(0, 32));
}

TEST(CfbDeathTest, RefusesEightByteCipher)
{
    Des des(hex("0123456789abcdef").data());
    // The buffers are a full 16 bytes, so the block length of DES is the only condition that is
    // violated.
    unsigned char chain[16] = {}, in[16] = {}, out[16];
    // The statement runs in a child process, so the abort does not end the test run. The pattern
    // is a regular expression matched against the error output, hence the escaped parentheses.
    EXPECT_DEATH(cfbEncrypt(des, chain, in, 16, out), "cipher.blockLength\\(\\) == 16");
}

// Known answers: the worked example of the standard's tutorials, the classic
// "Now is t" block, and a key/plaintext pair that encrypts to zero.
const BlockVector DES_VECTORS[] = {
    {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
    {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
    {"0e329232ea6d0d73", "8787878787878787", "0000000000000000"},
};

TEST(Des, KnownAnswersBothWays)
{
    for (const BlockVector& v : DES_VECTORS) {
        Des des(hex(v.key).data());
        EXPECT_EQ(des.blockLength(), 8u);
        Bytes p = hex(v.plain), c(8), back(8);
        des.encryptBlock(p.data(), c.data());
        EXPECT_EQ(toHex(c), v.cipher) << v.key;
        des.decryptBlock(c.data(), back.data());
        EXPECT_EQ(toHex(back), v.plain) << v.key;
    }
}

TEST(Des, ParityBitsAreIgnored)
{
    for (const BlockVector& v : DES_VECTORS) {
        Bytes key = hex(v.key);
        // The lowest bit of each DES key byte is for parity and takes no part in the encryption,
        // so flipping all eight must give the same ciphertext.
        for (unsigned char& b : key)
            b ^= 1;
        Des des(key.data());
        Bytes c(8);
        des.encryptBlock(hex(v.plain).data(), c.data());
        EXPECT_EQ(toHex(c), v.cipher) << v.key;
    }
    // Any other bit does matter.
    Bytes key = hex(DES_VECTORS[0].key);
    // Turns 0x79 into 0x7b, which changes a bit that the key schedule does use.
    key[3] ^= 2;
    Des other(key.data());
    Bytes c(8);
    other.encryptBlock(hex(DES_VECTORS[0].plain).data(), c.data());
    EXPECT_NE(toHex(c), DES_VECTORS[0].cipher);
}

} // namespace
