/*
 * Startup hooks that do nothing, and a cache expiry that supplies the application's folder.
 */
#include "app/startup_standins.h"

#include "app/app_folder.h"
#include "app/cache_expiry.h"

void installCrashFilter() {}

void registerServiceProvider() {}

void expireCache(bool forced) { expireCache(appFolder(), forced); }
