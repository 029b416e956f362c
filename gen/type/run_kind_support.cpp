#include "gen/type/run_kind_support.h"

#include "gen/type/ctype.h"

void defaultName(CType* type)
{
    if (!type->getName() && !type->getNameSlot() && type->getTitle())
        type->name(type->getTitle(), static_cast<Slot*>(nullptr), type->getPrefix());
}

const uint32_t* containerPath(const CType* type)
{
    static const uint32_t none[1] = {PATH_END};
    return type->getPath() ? type->getPath() : none;
}
