#pragma once
// How a TCP connection turns a host text into addresses: getaddrinfo and
// freeaddrinfo unless another pair is installed (tests list addresses that no
// name service gives).
#include <winsock2.h>
#include <ws2tcpip.h>

typedef int (*ResolveAddresses)(const char* host, const char* service, const addrinfo* hints, addrinfo** result);
typedef void (*FreeAddresses)(addrinfo* list);

struct AddressResolver {
    ResolveAddresses resolve;
    FreeAddresses free;
};

// Null for either restores the system's pair. Install before connecting.
// Answers the pair it replaces.
AddressResolver setAddressResolver(AddressResolver resolver);
int resolveAddresses(const char* host, const char* service, const addrinfo* hints, addrinfo** result);
void freeAddressList(addrinfo* list);
