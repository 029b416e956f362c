#pragma once
// Start-up services whose owners come later. Each keeps the name and the
// call its owner will fill in, so that the start-up sequence stays as it is.

// The descriptor cache's clean-up of old version folders in the
// application folder (cache_expiry.h).
void expireCache(bool forced);
