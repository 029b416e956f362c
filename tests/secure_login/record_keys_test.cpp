// Start keys against the 128-bit sample of RFC 3079, fed its inputs
// directly; the key block against an independent HKDF computation.
#include "net/crypto/aes.h"
#include "net/crypto/hmac.h"
#include "net/record_keys.h"
#include "tests/crypto/hex.h"
#include "tests/support/foundation_bytes.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordKeys, Rfc3079MasterKey)
{
    // The inputs are the twice-hashed password and the 24-byte response that the MSCHAP tests also
    // expect, so the two sets of values form one chain.
    string master = getMasterKey(bytes(hex("41aa4970ad491ef9f811d08c997091b6")),
                                 bytes(hex("82309ecd8d708b5ea08faa3981cd83544233114a3d85d6df")));
    EXPECT_EQ(hexOf(master), "fdece3717a8c838cb388e527ae3cdd31");
}

TEST(RecordKeys, Rfc3079StartKeysPairTheDirections)
{
    string master = bytes(hex("fdece3717a8c838cb388e527ae3cdd31"));
    // The key depends on whether the two flags are equal: equal flags give 8b7c..., different
    // flags give d5f0.... That is how one end's send key becomes the other end's receive key.
    struct Case {
        bool isSend, isServer;
        const char* key;
    } cases[] = {
        {true, true, "8b7cdc149b993a1ba118cb153f56dccb"},   // the RFC's server send key
        {false, false, "8b7cdc149b993a1ba118cb153f56dccb"}, // the client's receive key
        {true, false, "d5f0e9521e3ea9589645e86051c82226"},  // the client's send key
        {false, true, "d5f0e9521e3ea9589645e86051c82226"},  // the server's receive key
    };
    for (const Case& c : cases)
        EXPECT_EQ(hexOf(getAsymmetricStartKey(master, c.isSend, c.isServer)), c.key) << c.isSend << " " << c.isServer;
}

TEST(RecordKeys, WholeMasterSecretIsHashed)
{
    Bytes m32;
    for (int k = 0; k < 32; ++k)
        m32.push_back(static_cast<unsigned char>(k));
    // The short secret is the first half of the long one. If the key took in just 16 bytes of the
    // secret, both calls would give the same result.
    Bytes m16(m32.begin(), m32.begin() + 16);
    EXPECT_NE(hexOf(getAsymmetricStartKey(bytes(m32), true, false)),
              hexOf(getAsymmetricStartKey(bytes(m16), true, false)));
    EXPECT_EQ(hexOf(getAsymmetricStartKey(bytes(m32), true, false)), "07bd0177337f919b623681bbcfad52b8");
    // The block is 36 bytes: 16 for the AES key and 20 for the HMAC-SHA1 key.
    EXPECT_EQ(hexOf(deriveRecordKeyBlock(bytes(m32), true, false)),
              "82c0a9a1d5475e1a250dd26f4c1e9c87d8c885265ddc28b682d7d411eb3e1652f068f961");
}

TEST(RecordKeys, CipherUsesBlockKeys)
{
    string master("0123456789abcdef0123456789abcdef");
    string block = deriveRecordKeyBlock(master, true, false);
    // The test must stop here on a wrong length, because the pointers below read up to byte 36 of
    // the block.
    ASSERT_EQ(block.length(), (uint32_t)RECORD_KEY_BLOCK_LENGTH);
    const unsigned char* k = reinterpret_cast<const unsigned char*>(block.data());
    // The reference is put together by hand from the block: bytes 0 to 15 encrypt, bytes 16 to 35
    // authenticate. Swapped parts in createRecordCipher would show as different output.
    CbcHmacCipher reference(new Aes128(k), new HmacSha1(k + 16, 20));
    CbcHmacCipher* ours = createRecordCipher(master, true, false);
    ASSERT_NE(ours, nullptr);
    Bytes plain = pattern(100);
    Bytes a(ours->outputSize(100)), b(reference.outputSize(100));
    unsigned char iv[16] = {7};
    // CBC output depends on the IV, so both ciphers must start from the same one or the comparison
    // says nothing about the keys.
    ours->setIV(iv, 16);
    reference.setIV(iv, 16);
    ours->encrypt(plain.data(), 100, a.data());
    reference.encrypt(plain.data(), 100, b.data());
    EXPECT_EQ(toHex(a), toHex(b));
    // createRecordCipher leaves the cipher to its caller, who has to delete it.
    delete ours;
}

} // namespace
