#include "net/legacy/create_legacy_crypto_filter.h"

#include <windows.h>

#include "api/connection/iconnection.h"
#include "api/connection/ilooper.h"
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
    uint64_t c = static_cast<uint64_t>(counter.QuadPart);
    for (int i = 0; i < 4; ++i)
        key[i] = static_cast<unsigned char>(tick >> (8 * i));
    for (int i = 0; i < 8; ++i)
        key[4 + i] = static_cast<unsigned char>(c >> (8 * i));
    ILooper* looper = getLooper();
    LegacyCryptoFilter* filter = new LegacyCryptoFilter(looper, getConnection(), key);
    looper->setProxy(filter);
    return filter;
}
