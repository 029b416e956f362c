#pragma once
// The service interface that castService converts to. A saved window of a
// service finds its producer again by the subtype that the service answers.
#include "kwt/winmgr/window_producer.h"

class IService : public IWindowProducer {
public:
    // The service itself when its subtype is exactly the name, else null.
    IWindowProducer* getProducer(const string& name);
};

// The service for the producer-and-service id (110), else null.
IService* castService(IService* service, unsigned int id);
