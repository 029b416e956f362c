/*
 * Forwards the one-argument expireCache to the two-argument overload, adding the application
 * folder.
 */
#include "app/start/startup_standins.h"

#include "app/start/app_folder.h"
#include "app/download/cache_expiry.h"

void expireCache(bool forced) { expireCache(appFolder(), forced); }
