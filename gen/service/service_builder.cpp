/*
 * Construction empties the registry, so one builder must read all the nodes of a load.
 */
#include "gen/service/service_builder.h"

#include "gen/service/load_set.h"
#include "gen/service/service.h"
#include "gen/type/create_type.h"

ServiceBuilder::ServiceBuilder() : count(0)
{
    clearServices();
    startTypeRun();
}

void ServiceBuilder::makeService(const JSNode& object)
{
    LoadSetScope scope;
    // The registry's reference keeps the entry once this handle is gone.
    CService service(&object);
    ++count;
}
