#pragma once
// What the descriptor loader hands each descriptor object to: the engine
// turns it into services and types, a test may only count it.
#include "foundation/jsnode.h"

class IServiceMaker {
public:
    virtual ~IServiceMaker() {}
    // One descriptor object; the node lives until the call returns.
    virtual void makeService(const JSNode& object) = 0;
};
