#include "app/session/service_window_producer.h"

#include "foundation/vector.h"
#include "kwt/winmgr/window_manager.h"
#include "kwt/winmgr/window_producer.h"

namespace {

class ServiceWindowProducer : public IWindowProducer {
public:
    ServiceWindowProducer(void* service, const ServiceWindowCalls& calls) : service(service), calls(calls) {}
    IBase* createWindow() override { return calls.create(service); }
    string getType() override { return string("srvc"); }
    string getSubtype() override { return calls.subtype(service); }

    void* service; // the service registry keeps it until forgetServiceProducers
    ServiceWindowCalls calls;
};

vector<ServiceWindowProducer*>& producers()
{
    static vector<ServiceWindowProducer*>* made = new vector<ServiceWindowProducer*>();
    return *made;
}

ServiceWindowProducer* producerFor(void* service, const ServiceWindowCalls& calls)
{
    for (uint32_t i = 0; i < producers().size(); ++i)
        if (producers()[i]->service == service)
            return producers()[i];
    ServiceWindowProducer* p = new ServiceWindowProducer(service, calls);
    p->addRef();
    producers().add(p);
    return p;
}

} // namespace

void openServiceWindow(void* service, const ServiceWindowCalls& calls)
{
    if (service)
        openWindow(producerFor(service, calls), nullptr);
}

IObject* serviceProducerObject(void* service, const ServiceWindowCalls& calls)
{
    return service ? producerAsObject(producerFor(service, calls)) : nullptr;
}

void forgetServiceProducers()
{
    vector<ServiceWindowProducer*> gone;
    gone.swap(producers());
    for (uint32_t i = 0; i < gone.size(); ++i)
        gone[i]->release();
}
