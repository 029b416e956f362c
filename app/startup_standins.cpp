#include "app/startup_standins.h"

void installCrashFilter()
{
}

void registerServiceProvider()
{
}

void expireCache(bool)
{
}
