#pragma once
// Turns the descriptor loader's service nodes into services: a new load
// first replaces whatever an earlier load built (its services and their
// launcher entries), then every node becomes one service in the registry.
#include <stdint.h>

#include "gen/service/service_maker.h"

class ServiceBuilder : public IServiceMaker {
public:
    // Clears the registry and begins a run of the type and slot readers.
    ServiceBuilder();
    void makeService(const JSNode& object) override;
    // Service nodes read by this builder.
    uint32_t count;
};
