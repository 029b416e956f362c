#include "api/connection/address_resolver.h"

#include "foundation/hook.h"

static int systemResolve(const char* host, const char* service, const addrinfo* hints, addrinfo** result)
{
    return getaddrinfo(host, service, hints, result);
}

static void systemFree(addrinfo* list) { freeaddrinfo(list); }

// Written on the GUI thread before a connect, read by the resolver thread
// that the connect starts.
static AddressResolver installed = {systemResolve, systemFree};

AddressResolver setAddressResolver(AddressResolver resolver)
{
    if (!resolver.resolve || !resolver.free)
        resolver = {systemResolve, systemFree};
    return exchangeHook(installed, resolver);
}

int resolveAddresses(const char* host, const char* service, const addrinfo* hints, addrinfo** result)
{
    return installed.resolve(host, service, hints, result);
}

void freeAddressList(addrinfo* list)
{
    if (list)
        installed.free(list);
}
