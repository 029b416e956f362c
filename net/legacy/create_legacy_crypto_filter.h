#pragma once
// Puts the legacy session in place of the looper's proxy, on the current
// connection; the looper releases the proxy it had. Answers the new proxy,
// held by the looper and not counted for the caller.
class IProxy;

IProxy* createLegacyCryptoFilter();
