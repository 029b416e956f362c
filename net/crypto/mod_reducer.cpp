#include "net/crypto/mod_reducer.h"

#include "net/crypto/plain_reducer.h"

namespace {

const unsigned char P25519_BYTES[32] = {
    0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xed,
};

// Built by the first call; the static initialiser below makes that call at
// start-up, and later users in other files' initialisers still find them
// built because they go through the same functions.
const BigInt& prime()
{
    static const BigInt p = BigInt::fromBytes(P25519_BYTES, sizeof(P25519_BYTES));
    return p;
}

const BigInt& one()
{
    static const BigInt value(1);
    return value;
}

const PlainReducer& plain()
{
    static const PlainReducer reducer(&one());
    return reducer;
}

struct BuildAtStartUp {
    BuildAtStartUp()
    {
        prime();
        plain();
    }
} buildAtStartUp;

} // namespace

const BigInt& getP25519Prime() { return prime(); }

const ModReducer* getPlainReducer() { return &plain(); }
