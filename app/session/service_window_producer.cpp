/*
 * Puts a wrapper around a service's own producer that reports the type "srvc" and passes window
 * creation and the subtype through. One shared list holds the wrappers, so opening a window and
 * asking for the restore object give the same wrapper for the same service until
 * forgetServiceProducers empties the list.
 */
#include "app/session/service_window_producer.h"

#include "foundation/vector.h"
#include "kwt/winmgr/window_manager.h"
#include "kwt/winmgr/window_producer.h"

namespace {

class ServiceWindowProducer : public IWindowProducer {
public:
    explicit ServiceWindowProducer(IWindowProducer* service) : service(service) {}
    IBase* createWindow() override { return service->createWindow(); }
    string getType() override { return string("srvc"); }
    string getSubtype() override { return service->getSubtype(); }

    IWindowProducer* service; // the service registry keeps it until forgetServiceProducers
};

vector<ServiceWindowProducer*>& producers()
{
    static vector<ServiceWindowProducer*>* made = new vector<ServiceWindowProducer*>();
    return *made;
}

// Finds the wrapper by comparing service pointers; on a miss it makes one and takes a reference on
// behalf of the list.
ServiceWindowProducer* producerFor(IWindowProducer* service)
{
    for (uint32_t i = 0; i < producers().size(); ++i)
        if (producers()[i]->service == service)
            return producers()[i];
    ServiceWindowProducer* p = new ServiceWindowProducer(service);
    p->addRef();
    producers().add(p);
    return p;
}

} // namespace

void openServiceWindow(IWindowProducer* service)
{
    if (service)
        openWindow(producerFor(service), nullptr);
}

IObject* serviceProducerObject(IWindowProducer* service)
{
    return service ? producerAsObject(producerFor(service)) : nullptr;
}

void forgetServiceProducers()
{
    vector<ServiceWindowProducer*> gone;
    // The list is emptied before the releases, so a lookup made during one cannot find a wrapper
    // that is going.
    gone.swap(producers());
    for (uint32_t i = 0; i < gone.size(); ++i)
        gone[i]->release();
}
