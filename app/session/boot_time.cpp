/*
 * Works out the boot time as clock minus uptime and keeps the first result until a later one
 * drifts too far.
 */
#include "app/session/boot_time.h"

#include "foundation/stream.h"

uint64_t BootTime::update(uint64_t date, uint64_t time, uint64_t uptimeHundredths)
{
    const uint64_t clock = date + time;
    if (uptimeHundredths == 0 || clock == 0)
        return 0;
    // Every term is 64 bits wide: a clock of 2026 in hundredths is past 2^32.
    const uint64_t clockHundredths = clock * 100;
    if (uptimeHundredths > clockHundredths)
        return 0;
    const uint64_t boot = clockHundredths - uptimeHundredths;
    if (kept == 0) {
        kept = boot;
        return kept;
    }
    // Larger minus smaller, since an unsigned difference would wrap. With 1000 kept, 1200 differs
    // by 200 and changes nothing; 1201 replaces it.
    const uint64_t diff = boot > kept ? boot - kept : kept - boot;
    if (diff > DRIFT) {
        logStream << "INF: updating bootTime " << kept << " -> " << boot << " diff:" << diff << endl;
        kept = boot;
    }
    return kept;
}
