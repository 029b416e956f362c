#include "gen/service/service_builder.h"

#include "gen/service/service.h"
#include "gen/type/create_type.h"

ServiceBuilder::ServiceBuilder() : count(0)
{
    clearServices();
    startTypeRun();
}

void ServiceBuilder::makeService(const JSNode& object)
{
    CService service(&object);
    ++count;
}
