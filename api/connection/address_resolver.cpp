#include "api/connection/address_resolver.h"

static int systemResolve(const char* host, const char* service, const addrinfo* hints, addrinfo** result)
{
    return getaddrinfo(host, service, hints, result);
}

static void systemFree(addrinfo* list) { freeaddrinfo(list); }

// Written on the GUI thread before a connect, read by the resolver thread
// that the connect starts.
static ResolveAddresses resolver = systemResolve;
static FreeAddresses freer = systemFree;

void setAddressResolver(ResolveAddresses resolve, FreeAddresses free)
{
    bool system = !resolve || !free;
    resolver = system ? systemResolve : resolve;
    freer = system ? systemFree : free;
}

int resolveAddresses(const char* host, const char* service, const addrinfo* hints, addrinfo** result)
{
    return resolver(host, service, hints, result);
}

void freeAddressList(addrinfo* list)
{
    if (list)
        freer(list);
}
