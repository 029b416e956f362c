/*
 * Turns a login's master secret into the cipher for one record direction. A padded SHA-1 digest
 * over the secret and a direction text gives a 16-byte start key, HKDF stretches that to 36 bytes,
 * and the cipher is built from the block. Two ends reach the same block when one asks as sender
 * and the other as receiver, each with its own isServer.
 */
#include "net/record_keys.h"

#include <string.h>

#include "net/crypto/hkdf.h"
#include "net/crypto/sha1.h"
#include "net/crypto/wipe.h"
#include "net/secure_record.h"

namespace {

const char MASTER_KEY_MAGIC[] = "This is the MPPE Master Key"; // 27 bytes
const char CLIENT_SEND_MAGIC[] =                               // 84 bytes
    "On the client side, this is the send key; on the server side, it is the receive key.";
const char CLIENT_RECEIVE_MAGIC[] = // 84 bytes
    "On the client side, this is the receive key; on the server side, it is the send key.";

} // namespace

string getMasterKey(const string& passwordHashHash, const string& ntResponse)
{
    Sha1 sha;
    sha.update(passwordHashHash);
    sha.update(ntResponse);
    sha.update(MASTER_KEY_MAGIC, sizeof MASTER_KEY_MAGIC - 1);
    string digest = sha.digest();
    digest.resize(16);
    return digest;
}

string paddedStartDigest(const string& secret, const unsigned char* extra, uint32_t extraLength, const char* magic,
                         uint32_t magicLength)
{
    unsigned char pad[40];
    Sha1 sha;
    sha.update(secret);
    sha.update(extra, extraLength);
    memset(pad, 0x00, sizeof pad);
    sha.update(pad, sizeof pad);
    sha.update(magic, magicLength);
    // The one buffer serves both pads, so it is refilled only after the zero bytes have gone into
    // the hash.
    memset(pad, 0xF2, sizeof pad);
    sha.update(pad, sizeof pad);
    string digest = sha.digest();
    digest.resize(RECORD_START_KEY_LENGTH);
    return digest;
}

string getAsymmetricStartKey(const string& masterSecret, bool isSend, bool isServer)
{
    // A sending server (true, true) and a receiving client (false, false) both get the receive
    // text; a sending client and a receiving server both get the send text.
    const char* magic = isSend == isServer ? CLIENT_RECEIVE_MAGIC : CLIENT_SEND_MAGIC;
    // Both texts are 84 bytes, so one size fits either; if their lengths ever differ, the size
    // must be chosen with the text.
    return paddedStartDigest(masterSecret, nullptr, 0, magic, sizeof CLIENT_SEND_MAGIC - 1);
}

string deriveRecordKeyBlock(const string& masterSecret, bool isSend, bool isServer)
{
    string start = getAsymmetricStartKey(masterSecret, isSend, isServer);
    string block(RECORD_KEY_BLOCK_LENGTH, '\0');
    static const unsigned char none = 0;
    Sha1 sha;
    bool ok = hkdf(sha, &none, 0, &none, 0, reinterpret_cast<const unsigned char*>(start.data()), start.length(),
                   reinterpret_cast<unsigned char*>(block.data()), RECORD_KEY_BLOCK_LENGTH);
    wipe(start.data(), start.length());
    // An empty block is the failure signal, which createRecordCipher recognises by its length and
    // turns into null.
    if (!ok)
        block.clear();
    return block;
}

CbcHmacCipher* createRecordCipher(const string& masterSecret, bool isSend, bool isServer)
{
    string block = deriveRecordKeyBlock(masterSecret, isSend, isServer);
    if (block.length() != RECORD_KEY_BLOCK_LENGTH)
        return nullptr;
    CbcHmacCipher* cipher = createRecordCipher(reinterpret_cast<const unsigned char*>(block.data()));
    wipe(block.data(), block.length());
    return cipher;
}
