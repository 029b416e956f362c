#pragma once
// A discovery service without sockets that counts what the subscriptions and
// the refresh command ask of it. Its virtual functions live in scanner.cpp,
// built without type information like the class it derives from.
#include "net/discovery/discovery_service.h"

class Scanner : public DiscoveryService {
public:
    int starts = 0, stops = 0, refreshes = 0;

protected:
    void startScanning() override;
    void stopScanning() override;
    void refresh() override;
};
