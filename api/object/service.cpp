/*
 * Finds a service by its subtype and converts it by type id.
 */
#include "api/object/service.h"

IWindowProducer* IService::getProducer(const string& name)
{
    string subtype = getSubtype();
    // Equal lengths first, so memcmp stays within both.
    if (subtype.length() == name.length() && memcmp(subtype.data(), name.data(), name.length()) == 0)
        return this;
    return nullptr;
}

IService* castService(IService* service, unsigned int id) { return id == IWindowProducer::TYPE_ID ? service : nullptr; }
