#pragma once
// The older host's calls that reach a station from a row of the
// registration table: ping and telnet to its IP address or its MAC
// address, and the Lantern traffic window of an interface filtered by the
// station's address. The host runs them; the plug-in only decides when.
#include "plugins/host_older/older_entry.h"
#include "plugins/wavor2/support/vector.h"

WAVOR2_BEGIN

// address: an IPv4 address as the device's u32 field holds it.
QUENLIB_OLDER_API void ipPing(unsigned int address);
QUENLIB_OLDER_API void macPing(const byte_vector& address);
QUENLIB_OLDER_API void openTelnetWindow(unsigned int address);
QUENLIB_OLDER_API void openMACTelnetWindow(const byte_vector& address);
QUENLIB_OLDER_API void openLanternWindow(unsigned int interface, unsigned int address);

WAVOR2_END
