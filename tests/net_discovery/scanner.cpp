/*
 * Counts each start, stop and refresh, and passes refresh on to the base class.
 */
#include "tests/net_discovery/scanner.h"

void Scanner::startScanning() { ++starts; }
void Scanner::stopScanning() { ++stops; }
void Scanner::refresh()
{
    ++refreshes;
    DiscoveryService::refresh();
}
