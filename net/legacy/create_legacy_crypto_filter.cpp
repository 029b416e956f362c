#include "net/legacy/create_legacy_crypto_filter.h"

#include <windows.h>

#include "api/connection/iconnection.h"
#include "api/connection/ilooper.h"
#include "net/crypto/endian.h"
#include "net/legacy/legacy_crypto_filter.h"

IProxy* createLegacyCryptoFilter()
{
    // The whitening key only needs to differ between runs: the tick count,
    // then the high-resolution counter, each least significant byte first.
    unsigned char key[LegacyCryptoFilter::WHITENING_KEY_LENGTH];
    uint32_t tick = GetTickCount();
    LARGE_INTEGER counter;
    if (!QueryPerformanceCounter(&counter))
        counter.QuadPart = 0;
    store32le(key, tick);
    store64le(key + 4, static_cast<uint64_t>(counter.QuadPart));
    ILooper* looper = getLooper();
    LegacyCryptoFilter* filter = new LegacyCryptoFilter(looper, getConnection(), key);
    looper->setProxy(filter);
    return filter;
}
