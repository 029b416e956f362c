#pragma once
// The host's tools that a row of a device table reaches: ping and telnet to
// an IPv4 address, the traffic window of an interface and address, and
// telnet and ping to a MAC address. Each opens or starts on the host's
// side; the plug-in only names the peer.
#include "plugins/common/vector.h"
#include "plugins/host/quenlib_api.h"

PLUGIN_BEGIN

// Addresses are 32-bit IPv4 values as the device sends them.
QUENLIB_API void ipPing(unsigned int address);
QUENLIB_API void openTelnetWindow(unsigned int address);
QUENLIB_API void openLanternWindow(unsigned int interfaceId, unsigned int address);
QUENLIB_API void openMACTelnetWindow(const byte_vector& mac);
QUENLIB_API void macPing(const byte_vector& mac);

PLUGIN_END
