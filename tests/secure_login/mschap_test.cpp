// The challenge-response pieces against the worked example of RFC 2759,
// section 9.2, fed the RFC's inputs directly.
#include "net/crypto/md4.h"
#include "net/login_config.h"
#include "net/mschap.h"
#include "tests/crypto/hex.h"
#include "tests/support/foundation_bytes.h"

#include <gtest/gtest.h>

namespace {

// Both challenges are 16 bytes as hex. The functions take them in different orders: challengeHash
// and generateAuthenticatorResponse want the peer's first, generateNtResponse wants the
// authenticator's first, and as both are plain strings the compiler can't catch a swap.
const char* const AUTHENTICATOR_CHALLENGE = "5b5d7c7d7b3f2f3e3c2c602132262628";
const char* const PEER_CHALLENGE = "21402324255e262a28295f2b3a337c7e";

TEST(Mschap, Rfc2759PasswordHashes)
{
    string hash = ntPasswordHash("clientPass");
    EXPECT_EQ(hexOf(hash), "44ebba8d5312b8d611474411f56989ae");
    // Hashing the hash gives the value the authenticator response starts from; the last check of
    // Rfc2759AuthenticatorResponse passes in these same 16 bytes.
    EXPECT_EQ(hexOf(hashNtPasswordHash(hash)), "41aa4970ad491ef9f811d08c997091b6");
}

TEST(Mschap, Rfc2759ChallengeHashAndResponse)
{
    string auth = bytes(hex(AUTHENTICATOR_CHALLENGE));
    string peer = bytes(hex(PEER_CHALLENGE));
    EXPECT_EQ(hexOf(challengeHash(peer, auth, "User")), "d0dc3823dca0fdd7");
    // The 8-byte challenge hash goes in as a literal, not as the result of the check before, so a
    // fault in challengeHash can't spread into this one.
    EXPECT_EQ(hexOf(challengeResponse(bytes(hex("d0dc3823dca0fdd7")), ntPasswordHash("clientPass"))),
              "82309ecd8d708b5ea08faa3981cd83544233114a3d85d6df");
    // The whole path in one call: hash the challenges with the name, hash the password, then
    // combine the two. It has to end at the same 24 bytes as the separate steps.
    EXPECT_EQ(hexOf(generateNtResponse(auth, peer, "User", "clientPass")),
              "82309ecd8d708b5ea08faa3981cd83544233114a3d85d6df");
}

TEST(Mschap, Rfc2759AuthenticatorResponse)
{
    string auth = bytes(hex(AUTHENTICATOR_CHALLENGE));
    string peer = bytes(hex(PEER_CHALLENGE));
    string nt = bytes(hex("82309ecd8d708b5ea08faa3981cd83544233114a3d85d6df"));
    string text = generateAuthenticatorResponse("clientPass", nt, peer, auth, "User");
    EXPECT_STREQ(text.c_str(), "S=407A5589115FD0D6209F510FE9C04566932CDA56");
    // The length covers "S=" and 40 hex digits, 42 characters in all.
    EXPECT_EQ(text.length(), (uint32_t)CHAP_AUTHENTICATOR_RESPONSE_LENGTH);
    // This form skips both hashing steps and takes their results: the twice-hashed password and
    // the 8-byte challenge hash. A caller that keeps no clear password must still get the same
    // text.
    string fromHash = generateAuthenticatorResponseFromHash(bytes(hex("41aa4970ad491ef9f811d08c997091b6")), nt,
                                                            bytes(hex("d0dc3823dca0fdd7")));
    EXPECT_STREQ(fromHash.c_str(), text.c_str());
}

TEST(Mschap, LongPasswordsAreCutTo256Characters)
{
    std::string base(256, 'x');
    // The repeated alphabet makes the content depend on the position, so a cut taken at another
    // place changes the hash. The last character, at index 255, is 'v' (255 % 26 = 21).
    for (size_t k = 0; k < base.size(); ++k)
        base[k] = static_cast<char>('a' + k % 26);
    string first256(base.c_str());
    string longer((base + "tail that is ignored").c_str());
    string shorter(base.substr(0, 255).c_str());
    EXPECT_EQ(hexOf(ntPasswordHash(longer)), hexOf(ntPasswordHash(first256)));
    // One character less must give another hash. Together with the check above this fixes the cut
    // at exactly 256, since a cut at 255 or lower would make these two equal.
    EXPECT_NE(hexOf(ntPasswordHash(shorter)), hexOf(ntPasswordHash(first256)));
}

TEST(Mschap, PasswordBytesAreWidenedWithoutConversion)
{
    // "\xe9" is widened to e9 00, not to the UTF-16 of any code page's letter.
    string hash = ntPasswordHash("caf\xe9");
    // The explicit length of 8 is needed because the literal holds zero bytes; without it the
    // string would end after "c".
    string widened("c\0a\0f\0\xe9\0", 8);
    EXPECT_EQ(hexOf(hash), hexOf(md4(widened)));
}

TEST(Mschap, DerivedChallengeMatchesReference)
{
    // Reference computed with an independent SHA-1 over the same layout.
    Bytes z;
    // The secret counts up from 1 to 32 while the public value is 33 bytes of 2, so swapping or
    // shortening the inputs changes the digest.
    for (int k = 1; k <= 32; ++k)
        z.push_back(static_cast<unsigned char>(k));
    Bytes pub(33, 2);
    string label("Zorvel MSCHAPv2 peer label");
    EXPECT_EQ(hexOf(deriveChapChallenge(bytes(z), pub.data(), 33, label)), "75a61d3b859ce59a8b8d962b07b441fe");
}

TEST(LoginConfig, LabelsHaveTheirLengthsAndRefuseOthers)
{
    EXPECT_EQ(getChapPeerChallengeLabel().length(), (uint32_t)CHAP_PEER_LABEL_LENGTH);
    EXPECT_EQ(getChapAuthenticatorChallengeLabel().length(), (uint32_t)CHAP_AUTHENTICATOR_LABEL_LENGTH);
    // The labels are shared by the whole process. They are kept here and put back by the last
    // call, so that other tests still find the original ones.
    string peer = getChapPeerChallengeLabel();
    string auth = getChapAuthenticatorChallengeLabel();
    EXPECT_FALSE(setChapChallengeLabels("short", auth));
    EXPECT_FALSE(setChapChallengeLabels(peer, "short"));
    // A refused call must not store the label it was given.
    EXPECT_STREQ(getChapPeerChallengeLabel().c_str(), peer.c_str());

    // The accepted labels have exactly 26 and 28 characters.
    ASSERT_TRUE(setChapChallengeLabels("abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01"));
    EXPECT_STREQ(getChapPeerChallengeLabel().c_str(), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(getChapAuthenticatorChallengeLabel().c_str(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01");
    ASSERT_TRUE(setChapChallengeLabels(peer, auth));
}

} // namespace
